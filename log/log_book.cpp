#include "log/log_book.h"

#include "base/c_format.h"
#include "base/text_fields.h"
#include "db/check_result.h"
#include "db/engine_loader.h"
#include "db/session.h"
#include "db/transaction.h"
#include "log/core/entry_values.h"
#include "log/core/log_keys.h"
#include "log/core/log_limits.h"
#include "log/core/log_row_text.h"
#include "log/core/log_totals.h"
#include "log/core/rda_text.h"
#include "log/log_dates.h"
#include "log/log_day_records.h"
#include "platform/short_date_pattern.h"
#include "rda/core/rda_profile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>

namespace {

std::vector<int64_t> ChildStamps(const TNode& node) {
    std::vector<int64_t> stamps;
    if (!node.children)
        return stamps;
    stamps.reserve(node.children->size());
    for (const auto& child : *node.children)
        stamps.push_back(static_cast<const TZebaNode&>(*child).FDateTime);
    return stamps;
}

// Lists are newest first and a load reads oldest first. The days of many years are appended
// and turned round once rather than shifted at every insertion at the front; a day's own
// lines are few.
constexpr int kAppend = std::numeric_limits<int>::max();

std::string Joined(const DroppedVitae& codes) {
    std::string text;
    for (const std::string& code : codes)
        text += (text.empty() ? "" : ", ") + code;
    return text;
}

const char kCannotInsert[] = "Cannot Insert";
const char kAddEntryCaption[] = "Add new Log Entry";
const char kVitaeFullCaption[] = "Vitae Text Full";

} // namespace

// One user action: the messages told meanwhile wait until it ends (after its transaction, as
// it is made before it), and it is the only one until its last box has been answered.
// The records it commits are kept so that it can be taken back.
class LogBook::Action {
public:
    explicit Action(LogBook& book, const char* name = "") : m_book(book), m_later(book.m_user) {
        if (book.m_action != nullptr)
            return;
        m_own = true;
        m_name = name;
        book.m_action = this;
        book.m_reporter = &m_later;
        book.m_table.SetReporter(m_later);
        book.m_table.SetJournal(&m_journal);
        m_commits = book.m_table.Commits();
    }
    ~Action() {
        if (!m_own)
            return;
        m_book.m_table.SetJournal(nullptr);
        if (m_undoable && m_book.m_table.Commits() != m_commits)
            m_book.m_history.Push({m_name, m_book.m_table.FullName(), m_journal.Changes(), {}});
        m_book.m_reporter = &m_book.m_user;
        m_book.m_table.SetReporter(m_book.m_user);
        // Days written by a transaction that did not commit still have no record.
        m_book.m_madeDays.clear();
        // The boxes run event loops; the book stays busy until they are answered.
        m_later.Flush();
        m_book.m_action = nullptr;
    }
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

    // False when another action is in flight: this one then does nothing.
    bool Started() const { return m_own; }
    // An undo is not itself taken back.
    void NotUndoable() { m_undoable = false; }

private:
    LogBook& m_book;
    DeferringReporter m_later;
    bool m_own = false;
    bool m_undoable = true;
    const char* m_name = "";
    RecordJournal m_journal;
    int m_commits = 0;
};

LogBook::ActionScope::ActionScope(LogBook& book, const char* name)
    : m_action(std::make_unique<Action>(book, name)) {}
LogBook::ActionScope::~ActionScope() = default;
bool LogBook::ActionScope::Started() const {
    return m_action->Started();
}
void LogBook::ActionScope::NotUndoable() {
    m_action->NotUndoable();
}

LogBook::LogBook(LogOutline& outline, Reporter& reporter)
    : m_outline(outline), m_table(reporter), m_user(reporter), m_reporter(&reporter) {}

LogBook::~LogBook() {
    m_outline.SetFiller(nullptr);
}

void LogBook::SetCaptionService(std::function<void(const std::string&)> setCaption) {
    m_setCaption = std::move(setCaption);
}

void LogBook::SetStatusService(std::function<void(const std::string&)> showStatus) {
    m_showStatus = std::move(showStatus);
}

void LogBook::SetTargetKcal(std::function<int16_t()> targetKcal) {
    m_targetKcal = std::move(targetKcal);
}

void LogBook::SetDatabase(hDBIDb database) {
    m_database = database;
    m_ownDatabase = true;
}

hDBIDb LogBook::database() const {
    return m_ownDatabase ? m_database : TheDbSession().database;
}

int16_t LogBook::target() const {
    return m_targetKcal ? m_targetKcal() : TheRdaProfile().targetKcal;
}

void LogBook::tell(const std::string& text, const std::string& caption) const {
    m_reporter->Tell(text, caption, MsgIcon::Warning);
}

void LogBook::tellVitaeNotes(const std::vector<std::string>& notes) {
    // Only a log made before with its narrow field loses codes; a box at every food would
    // stand between the user and the diary.
    for (const std::string& note : notes) {
        if (m_vitaeFullTold && m_showStatus) {
            m_showStatus(note);
            continue;
        }
        m_vitaeFullTold = true;
        tell(note + (m_showStatus ? "\nFurther such totals are told in the status bar." : ""),
             kVitaeFullCaption);
    }
}

std::string LogBook::fullNameOf(const std::string& name) {
    std::array<char, DBIMAXPATHLEN + 1> full{};
    if (CheckResult(zdb::DbiFormFullName(database(), name.c_str(), "PARADOX", full.data(),
                                         static_cast<uint16_t>(full.size())),
                    "FormFullName", reporter()) != 0)
        return {};
    return full.data();
}

// --- Opening and creating ------------------------------------------------------------------

bool LogBook::OpenLog(const std::string& name) {
    const Action action(*this);
    if (!action.Started())
        return false;
    const std::string full = fullNameOf(name);
    if (full.empty())
        return false;
    if (IsLogOpen() && m_table.FullName() == full) {
        tell("File Is Already Open", full);
        return false;
    }
    // Opening a table costs as much as reading a good part of it, so the cursor that was
    // checked becomes the log's: no second open that could fail after the old log was closed.
    TableCursor table = TableCursor::Open(database(), full.c_str(), reporter());
    if (!table)
        return false;
    std::vector<DbiFieldDesc> fields(table.props().fieldCount);
    if (CheckResult(zdb::DbiGetFieldDescs(table.cursor(), fields.data()), "GetFieldDescs",
                    reporter()) != 0)
        return false;
    if (!FitsLogLayout(fields, table.props().keyFieldCount)) {
        table.Close();
        tell("Table is not a Zeba Log", full);
        return false;
    }
    m_table.Close();
    m_table.Adopt(std::move(table));
    ClearOutline();
    m_toldLoad = false;
    m_readDates.clear();
    LoadLog();
    if (m_setCaption)
        m_setCaption(full);
    return true;
}

void LogBook::restore(const std::string& previous) {
    // The rows on screen are the previous log's; they stay only if it is open again.
    if (!previous.empty() && m_table.Open(database(), previous))
        return;
    ClearOutline();
    if (m_setCaption)
        m_setCaption(std::string());
}

bool LogBook::CreateLog(const std::string& name) {
    const Action action(*this);
    if (!action.Started())
        return false;
    if (!IsLogOpen()) {
        tell("Need to have a Log already open to do this....", std::string());
        return false;
    }
    const std::string full = fullNameOf(name);
    if (full.empty())
        return false;
    const std::string current = LogFileName();
    // The open log's fields and key, with the vitae field of the logs this program makes: a
    // log made before would otherwise pass its narrow field on.
    std::vector<DbiFieldDesc> fields = m_table.table().fields();
    WidenLogFields(fields);
    const std::vector<DbiFieldSpec> specs = SpecsOfFields(fields);
    const DBIResult copied = zdb::DbiCreateTable(database(), 0, full.c_str(), "PARADOX",
                                                 static_cast<uint16_t>(specs.size()), specs.data(),
                                                 m_table.table().props().keyFieldCount);
    if (copied == DBIERR_TABLE_EXISTS) {
        // Another spelling of the open log, or a file that appeared meanwhile: a log made over
        // it would wipe one.
        tell("A file of this name exists already; a new log is made only under a new name.\n"
             "Nothing was changed.",
             full);
        return false;
    }
    if (CheckResult(copied, "CreateTable", reporter()) != 0)
        return false;
    m_table.Close();
    if (!m_table.Open(database(), full)) {
        restore(current);
        return false;
    }
    ClearOutline();
    if (m_setCaption)
        m_setCaption(full);
    m_toldLoad = false;
    m_readDates.clear();
    LoadLog();
    return true;
}

void LogBook::CloseLog() {
    m_table.Close();
}

// --- Loading -------------------------------------------------------------------------------

void LogBook::ClearOutline() {
    m_outline.Clear();
    m_unsavedDays.clear();
}

// Puts the records of a log, read in key order, into the outline as a load always has: days at
// the root, headings under the day before them, entries under the heading or day before them.
// A line whose day has no record goes under a day made for its date from its key.
class LogBook::LineReader {
public:
    explicit LineReader(LogBook& book) : m_book(book), m_goal(book.target()) {
        m_parents = {&book.m_outline.Root()};
    }
    ~LineReader() { finishMade(); }
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // Lines read from now on belong to this day until another one comes. A day found among
    // them goes at the end of the root's list while it is appended to (kAppend), else just
    // before the day last put there, which it is newer than.
    void StartDay(TZebaNode* day, bool append) {
        finishMade();
        m_parents = {&m_book.m_outline.Root(), day};
        m_current = 0;
        m_dayDate = TimestampDate(day->FDateTime);
        m_append = append;
        m_lastDay = day;
    }
    // Days appended at the end of the root's list, shown unread.
    TZebaNode* AppendUnreadDay(int64_t stamp) {
        auto node = std::make_unique<TZebaNode>(std::string(), stamp);
        node->unread = true;
        TZebaNode* day = m_book.m_outline.AddBranch(nullptr, std::move(node), kAppend);
        StartDay(day, true);
        return day;
    }
    void Add(const LogRecord& record);

    long withoutDay = 0;
    int64_t firstWithoutDay = 0;

private:
    void finishMade() {
        if (!m_madeNode)
            return;
        m_book.m_unsavedDays[m_made.FDateTime] = m_made;
        m_madeNode = nullptr;
    }
    TZebaNode* addDay(std::unique_ptr<TZebaNode> node) {
        const int index = m_append || !m_lastDay ? kAppend : m_lastDay->IndexInParent();
        m_lastDay = m_book.m_outline.AddBranch(nullptr, std::move(node), index);
        return m_lastDay;
    }
    // A line whose day has no record: shown under a day of its date made from its key.
    void dayFor(const LogRecord& record);

    LogBook& m_book;
    int16_t m_goal = 0;
    // Parents by level: entry 0 the root, entry level + 1 the last line read of that level.
    std::vector<TNode*> m_parents;
    int m_current = 0;
    int32_t m_dayDate = -1;
    bool m_append = true;
    TZebaNode* m_lastDay = nullptr;
    // The day made for lines without one, while its lines are read: its node and totals.
    TZebaNode* m_madeNode = nullptr;
    LogRecord m_made;
};

void LogBook::LineReader::dayFor(const LogRecord& record) {
    if (withoutDay == 0)
        firstWithoutDay = record.FDateTime;
    if (m_madeNode && TimestampDate(m_madeNode->FDateTime) == TimestampDate(record.FDateTime))
        return;
    finishMade();
    m_made = LogRecord{};
    m_made.FDateTime = MakeTimestamp(TimestampDate(record.FDateTime), 0);
    m_made.level = kLevelDay;
    CopyToField(m_made.name, RdaText(0, m_goal));
    m_madeNode = addDay(std::make_unique<TZebaNode>(std::string(), m_made.FDateTime));
    m_dayDate = TimestampDate(m_made.FDateTime);
    m_current = 0;
    m_parents = {&m_book.m_outline.Root(), m_madeNode};
}

void LogBook::LineReader::Add(const LogRecord& record) {
    const int64_t stamp = record.FDateTime;
    auto countIn = [&](int depth) {
        if (m_madeNode && depth == 0)
            UpdateAncestor(m_made, record, VitaeMode::Add, {}, m_goal);
    };
    if (IsEntryLevel(record.level)) {
        if (m_parents.size() < std::size_t(m_current) + 2 || TimestampDate(stamp) != m_dayDate)
            dayFor(record);
        withoutDay += m_madeNode ? 1 : 0;
        countIn(m_current);
        m_book.m_outline.AddLeaf(m_parents[std::size_t(m_current) + 1],
                                 std::make_unique<TZebaNode>(LogRowText(record, {}), stamp), 0);
        return;
    }
    if (record.level < 0 || record.level > m_current + 1) {
        // Once for an opened log, when the lines of its date are first read.
        if (!m_book.m_readDates.contains(TimestampDate(stamp)))
            m_book.tell(CFormat("%d, %s", record.level, record.name), "Error out of sequence");
        return;
    }
    if (record.level == kLevelDay) {
        finishMade();
        m_dayDate = TimestampDate(stamp);
    } else if (m_parents.size() <= std::size_t(record.level) || TimestampDate(stamp) != m_dayDate) {
        // A heading whose day has no record of its own would otherwise be shown, and
        // totalled, under the day before it.
        dayFor(record);
    }
    m_current = record.level;
    withoutDay += m_madeNode ? 1 : 0;
    countIn(m_current - 1);
    TZebaNode* node = nullptr;
    if (m_current == kLevelDay) {
        // Its text is made from its record when it is shown.
        node = addDay(std::make_unique<TZebaNode>(std::string(), stamp));
    } else {
        node = m_book.m_outline.AddBranch(
            m_parents[std::size_t(m_current)],
            std::make_unique<TZebaNode>(LogRowText(record, {}), stamp), 0);
    }
    m_parents.resize(std::size_t(m_current) + 2);
    m_parents[std::size_t(m_current) + 1] = node;
}

void LogBook::LoadLog() {
    TNode& root = m_outline.Root();
    m_unsavedDays.clear();
    // Only the days are read now, a seek each to its midnight key: their records hold the
    // totals their rows show. Their headings and entries are read when the day is first shown
    // or an action needs them. A date whose first record is no day is read whole at once, so
    // that every line without a day is known and told of now.
    m_outline.SetFiller([this](TNode& folder) { ReadLines(folder); });
    const std::string pattern = ShortDatePattern();
    std::vector<int32_t> readNow;
    long withoutDay = 0;
    int64_t firstWithoutDay = 0;
    {
        const ReadBatch batch(m_table.table());
        LineReader reader(*this);
        LogRecord record;
        DBIResult result =
            m_table.ReadLogRecordFrom(std::numeric_limits<DBITIMESTAMP>::min(), record);
        while (result == 0) {
            const int32_t date = TimestampDate(record.FDateTime);
            if (record.FDateTime >= 0 && TimestampMsOfDay(record.FDateTime) == 0 &&
                record.level == kLevelDay) {
                reader.AppendUnreadDay(record.FDateTime);
                result = m_table.ReadLogRecordFrom(MakeTimestamp(date, 0) + kMsPerDay, record);
                continue;
            }
            // Keys before the first day of the calendar are read one by one, as they come.
            const bool early = record.FDateTime < 0;
            readNow.push_back(date);
            while (result == 0 &&
                   (early ? record.FDateTime < 0 : TimestampDate(record.FDateTime) == date)) {
                reader.Add(record);
                result = m_table.NextLogRecord(record);
            }
            if (result != 0 && result != DBIERR_EOF)
                CheckResult(result, "GetNextRecord", reporter());
        }
        withoutDay = reader.withoutDay;
        firstWithoutDay = reader.firstWithoutDay;
    }
    m_readDates.insert(readNow.begin(), readNow.end());
    std::reverse(root.children->begin(), root.children->end());
    const bool told = m_toldLoad;
    m_toldLoad = true;
    if (withoutDay > 0 && !told) {
        tell(CFormat("%ld records of the log belong to no day of it. They are shown under days "
                     "made for their dates, the first of %s; such a day is saved once something "
                     "under it changes.",
                     withoutDay, DateTextOfStamp(firstWithoutDay, pattern, reporter()).c_str()),
             "Records Without a Day");
    }
    m_outline.Layout();
    m_outline.SetSelIndex(0);
}

bool LogBook::ReadLines(TNode& folder) {
    if (&folder == &m_outline.Root())
        return true;
    auto& day = static_cast<TZebaNode&>(folder);
    if (!day.unread)
        return true;
    // Not tried again at every paint when the read fails: a reload reads it once more.
    day.unread = false;
    const int32_t date = TimestampDate(day.FDateTime);
    LogRecord record;
    DBIResult result = 0;
    {
        LineReader reader(*this);
        reader.StartDay(&day, false);
        result = m_table.ReadLogRecordFrom(day.FDateTime + 1, record);
        while (result == 0 && TimestampDate(record.FDateTime) == date) {
            reader.Add(record);
            result = m_table.NextLogRecord(record);
        }
    }
    m_readDates.insert(date);
    if (result == 0 || result == DBIERR_EOF)
        return true;
    // The seek has told its own failure.
    if (!day.children->empty())
        CheckResult(result, "GetNextRecord", reporter());
    return false;
}

bool LogBook::ReadLinesOf(int64_t stamp) {
    const int32_t date = TimestampDate(stamp);
    TNode& root = m_outline.Root();
    const auto& days = *root.children;
    // Newest first: the first day not later than the date.
    const auto at = std::partition_point(days.begin(), days.end(), [date](const auto& day) {
        return TimestampDate(static_cast<const TZebaNode&>(*day).FDateTime) > date;
    });
    bool read = true;
    for (auto it = at;
         it != days.end() && TimestampDate(static_cast<const TZebaNode&>(**it).FDateTime) == date;
         ++it)
        read = ReadLines(**it) && read;
    return read;
}

namespace {

// Failures of a read for a row's text are shown in the row rather than in a box: a paint
// must not wait for the user.
class KeptReport final : public Reporter {
public:
    MsgButton Tell(const Report& report) override {
        if (text.empty())
            text = report.text;
        return MsgButton::Ok;
    }
    std::string text;
};

} // namespace

std::string LogBook::RowText(const TZebaNode& line) {
    if (!line.text.empty())
        return line.text;
    const std::string date = DateTextOfStamp(line.FDateTime, m_user);
    if (const auto made = m_unsavedDays.find(line.FDateTime); made != m_unsavedDays.end()) {
        line.text = LogRowText(made->second, date);
        return line.text;
    }
    if (!IsLogOpen())
        return date;
    KeptReport kept;
    m_table.SetReporter(kept);
    LogRecord record;
    const DBIResult read = m_table.FindLogRecord(line.FDateTime, record);
    m_table.SetReporter(*m_reporter);
    if (read == 0) {
        line.text = LogRowText(record, line.parent == &m_outline.Root() ? date : std::string());
        return line.text;
    }
    std::string text = date;
    text.resize(std::max<std::size_t>(text.size(), 8), ' ');
    return text + "\t(could not be read: " +
           (read == DBIERR_REC_NOT_FOUND ? std::string("not in the log any more") : kept.text) +
           ")";
}

bool LogBook::ReloadLog() {
    if (!IsLogOpen())
        return false;
    const Action action(*this);
    if (!action.Started())
        return false;
    reload();
    return true;
}

namespace {

void ExpandedStamps(const TNode& node, std::vector<int64_t>& out) {
    if (!node.children)
        return;
    for (const auto& child : *node.children) {
        if (child->expanded)
            out.push_back(static_cast<const TZebaNode&>(*child).FDateTime);
        ExpandedStamps(*child, out);
    }
}

void ExpandStamps(TNode& node, const std::vector<int64_t>& stamps) {
    if (!node.children)
        return;
    for (auto& child : *node.children) {
        const int64_t stamp = static_cast<const TZebaNode&>(*child).FDateTime;
        if (child->children && !child->children->empty() &&
            std::binary_search(stamps.begin(), stamps.end(), stamp))
            child->expanded = 1;
        ExpandStamps(*child, stamps);
    }
}

} // namespace

void LogBook::reload() {
    TNode& root = m_outline.Root();
    // The selected line, then the lines above it, then the day before it: the first still
    // there is selected.
    std::vector<int64_t> wanted;
    const int selectedRow = m_outline.SelIndex();
    for (TNode* node = SelectedZebaNode(); node && node != &root; node = node->parent)
        wanted.push_back(static_cast<TZebaNode*>(node)->FDateTime);
    for (int row = selectedRow - 1; row >= 0 && !wanted.empty(); --row)
        wanted.push_back(static_cast<TZebaNode*>(m_outline.NodeOfRow(row))->FDateTime);
    std::vector<int64_t> expanded;
    ExpandedStamps(root, expanded);
    std::sort(expanded.begin(), expanded.end());
    ClearOutline();
    LoadLog();
    int32_t date = -1;
    for (const int64_t stamp : expanded) {
        if (TimestampDate(stamp) != date)
            ReadLinesOf(stamp);
        date = TimestampDate(stamp);
    }
    ExpandStamps(m_outline.Root(), expanded);
    m_outline.Layout();
    for (const int64_t stamp : wanted) {
        if (const int row = RowOfTimestamp(stamp); row >= 0) {
            m_outline.SetSelIndex(row);
            return;
        }
    }
    m_outline.SetSelIndex(0);
}

std::string LogBook::changedElsewhere(const TZebaNode& line) {
    TNode& root = m_outline.Root();
    for (const TNode* node = &line; node && node != &root; node = node->parent) {
        const auto& shown = static_cast<const TZebaNode&>(*node);
        const bool isDay = node->parent == &root;
        if (isDay && IsUnsavedDay(shown.FDateTime))
            continue;
        LogRecord record;
        const DBIResult found = m_table.FindLogRecord(shown.FDateTime, record);
        if (found != 0 && found != DBIERR_REC_NOT_FOUND)
            return {};
        const bool sameKind = found == 0 && (isDay            ? record.level == kLevelDay
                                             : node->children ? record.level == kLevelHeading
                                                              : IsEntryLevel(record.level));
        if (sameKind)
            continue;
        const std::string date = DateTextOfStamp(shown.FDateTime, reporter());
        std::string what;
        if (isDay) {
            what = "The day of " + date;
        } else {
            // The name as the row shows it: the second column, without its padding.
            const std::size_t from = shown.text.find('\t');
            std::string name;
            if (from != std::string::npos) {
                const std::size_t to = shown.text.find('\t', from + 1);
                name = shown.text.substr(from + 1, to == std::string::npos ? std::string::npos
                                                                           : to - from - 1);
            }
            name.erase(name.find_last_not_of(' ') + 1);
            what = (node->children ? "The meal " : "The entry ") + name + " of " + date;
        }
        return what + (found == 0 ? " was changed" : " was deleted") +
               " in another copy of Zeba; the log has been read again.";
    }
    return {};
}

void LogBook::readAgain(const std::string& what) {
    reload();
    tell(what, "Log Changed Elsewhere");
}

bool LogBook::sumDayFromTable(LogRecord& day) {
    const int32_t date = TimestampDate(day.FDateTime);
    LogRecord line;
    DBIResult result = m_table.ReadLogRecordFrom(day.FDateTime, line);
    bool underHeading = false;
    while (result == 0 && TimestampDate(line.FDateTime) == date) {
        if (line.level == kLevelHeading)
            underHeading = true;
        if (line.level == kLevelHeading || (IsEntryLevel(line.level) && !underHeading))
            UpdateAncestor(day, line, VitaeMode::Add, {}, target());
        result = m_table.NextLogRecord(line);
    }
    if (result != 0 && result != DBIERR_EOF)
        return CheckResult(result, "GetNextRecord", reporter()) == 0;
    return true;
}

bool LogBook::makeDay(int64_t stamp) {
    if (!IsUnsavedDay(stamp) ||
        std::find(m_madeDays.begin(), m_madeDays.end(), stamp) != m_madeDays.end())
        return true;
    LogRecord day;
    day.FDateTime = stamp;
    day.level = kLevelDay;
    CopyToField(day.name, RdaText(0, target()));
    if (!sumDayFromTable(day))
        return false;
    ClearResidues(day);
    const DBIResult inserted = m_table.InsertLogRecord(day);
    // A copy of the program that made the day meanwhile made it as this one would.
    if (inserted != 0 && inserted != DBIERR_KEY_VIOLATION)
        return false;
    m_madeDays.push_back(stamp);
    return true;
}

bool LogBook::makeDayOf(const TNode& line) {
    const TNode* day = &line;
    while (day->parent && day->parent != &m_outline.Root())
        day = day->parent;
    return makeDay(static_cast<const TZebaNode*>(day)->FDateTime);
}

bool LogBook::commit(Transaction& transaction) {
    if (!transaction.Commit())
        return false;
    for (const int64_t stamp : m_madeDays)
        m_unsavedDays.erase(stamp);
    m_madeDays.clear();
    return true;
}

bool LogBook::RecomputeRdaTexts() {
    if (!IsLogOpen())
        return false;
    const Action action(*this);
    if (!action.Started())
        return false;
    const int16_t goal = target();
    std::vector<LogRecord> changed;
    {
        Transaction transaction(m_table.table(), &m_table.reporter());
        if (!transaction.Begun())
            return false;
        // Each day is rewritten where the seek for it left the cursor.
        LogRecord day;
        for (int64_t date = 0;;) {
            const DBIResult read = m_table.ReadLogRecordFrom(date * kMsPerDay, day);
            if (read == DBIERR_EOF)
                break;
            if (read != 0)
                return false;
            date = int64_t{TimestampDate(day.FDateTime)} + 1;
            if (TimestampMsOfDay(day.FDateTime) != 0 || day.level != kLevelDay)
                continue;
            const std::string text = RdaText(day.kcal, goal);
            if (FieldText(day.name) == text)
                continue;
            CopyToField(day.name, text);
            if (m_table.ReplaceCurrentLogRecord(day) != 0)
                return false;
            changed.push_back(day);
        }
        if (!commit(transaction))
            return false;
    }
    for (auto& [stamp, day] : m_unsavedDays)
        CopyToField(day.name, RdaText(day.kcal, goal));
    std::size_t next = 0;
    // The outline's days are newest first, the records were read oldest first.
    for (auto it = m_outline.Root().children->rbegin(); it != m_outline.Root().children->rend();
         ++it) {
        auto& day = static_cast<TZebaNode&>(**it);
        while (next < changed.size() && changed[next].FDateTime < day.FDateTime)
            ++next;
        const LogRecord* record = nullptr;
        if (next < changed.size() && changed[next].FDateTime == day.FDateTime)
            record = &changed[next];
        else if (const auto made = m_unsavedDays.find(day.FDateTime); made != m_unsavedDays.end())
            record = &made->second;
        // Made again from the record when the row is next shown.
        if (record)
            day.text.clear();
    }
    m_outline.Repaint();
    return true;
}

int LogBook::RowOfTimestamp(int64_t stamp) const {
    // The rows of every log this program writes run in key order, so a binary search finds
    // the row; rows out of that order (a log written otherwise) are looked through one by one.
    const int count = m_outline.RowCount();
    const int row = firstRowFrom(stamp);
    if (row < count && static_cast<const TZebaNode*>(m_outline.NodeOfRow(row))->FDateTime == stamp)
        return row;
    for (int r = 0; r < count; ++r) {
        if (static_cast<const TZebaNode*>(m_outline.NodeOfRow(r))->FDateTime == stamp)
            return r;
    }
    return -1;
}

int LogBook::firstRowFrom(int64_t stamp) const {
    int low = 0;
    int high = m_outline.RowCount();
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (static_cast<const TZebaNode*>(m_outline.NodeOfRow(mid))->FDateTime < stamp)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

void LogBook::showAdded(TZebaNode& line, int64_t select) {
    TNode& root = m_outline.Root();
    TNode* parent = line.parent;
    bool shown = false;
    if (parent && parent != &root && !parent->expanded) {
        // The parent's lines come into view with it, the new one among them.
        const int parentRow = RowOfTimestamp(static_cast<TZebaNode*>(parent)->FDateTime);
        if (parentRow >= 0 && m_outline.NodeOfRow(parentRow) == parent) {
            m_outline.Expand(parentRow);
            shown = true;
        }
        parent->expanded = 1;
    } else {
        // Only the new line's row goes in; the outline checks that it is where a rebuild
        // would put it.
        shown = m_outline.ShowNewNode(&line, firstRowFrom(line.FDateTime));
    }
    if (!shown)
        m_outline.Layout();
    m_outline.SetSelIndex(RowOfTimestamp(select));
    m_outline.Repaint();
}

TZebaNode* LogBook::SelectedZebaNode() const {
    return static_cast<TZebaNode*>(m_outline.NodeOfRow(m_outline.SelIndex()));
}

// --- Adding --------------------------------------------------------------------------------

void LogBook::AddDay(TCalDate date) {
    if (!IsLogOpen() || !date.IsValid())
        return;
    const Action action(*this, "Add Day");
    if (!action.Started())
        return;
    if (const TZebaNode* selected = SelectedZebaNode();
        selected && DateOfStamp(selected->FDateTime, reporter()) == date)
        return;
    const DBIDATE engineDate = EngineDateOf(date, reporter());
    if (engineDate == 0)
        return;
    TNode& root = m_outline.Root();
    std::vector<int32_t> dates;
    dates.reserve(root.children->size());
    for (const auto& day : *root.children)
        dates.push_back(TimestampDate(static_cast<const TZebaNode&>(*day).FDateTime));
    const DayPlace place = PlaceDay(dates, engineDate);
    const int64_t stamp = MakeTimestamp(engineDate, 0);
    if (!place.exists) {
        const std::string dateText = DateTextOfStamp(stamp, reporter());
        LogRecord day;
        day.FDateTime = stamp;
        day.level = kLevelDay;
        const std::string rda = RdaText(0, target());
        CopyToField(day.name, rda);
        std::string text = NewDayRowText(dateText, rda);
        Transaction transaction(m_table.table(), &m_table.reporter());
        if (!transaction.Begun())
            return;
        const DBIResult inserted = m_table.InsertLogRecord(day);
        if (inserted == DBIERR_KEY_VIOLATION) {
            // Saved by another copy of the program since this log was read: kept as it is.
            LogRecord existing;
            if (m_table.ReadLogRecord(stamp, existing) != 0)
                return;
            text = LogRowText(existing, dateText);
        } else if (inserted != 0 || !transaction.Commit()) {
            return;
        }
        TZebaNode* node = m_outline.AddBranch(
            nullptr, std::make_unique<TZebaNode>(std::move(text), stamp), place.index);
        // Lines another copy put under it are read when it is shown.
        node->unread = inserted == DBIERR_KEY_VIOLATION;
        showAdded(*node, stamp);
        return;
    }
    m_outline.SetSelIndex(RowOfTimestamp(stamp));
}

bool LogBook::CanAddEntry() {
    if (!IsLogOpen()) {
        tell("Need to have a Log already open to do this....", std::string());
        return false;
    }
    const int row = m_outline.SelIndex();
    TNode* selected = m_outline.NodeOfRow(row);
    if (!selected) {
        tell("Select or Insert a Day Node before inserting", kCannotInsert);
        return false;
    }
    if (selected->HasChildren() && !selected->expanded)
        m_outline.Expand(row);
    return true;
}

bool LogBook::AddHeading(int headingIndex) {
    TZebaNode* selected = SelectedZebaNode();
    if (!IsLogOpen() || !selected || headingIndex < 0 || headingIndex >= kHeadingKinds)
        return false;
    const Action action(*this, "Add Heading");
    if (!action.Started())
        return false;
    TNode& root = m_outline.Root();
    TNode* day = selected;
    while (day->parent && day->parent != &root)
        day = day->parent;
    if (!ReadLines(*day))
        return false;
    const DBIDATE engineDate =
        EngineDateOf(DateOfStamp(selected->FDateTime, reporter()), reporter());
    if (engineDate == 0)
        return false;
    const int64_t stamp = HeadingStamp(engineDate, headingIndex);
    const std::vector<int64_t> siblings = ChildStamps(*day);
    bool present = false;
    for (const int64_t sibling : siblings)
        present = present || sibling == stamp;
    // A line of the log may hold that key without being a heading (an entry off the scheme):
    // it is not taken for one.
    for (const auto& child : *day->children) {
        if (static_cast<const TZebaNode&>(*child).FDateTime == stamp && !child->children) {
            tell(CFormat("A line of %s already holds the time of %s, and it is not a heading; "
                         "nothing was added.",
                         DateTextOfStamp(stamp, reporter()).c_str(),
                         std::string(kHeadingNames.at(std::size_t(headingIndex))).c_str()),
                 kCannotInsert);
            return false;
        }
    }
    if (!present) {
        LogRecord heading;
        heading.FDateTime = stamp;
        heading.level = kLevelHeading;
        CopyToField(heading.name, kHeadingNames.at(std::size_t(headingIndex)));
        std::string text = LogRowText(heading, {});
        Transaction transaction(m_table.table(), &m_table.reporter());
        if (!transaction.Begun())
            return false;
        // Another copy of the program may have deleted the day since this outline was read; a
        // heading without it would belong to no day.
        if (const std::string gone = changedElsewhere(static_cast<TZebaNode&>(*day));
            !gone.empty()) {
            transaction.Abort();
            readAgain(gone);
            return false;
        }
        if (!makeDay(static_cast<TZebaNode*>(day)->FDateTime))
            return false;
        const DBIResult inserted = m_table.InsertLogRecord(heading);
        if (inserted == DBIERR_KEY_VIOLATION) {
            LogRecord existing;
            if (m_table.ReadLogRecord(stamp, existing) != 0)
                return false;
            if (existing.level != kLevelHeading) {
                // Written by another copy of the program meanwhile, as something else.
                transaction.Abort();
                readAgain(
                    CFormat("A line of %s was added at the time of %s in another copy of "
                            "Zeba, and it is not a heading; the log has been read again.",
                            DateTextOfStamp(stamp, reporter()).c_str(),
                            std::string(kHeadingNames.at(std::size_t(headingIndex))).c_str()));
                return false;
            }
            text = LogRowText(existing, {});
        } else if (inserted != 0 || !commit(transaction)) {
            return false;
        }
        TZebaNode* node =
            m_outline.AddBranch(day, std::make_unique<TZebaNode>(std::move(text), stamp),
                                PlaceHeading(siblings, stamp));
        showAdded(*node, stamp);
        return true;
    }
    if (!day->expanded) {
        if (const int row = RowOfTimestamp(static_cast<TZebaNode*>(day)->FDateTime); row >= 0)
            m_outline.Expand(row);
    }
    applyAndSelect({}, stamp);
    return true;
}

std::string LogBook::lineName(const TNode& node, const LogRecord& record) const {
    const std::string date = DateTextOfStamp(record.FDateTime, reporter());
    if (node.parent == &m_outline.Root())
        return "the day of " + date;
    return std::string(FieldText(record.name)) + " of " + date;
}

bool LogBook::carryUp(TNode* first, const LogRecord& values, VitaeMode mode,
                      std::vector<TextChange>& changes, std::vector<std::string>& notes) {
    TNode& root = m_outline.Root();
    for (TNode* node = first; node && node != &root; node = node->parent) {
        auto& line = static_cast<TZebaNode&>(*node);
        LogRecord total;
        // A total that cannot be read is never rebuilt from a cleared record; the caller's
        // transaction then undoes the whole action.
        if (m_table.ReadLogRecord(line.FDateTime, total) != 0)
            return false;
        const std::string_view unit = AncestorOverflow(total, values, mode);
        if (!unit.empty()) {
            tell(CFormat("This would take the total of %s beyond %d %.*s, the most a total "
                         "holds; nothing was changed.",
                         lineName(line, total).c_str(), kInt16Limit, int(unit.size()), unit.data()),
                 kCannotInsert);
            return false;
        }
        const bool isDay = node->parent == &root;
        const std::string dateText =
            isDay ? DateTextOfStamp(line.FDateTime, reporter()) : std::string();
        const AncestorUpdate update =
            UpdateAncestor(total, values, mode, dateText, target(), m_table.VitaeSize());
        ClearResidues(total);
        if (!update.droppedVitae.empty()) {
            notes.push_back(CFormat("The vitamins and minerals of %s do not all fit into its "
                                    "record; left out of its total: %s.",
                                    lineName(line, total).c_str(),
                                    Joined(update.droppedVitae).c_str()));
        }
        if (m_table.SaveLogRecord(total) != 0)
            return false;
        changes.push_back({&line, LogRowText(total, dateText)});
    }
    return true;
}

void LogBook::applyAndSelect(const std::vector<TextChange>& changes, int64_t select) {
    for (const TextChange& change : changes)
        change.node->text = change.text;
    m_outline.SetSelIndex(RowOfTimestamp(select));
    m_outline.Repaint();
}

bool LogBook::AddFood(const IngRec& ingredient, long grams) {
    TZebaNode* selected = SelectedZebaNode();
    if (!IsLogOpen() || !selected)
        return false;
    const std::string food(FieldText(ingredient.name));
    if (!FitsInt16(grams)) {
        tell(CFormat("A quantity eaten can be at most %d g; %ld g was not entered.", kInt16Limit,
                     grams),
             kAddEntryCaption);
        return false;
    }
    const double kcal = EntryKcalExact(ingredient, grams);
    if (!FitsInt16(static_cast<long long>(std::trunc(kcal)))) {
        tell(CFormat("%ld g of %s come to more than %d kcal, the most an entry holds; nothing "
                     "was entered.",
                     grams, food.c_str(), kInt16Limit),
             kAddEntryCaption);
        return false;
    }
    auto* target = static_cast<TZebaNode*>(selected->HasChildren() ? selected : selected->parent);
    if (!target || target == &m_outline.Root() || !ReadLinesOf(target->FDateTime))
        return false;
    LogRecord entry;
    entry.level = kLevelEntry;
    CopyToField(entry.name, food);
    std::vector<std::string> notes;
    const DroppedVitae dropped =
        EntryValues(ingredient, static_cast<int16_t>(grams), entry, m_table.VitaeSize());
    if (!dropped.empty()) {
        notes.push_back(CFormat("The vitamins and minerals of %s do not all fit into its "
                                "record; left out of its total: %s.",
                                food.c_str(), Joined(dropped).c_str()));
    }
    const std::vector<int64_t> siblings = ChildStamps(*target);
    const bool underDay = target->parent == &m_outline.Root();
    const EntryPlace place = underDay ? PlaceEntryUnderDay(target->FDateTime, siblings)
                                      : PlaceEntryUnderHeading(target->FDateTime, siblings);
    const int64_t slotEnd = EntrySlotEnd(target->FDateTime);
    std::vector<TextChange> changes;
    const Action action(*this, "Add Entry");
    if (!action.Started())
        return false;
    {
        Transaction transaction(m_table.table(), &m_table.reporter());
        if (!transaction.Begun())
            return false;
        if (const std::string gone = changedElsewhere(*target); !gone.empty()) {
            transaction.Abort();
            readAgain(gone);
            return false;
        }
        // Before the entry is written: the day's totals are those of its lines until now.
        if (!makeDayOf(*target))
            return false;
        std::optional<int64_t> stamp = NextEntryStamp(place.after, slotEnd);
        for (;;) {
            if (!stamp) {
                tell(CFormat("%s has no time left for another entry; nothing was entered.",
                             DateTextOfStamp(target->FDateTime, reporter()).c_str()),
                     kCannotInsert);
                return false;
            }
            entry.FDateTime = *stamp;
            const DBIResult inserted = m_table.InsertLogRecord(entry);
            if (inserted == 0)
                break;
            if (inserted != DBIERR_KEY_VIOLATION)
                return false;
            // Taken by a record this outline does not show: the next free millisecond.
            stamp = NextEntryStamp(*stamp, slotEnd);
        }
        if (!carryUp(target, entry, VitaeMode::Add, changes, notes) || !commit(transaction))
            return false;
    }
    TZebaNode* added = m_outline.AddLeaf(
        target, std::make_unique<TZebaNode>(LogRowText(entry, {}), entry.FDateTime), place.index);
    for (const TextChange& change : changes)
        change.node->text = change.text;
    showAdded(*added, entry.FDateTime);
    tellVitaeNotes(notes);
    return true;
}

// --- Deleting ------------------------------------------------------------------------------

bool LogBook::deleteSubtree(const TZebaNode& node) {
    if (node.children) {
        for (const auto& child : *node.children) {
            if (!deleteSubtree(static_cast<const TZebaNode&>(*child)))
                return false;
        }
    }
    const DBIResult result = m_table.DeleteLogRecord(node.FDateTime);
    return result == 0 || result == DBIERR_REC_NOT_FOUND;
}

bool LogBook::deleteUnshown(const LogRecord& own) {
    // Records another copy of the program added under the line since this outline was read:
    // left behind, they would belong to no day, or count towards a neighbouring heading while
    // the day's total no longer held them.
    if (own.level == kLevelDay)
        return m_table.DeleteLogRecords(own.FDateTime, own.FDateTime + kMsPerDay) == 0;
    if (own.level == kLevelHeading)
        return m_table.DeleteLogRecords(own.FDateTime, EntrySlotEnd(own.FDateTime)) == 0;
    return true;
}

bool LogBook::DeleteSelected() {
    const int row = m_outline.SelIndex();
    TZebaNode* selected = SelectedZebaNode();
    if (!IsLogOpen() || !selected)
        return false;
    const Action action(*this, "Delete");
    if (!action.Started() || !ReadLines(*selected))
        return false;
    // The question is asked at once, before the transaction: it cannot wait for its answer.
    Report question;
    question.text = "    Delete Selected Item and Children";
    question.caption = DateTextOfStamp(selected->FDateTime, m_user);
    question.icon = MsgIcon::Question;
    question.buttons = MsgButtons::OkCancel;
    if (m_user.Tell(question) != MsgButton::Ok)
        return false;
    std::vector<TextChange> changes;
    std::vector<std::string> notes;
    {
        Transaction transaction(m_table.table(), &m_table.reporter());
        if (!transaction.Begun())
            return false;
        if (const std::string gone = changedElsewhere(*selected); !gone.empty()) {
            transaction.Abort();
            readAgain(gone);
            return false;
        }
        if (selected->parent != &m_outline.Root() && !makeDayOf(*selected))
            return false;
        LogRecord own;
        if (IsUnsavedDay(selected->FDateTime)) {
            // A day the outline made has no record; its lines go with it all the same.
            own = m_unsavedDays.at(selected->FDateTime);
        } else if (m_table.ReadLogRecord(selected->FDateTime, own) != 0) {
            return false;
        }
        // The records go first: totals that no longer count an entry that could not be
        // deleted would be wrong for good.
        if (!deleteSubtree(*selected) || !deleteUnshown(own))
            return false;
        if (selected->parent != &m_outline.Root() &&
            !carryUp(selected->parent, own, VitaeMode::Subtract, changes, notes))
            return false;
        if (!commit(transaction))
            return false;
    }
    m_unsavedDays.erase(selected->FDateTime);
    if (selected->expanded && selected->HasChildren())
        m_outline.Collapse(row);
    const std::unique_ptr<TNode> detached = m_outline.DetachNodeOfRow(row);
    m_outline.DeleteRow(row);
    for (const TextChange& change : changes)
        change.node->text = change.text;
    m_outline.SetSelIndex(row - 1);
    m_outline.Repaint();
    tellVitaeNotes(notes);
    return true;
}
