/*
 * Carries out the editing commands of an open log: storing a line as a food, copying a line to
 * another date, changing an entry's quantity and undoing the last action. The commands that write
 * to the log read and check their records inside a transaction, write, commit, and only then have
 * showDays rebuild the touched days of the outline from the table. Storing a food works on the
 * food table instead and pushes its own undo step. Records are found by time stamp, which is their
 * key, so a day with its headings and entries is one unbroken run of keys.
 */
#include "log/log_editor.h"

#include "base/c_format.h"
#include "base/text_fields.h"
#include "db/check_result.h"
#include "db/transaction.h"
#include "ingredients/core/code_list_files.h"
#include "ingredients/ingredient_table.h"
#include "log/core/entry_change.h"
#include "log/core/log_copy.h"
#include "log/core/log_keys.h"
#include "log/core/log_limits.h"
#include "log/core/log_row_text.h"
#include "log/core/log_totals.h"
#include "log/log_dates.h"
#include "platform/file_names.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace {

const char kSaveAsFood[] = "Save as Food";
const char kCopyToDate[] = "Copy to Date";
const char kChangeQuantity[] = "Change Quantity";
const char kUndo[] = "Undo";
const char kVitaeFullCaption[] = "Vitae Text Full";

std::string Joined(const DroppedVitae& codes) {
    std::string text;
    for (const std::string& code : codes)
        text += (text.empty() ? "" : ", ") + code;
    return text;
}

// The key of the line a record belongs under: a heading's day, an entry's heading (by the
// hour its place begins at) or day.
int64_t ParentKey(const LogRecord& record) {
    const int32_t date = TimestampDate(record.FDateTime);
    if (!IsEntryLevel(record.level))
        return MakeTimestamp(date, 0);
    // The heading is worked out from the time alone; no record is read to see whether it is there.
    const int32_t ms = TimestampMsOfDay(record.FDateTime);
    int64_t parent = MakeTimestamp(date, 0);
    // The last hour not after the entry wins, so the hours have to ascend. With headings at 7 and
    // 12, an entry at 12:30 first takes 7:00 and then 12:00; one at 6:00 keeps the day's own key.
    for (const int hour : kHeadingHours) {
        if (hour * kMsPerHour <= ms)
            parent = MakeTimestamp(date, hour * kMsPerHour);
    }
    return parent;
}

// The first key past everything under a line.
int64_t SubtreeEnd(const LogRecord& line) {
    if (line.level == kLevelDay)
        return line.FDateTime + kMsPerDay;
    // An entry has nothing under it: the end one past its key makes a range that holds the entry
    // alone.
    if (IsEntryLevel(line.level))
        return line.FDateTime + 1;
    return EntrySlotEnd(line.FDateTime);
}

} // namespace

// The files are read when a recipe is planned, not here: the members hold functions, and
// PlanRecipe calls them anew each time.
LogEditor::LogEditor(LogBook& book) : m_book(book) {
    m_vitaeOrder = [] { return ReadVitaeCodesFile(ResolveFileName(std::string(kVitaeListFile))); };
    m_portions = [](std::string_view category) {
        return ReadPortionDescriptionsFile(ResolveFileName(std::string(kCategoryListFile)),
                                           category);
    };
}

// Replaces both sources at once. PlanRecipe calls them without a test, so neither may be an empty
// function.
void LogEditor::SetCodeLists(
    std::function<std::vector<std::string>()> vitaeOrder,
    std::function<std::optional<std::vector<std::string>>(std::string_view)> portions) {
    m_vitaeOrder = std::move(vitaeOrder);
    m_portions = std::move(portions);
}

void LogEditor::tell(const std::string& text, const char* caption) const {
    m_book.tell(text, caption);
}

// A day is named by its date alone, any other line by its name field and the date, for use inside
// a message.
std::string LogEditor::lineName(const LogRecord& record) const {
    const std::string date = DateTextOfStamp(record.FDateTime, m_book.reporter());
    if (record.level == kLevelDay)
        return "the day of " + date;
    return std::string(FieldText(record.name)) + " of " + date;
}

// Works from the key, as there is no record left to name. The caller's closing sentence says what
// was not done.
std::string LogEditor::goneText(int64_t key, const char* nothing) const {
    return CFormat("The line of %s selected is no longer in the log: another copy of the "
                   "program has deleted it. %s",
                   DateTextOfStamp(key, m_book.reporter()).c_str(), nothing);
}

// The table's read stops at the key or the next one after it, so only an equal key counts as
// found. A missing line is no error: it gives 0 with out empty, and callers have to test the
// result first and then out.
DBIResult LogEditor::readAt(int64_t key, std::optional<LogRecord>& out) {
    out.reset();
    LogRecord record;
    const DBIResult result = m_book.m_table.ReadLogRecordFrom(key, record);
    if (result == DBIERR_EOF)
        return 0;
    if (result != 0)
        return result;
    if (record.FDateTime == key)
        out = record;
    return 0;
}

// Reads the keys from first up to, but not including, end. Records are added to out without
// clearing it, and after a failure it keeps those read so far. Running off the end of the table is
// success, as the last day of a log has no record after it.
DBIResult LogEditor::readRange(int64_t first, int64_t end, std::vector<LogRecord>& out) {
    LogTable& table = m_book.m_table;
    LogRecord record;
    DBIResult result = table.ReadLogRecordFrom(first, record);
    while (result == 0 && record.FDateTime < end) {
        out.push_back(record);
        result = table.NextLogRecord(record);
    }
    if (result == 0 || result == DBIERR_EOF)
        return 0;
    return CheckResult(result, "GetNextRecord", m_book.reporter());
}

// Replaces the rows of the given dates with what the table holds now, so it is called after the
// commit. The keys in open are shown expanded in addition to the lines that were expanded before;
// select is the key of the line to select at the end. A date whose day record is gone loses its
// row, which is how undoing a copy takes a new day off the screen.
void LogEditor::showDays(const std::set<int32_t>& dates, const std::set<int64_t>& open,
                         int64_t select) {
    LogOutline& outline = m_book.m_outline;
    TNode& root = outline.Root();
    for (const int32_t date : dates) {
        const int64_t dayKey = MakeTimestamp(date, 0);
        std::set<int64_t> expanded = open;
        if (const int row = m_book.RowOfTimestamp(dayKey); row >= 0) {
            TNode* day = outline.NodeOfRow(row);
            // Expanded lines are remembered by key, since the nodes themselves are about to be
            // replaced. The headings of a collapsed day are not looked at and come back collapsed
            // unless open names them.
            if (day->expanded) {
                expanded.insert(dayKey);
                for (const auto& child : *day->children) {
                    if (child->expanded)
                        expanded.insert(static_cast<TZebaNode&>(*child).FDateTime);
                }
                outline.Collapse(row);
            }
            // The detached node is held until the end of this block, so it is still alive while
            // its row is deleted.
            const std::unique_ptr<TNode> gone = outline.DetachNodeOfRow(row);
            outline.DeleteRow(row);
        }
        std::vector<LogRecord> records;
        // The old row is gone by now, so a failed read, too, leaves the date without a row. A run
        // of records that does not begin with the day record at midnight is not shown.
        if (readRange(dayKey, dayKey + kMsPerDay, records) != 0 || records.empty() ||
            records.front().FDateTime != dayKey || records.front().level != kLevelDay)
            continue;
        // Gathered anew for each date, after its old row was taken out: the list matches the
        // root's children as they are now, and the index PlaceDay gives is valid for the insert.
        std::vector<int32_t> dayDates;
        dayDates.reserve(root.children->size());
        for (const auto& node : *root.children)
            dayDates.push_back(TimestampDate(static_cast<const TZebaNode&>(*node).FDateTime));
        const std::string dateText = DateTextOfStamp(dayKey, m_book.reporter());
        TZebaNode* day = outline.AddBranch(
            nullptr, std::make_unique<TZebaNode>(LogRowText(records.front(), dateText), dayKey),
            PlaceDay(dayDates, date).index);
        day->expanded = expanded.count(dayKey) ? 1 : 0;
        // As a load reads them: oldest first, each put at the front of its list.
        TNode* heading = nullptr;
        // Record 0 is the day itself. As keys ascend, an entry belongs to the last heading met;
        // entries before the first heading go straight under the day. With a heading at 12:00 and
        // entries at 6:00, 12:01 and 12:02, the first goes to the day and the others to the
        // heading, 12:02 on top.
        for (std::size_t i = 1; i < records.size(); ++i) {
            const LogRecord& record = records[i];
            auto node = std::make_unique<TZebaNode>(LogRowText(record, {}), record.FDateTime);
            if (IsEntryLevel(record.level)) {
                outline.AddLeaf(heading ? heading : day, std::move(node), 0);
            } else if (record.level == kLevelHeading) {
                heading = outline.AddBranch(day, std::move(node), 0);
                heading->expanded = expanded.count(record.FDateTime) ? 1 : 0;
            }
        }
    }
    // Done once for all dates, and before the selection, because the row of a key is known only
    // when the rows are laid out.
    outline.Layout();
    outline.SetSelIndex(m_book.RowOfTimestamp(select));
    outline.Repaint();
}

// --- Save as Food --------------------------------------------------------------------------

std::optional<LogEditor::RecipeSource> LogEditor::RecipeLine() {
    if (!m_book.IsLogOpen()) {
        tell("Need to have a Log already open to do this....", kSaveAsFood);
        return std::nullopt;
    }
    const TZebaNode* selected = m_book.SelectedZebaNode();
    if (!selected) {
        tell("Select the day, meal heading or entry to save as a food.", kSaveAsFood);
        return std::nullopt;
    }
    // The record is read from the table instead of trusting the outline, which may show a line
    // that another copy of the program has since changed or deleted.
    std::optional<LogRecord> line;
    if (readAt(selected->FDateTime, line) != 0)
        return std::nullopt;
    if (!line) {
        tell(goneText(selected->FDateTime, "Nothing was stored."), kSaveAsFood);
        return std::nullopt;
    }
    // Zero grams would leave nothing to work out values from, so the later steps can count on a
    // positive weight.
    if (line->grams <= 0) {
        tell(CFormat("%s holds no grams of food: there is nothing to make a food of.",
                     lineName(*line).c_str()),
             kSaveAsFood);
        return std::nullopt;
    }
    RecipeSource source{*line, std::string(FieldText(line->vitae))};
    // The codes of a day or heading are gathered from the entries under it, not from its own
    // field, as a total may have had codes left out for want of room. The range starts with the
    // line itself, so the level test also keeps its own codes from being merged in.
    if (!IsEntryLevel(line->level)) {
        std::vector<LogRecord> under;
        if (readRange(line->FDateTime, SubtreeEnd(*line), under) != 0)
            return std::nullopt;
        source.vitae.clear();
        for (const LogRecord& entry : under) {
            if (IsEntryLevel(entry.level))
                MergeVitae(source.vitae, FieldText(entry.vitae), VitaeMode::Add);
        }
    }
    return source;
}

// Builds the food in memory and writes nothing. With a blank category the portion source is not
// asked, and a category it does not find is no error: in both cases the descriptions stay empty.
Recipe LogEditor::PlanRecipe(const RecipeSource& source, const std::string& name,
                             const std::string& category) const {
    std::vector<std::string> descriptions;
    if (!IsBlank(category)) {
        if (auto found = m_portions(category))
            descriptions = std::move(*found);
    }
    return MakeRecipe(source.line, source.vitae, name, category, descriptions, m_vitaeOrder());
}

// An empty text means the name can be used. The form of the name is judged first; the test for a
// food of the same name is left out when no exists function is set.
std::string LogEditor::RecipeNameRefusal(const std::string& name) const {
    if (std::string problem = FoodNameProblem(name); !problem.empty())
        return problem;
    if (m_foods.exists && m_foods.exists(name))
        return CFormat("A food named \"%s\" exists already: give the new food another name.",
                       name.c_str());
    return {};
}

// The checks run from the food table to the selected line to the name, so only the first obstacle
// is told. The food is planned and inserted once all of them have passed.
bool LogEditor::SaveAsFood(const std::string& name, const std::string& category) {
    LogBook::ActionScope action(m_book, kSaveAsFood);
    if (!action.Started())
        return false;
    if (!m_foods.table || !m_foods.table->IsOpen()) {
        tell("The food list is not open: no food can be stored.", kSaveAsFood);
        return false;
    }
    const std::optional<RecipeSource> line = RecipeLine();
    if (!line)
        return false;
    if (const std::string refusal = RecipeNameRefusal(name); !refusal.empty()) {
        tell(refusal + " Nothing was stored.", kSaveAsFood);
        return false;
    }
    const Recipe recipe = PlanRecipe(*line, name, category);
    IngRec stored;
    if (!m_foods.table->Insert(recipe.food, stored, m_book.reporter()))
        return false;
    // The step holds the food as Insert handed it back, because undoFood passes that record to
    // Remove. It has no log name and no record changes: Undo turns to the food before it looks at
    // the log, so this step can be undone with another log open, or none.
    m_book.m_history.Push({kSaveAsFood, {}, {}, stored});
    if (m_foods.added)
        m_foods.added(stored);
    return true;
}

// --- Copy to Date --------------------------------------------------------------------------

bool LogEditor::CanCopy() {
    if (!m_book.IsLogOpen()) {
        tell("Need to have a Log already open to do this....", kCopyToDate);
        return false;
    }
    const TZebaNode* selected = m_book.SelectedZebaNode();
    if (!selected || !selected->HasChildren()) {
        tell("Select a day or a meal heading to copy it with everything under it.", kCopyToDate);
        return false;
    }
    return true;
}

bool LogEditor::CopyToDate(TCalDate date) {
    if (!CanCopy())
        return false;
    const TZebaNode* selected = m_book.SelectedZebaNode();
    const DBIDATE target = EngineDateOf(date, m_book.reporter());
    // 0 stands both for a date that is not valid and for one the engine could not encode; no day
    // number 0 can be copied to.
    if (target == 0) {
        tell("Pick the date to copy to.", kCopyToDate);
        return false;
    }
    if (TimestampDate(selected->FDateTime) == target) {
        tell(CFormat("The line is on %s already: pick another date to copy it to.",
                     DateTextOfStamp(selected->FDateTime, m_book.reporter()).c_str()),
             kCopyToDate);
        return false;
    }
    // The last argument counts only for a single entry, and CanCopy has let through only lines
    // with children.
    return copyLine(selected->FDateTime, target, 0);
}

// Copies one line onto the date of another, both given by key. Unlike CopyToDate it refuses
// without a message: for lines of the same date, for a key that has no row and for a whole day as
// the source.
bool LogEditor::CopyOnto(int64_t sourceKey, int64_t targetKey) {
    if (!m_book.IsLogOpen() || TimestampDate(sourceKey) == TimestampDate(targetKey))
        return false;
    const int sourceRow = m_book.RowOfTimestamp(sourceKey);
    const int targetRow = m_book.RowOfTimestamp(targetKey);
    if (sourceRow < 0 || targetRow < 0)
        return false;
    TNode& root = m_book.m_outline.Root();
    const TNode* source = m_book.m_outline.NodeOfRow(sourceRow);
    const TNode* target = m_book.m_outline.NodeOfRow(targetRow);
    if (source->parent == &root)
        return false; // a whole day is copied with Copy to Date
    // Stays 0, the day itself, for a heading and for an entry with no heading to go under.
    int32_t parentMs = 0;
    if (!source->HasChildren()) {
        // An entry: under the heading dropped on (or the dropped-on entry's heading), else
        // where it was in its own day.
        const TNode* place = target->HasChildren() ? target : target->parent;
        const TNode* own = source->parent;
        // A node is a heading when its parent is not the root. The heading at the target comes
        // first, then the entry's own. An entry of a 12:00 heading dropped on a day row finds no
        // heading there, so its own gives 43,200,000 ms, and the copy goes under noon of the
        // target date.
        const TNode* at = place != &root && place->parent != &root ? place
                          : own->parent != &root                   ? own
                                                                   : nullptr;
        if (at)
            parentMs = TimestampMsOfDay(static_cast<const TZebaNode*>(at)->FDateTime);
    }
    return copyLine(sourceKey, TimestampDate(targetKey), parentMs);
}

// Does the copying for CopyToDate and CopyOnto. The source lines and the whole target day are read
// inside the transaction, PlanCopy works out the inserts and updates in memory, and writing starts
// only when the plan has no refusal. Each failure returns before Commit. The plan is declared
// outside the block because its landing place and left-out codes are needed after the transaction
// has ended.
bool LogEditor::copyLine(int64_t sourceKey, int32_t targetDate, int32_t entryParentMs) {
    LogBook::ActionScope action(m_book, kCopyToDate);
    if (!action.Started())
        return false;
    LogTable& table = m_book.m_table;
    CopyPlan plan;
    {
        Transaction transaction(table.table(), &table.reporter());
        if (!transaction.Begun())
            return false;
        std::optional<LogRecord> own;
        if (readAt(sourceKey, own) != 0)
            return false;
        if (!own) {
            tell(goneText(sourceKey, "Nothing was copied."), kCopyToDate);
            return false;
        }
        std::vector<LogRecord> source, target;
        const int64_t dayKey = MakeTimestamp(targetDate, 0);
        if (readRange(sourceKey, SubtreeEnd(*own), source) != 0 ||
            readRange(dayKey, dayKey + kMsPerDay, target) != 0)
            return false;
        plan = PlanCopy(source, targetDate, target, m_book.target(), entryParentMs);
        if (plan.refusal != CopyRefusal::None) {
            // The plan gives only the key of the line in the way. It is looked up for its name,
            // and a record already in the target day is preferred to a planned one of the same
            // key.
            std::optional<LogRecord> at;
            for (const LogRecord& line : plan.inserts)
                if (line.FDateTime == plan.refusedAt)
                    at = line;
            for (const LogRecord& line : target)
                if (line.FDateTime == plan.refusedAt)
                    at = line;
            // Used when neither list holds the key: a record with just enough filled in for
            // lineName, midnight standing for the day and any other time for a heading.
            LogRecord named;
            named.FDateTime = plan.refusedAt;
            named.level = TimestampMsOfDay(plan.refusedAt) == 0 ? kLevelDay : kLevelHeading;
            // A heading the copy was to make is named by its kind.
            for (int kind = 0; kind < kHeadingKinds; ++kind) {
                if (plan.refusedAt == HeadingStamp(targetDate, kind))
                    CopyToField(named.name, kHeadingNames.at(std::size_t(kind)));
            }
            const std::string where = lineName(at ? *at : named);
            if (plan.refusal == CopyRefusal::NoTimeLeft)
                tell(CFormat("%s has no time left for the copied entries; nothing was copied.",
                             where.c_str()),
                     kCopyToDate);
            else
                tell(CFormat("The copy would take the total of %s beyond %d %.*s, the most a "
                             "total holds; nothing was copied.",
                             where.c_str(), kInt16Limit, int(plan.unit.size()), plan.unit.data()),
                     kCopyToDate);
            return false;
        }
        for (const LogRecord& line : plan.inserts) {
            // Only a key already taken is reported here; any result but 0 ends the copy before the
            // commit.
            const DBIResult inserted = table.InsertLogRecord(line);
            if (inserted == DBIERR_KEY_VIOLATION)
                CheckResult(inserted, "InsertRecord", table.reporter());
            if (inserted != 0)
                return false;
        }
        for (const LogRecord& line : plan.updates) {
            if (table.SaveLogRecord(line) != 0)
                return false;
        }
        if (!transaction.Commit())
            return false;
    }
    const int64_t dayKey = MakeTimestamp(targetDate, 0);
    // ParentKey needs only a key and a level. Taken as an entry, a landing place at 12:30 opens
    // the 12:00 heading over it, and a heading landing at its own hour gives its own key again.
    // With the day's key also in the set, the selected line is not hidden in a collapsed branch.
    LogRecord landing;
    landing.FDateTime = plan.landing;
    landing.level = kLevelEntry;
    showDays({targetDate}, {dayKey, plan.landing, ParentKey(landing)}, plan.landing);
    // Told after the commit, so a copy that failed does not speak of codes left out. The record is
    // sought in both lists, as a total may have been newly made or only updated.
    for (const auto& [key, codes] : plan.leftOut) {
        LogRecord named;
        for (const LogRecord& line : plan.inserts)
            if (line.FDateTime == key)
                named = line;
        for (const LogRecord& line : plan.updates)
            if (line.FDateTime == key)
                named = line;
        tell(CFormat("The vitamins and minerals of %s do not all fit into its record; left out "
                     "of its total: %s.",
                     lineName(named).c_str(), Joined(codes).c_str()),
             kVitaeFullCaption);
    }
    return true;
}

// --- Change Quantity -----------------------------------------------------------------------

std::optional<LogRecord> LogEditor::QuantityEntry() {
    if (!m_book.IsLogOpen()) {
        tell("Need to have a Log already open to do this....", kChangeQuantity);
        return std::nullopt;
    }
    const TZebaNode* selected = m_book.SelectedZebaNode();
    if (!selected || selected->HasChildren()) {
        tell("Select a food entry to change its quantity.", kChangeQuantity);
        return std::nullopt;
    }
    std::optional<LogRecord> entry;
    if (readAt(selected->FDateTime, entry) != 0)
        return std::nullopt;
    if (!entry) {
        tell(goneText(selected->FDateTime, "Nothing was changed."), kChangeQuantity);
        return std::nullopt;
    }
    // The new values are worked out from the old ones per gram, which needs a weight above zero to
    // divide by.
    if (entry->grams <= 0) {
        tell(CFormat("%s has no grams, so its values per gram are not known: delete it and add "
                     "the food again.",
                     lineName(*entry).c_str()),
             kChangeQuantity);
        return std::nullopt;
    }
    return entry;
}

// Gives the selected entry a new weight and carries the difference into the heading and day over
// it. The entry and its totals are written in one transaction, so a total that cannot take the
// change stops all of it.
bool LogEditor::ChangeQuantity(long grams) {
    const TZebaNode* selected = m_book.SelectedZebaNode();
    if (!m_book.IsLogOpen() || !selected)
        return false;
    // Tested while still a long: the cast to 16 bits further down is sound only for a number in
    // range.
    if (!FitsInt16(grams)) {
        tell(CFormat("A quantity eaten can be at most %d g; %ld g was not entered.", kInt16Limit,
                     grams),
             kChangeQuantity);
        return false;
    }
    if (grams < 1) {
        tell("A quantity eaten is at least 1 g: to take an entry out of the log, delete it.",
             kChangeQuantity);
        return false;
    }
    LogBook::ActionScope action(m_book, kChangeQuantity);
    if (!action.Started())
        return false;
    LogTable& table = m_book.m_table;
    // Kept until after the commit, so that a change refused at a later line says nothing of codes
    // left out.
    std::vector<std::string> notes;
    // Copied out of the node, because showDays replaces the nodes of this day, the selected one
    // among them.
    const int64_t key = selected->FDateTime;
    {
        Transaction transaction(table.table(), &table.reporter());
        if (!transaction.Begun())
            return false;
        const std::optional<LogRecord> entry = QuantityEntry();
        if (!entry)
            return false;
        // The same weight counts as done: nothing is written and the outline stays as it is.
        if (entry->grams == grams)
            return true;
        const std::string food(FieldText(entry->name));
        // The fraction is cut off before the test, so 32767.9 kcal counts as 32767 and still fits,
        // while 32768.2 does not. The test comes before ChangedEntry, which puts the result into
        // the record.
        if (!FitsInt16(static_cast<long long>(std::trunc(ChangedEntryKcalExact(*entry, grams))))) {
            tell(CFormat("%ld g of %s come to more than %d kcal, the most an entry holds; nothing "
                         "was changed.",
                         grams, food.c_str(), kInt16Limit),
                 kChangeQuantity);
            return false;
        }
        DroppedVitae dropped;
        const LogRecord changed = ChangedEntry(*entry, static_cast<int16_t>(grams), dropped);
        if (!dropped.empty())
            notes.push_back(CFormat("The vitamins and minerals of %s do not all fit into its "
                                    "record; left out: %s.",
                                    lineName(changed).c_str(), Joined(dropped).c_str()));
        TNode& root = m_book.m_outline.Root();
        // Climbs from the entry to the day: two totals for an entry under a heading, one for an
        // entry right under its day. The outline gives only the keys; the totals themselves are
        // read from the table.
        for (const TNode* node = selected->parent; node && node != &root; node = node->parent) {
            const int64_t at = static_cast<const TZebaNode*>(node)->FDateTime;
            std::optional<LogRecord> total;
            if (readAt(at, total) != 0)
                return false;
            if (!total) {
                tell(goneText(at, "Nothing was changed."), kChangeQuantity);
                return false;
            }
            // Worked out in a wider type and tested before the record is touched. A total of 1200
            // g with an entry going from 150 to 200 g becomes 1200 - 150 + 200 = 1250 g.
            const long long newGrams =
                static_cast<long long>(total->grams) - entry->grams + changed.grams;
            const long long newKcal =
                static_cast<long long>(total->kcal) - entry->kcal + changed.kcal;
            if (!FitsInt16(newGrams) || !FitsInt16(newKcal)) {
                tell(CFormat("This would take the total of %s beyond %d %s, the most a total "
                             "holds; nothing was changed.",
                             lineName(*total).c_str(), kInt16Limit,
                             FitsInt16(newGrams) ? "kcal" : "g"),
                     kChangeQuantity);
                return false;
            }
            // The old entry is taken out whole and the changed one put in, so the shares of the
            // other entries stay in the total. Only the second step can leave codes out for want
            // of room, so only its result is kept.
            UpdateAncestor(*total, *entry, VitaeMode::Subtract, {}, m_book.target());
            const AncestorUpdate update =
                UpdateAncestor(*total, changed, VitaeMode::Add, {}, m_book.target());
            ClearResidues(*total);
            if (!update.droppedVitae.empty())
                notes.push_back(CFormat("The vitamins and minerals of %s do not all fit into its "
                                        "record; left out of its total: %s.",
                                        lineName(*total).c_str(),
                                        Joined(update.droppedVitae).c_str()));
            if (table.SaveLogRecord(*total) != 0)
                return false;
        }
        // The entry keeps its key and is saved after its totals. The commit is reached only when
        // this save succeeds too.
        if (table.SaveLogRecord(changed) != 0 || !transaction.Commit())
            return false;
    }
    // No keys to open are given: the lines that were expanded stay so, and the entry is selected
    // again.
    showDays({TimestampDate(key)}, {}, key);
    for (const std::string& note : notes)
        tell(note, kVitaeFullCaption);
    return true;
}

// --- Undo ----------------------------------------------------------------------------------

std::string LogEditor::UndoName() const {
    // Empty when there is nothing to undo, so a caller need not ask CanUndo first.
    return CanUndo() ? m_book.History().Last().action : std::string();
}

// Takes back a Save as Food. While the food list is closed the step is kept, so the undo can be
// tried again once it is open.
bool LogEditor::undoFood() {
    const UndoStep& step = m_book.History().Last();
    if (!m_foods.table || !m_foods.table->IsOpen()) {
        tell("The food list is not open: the food stored cannot be taken out of it.", kUndo);
        return false;
    }
    // Copied now, as the step it comes from is gone after Pop and the removed function still needs
    // the name.
    const std::string name(FieldText(step.food->name));
    bool changed = false;
    // A failure for any other reason leaves the step in the history for another try.
    if (!m_foods.table->Remove(*step.food, m_book.reporter(), &changed)) {
        // Changed or deleted by someone else: it never will be the food stored again.
        if (changed)
            m_book.m_history.Pop();
        return false;
    }
    m_book.m_history.Pop();
    if (m_foods.removed)
        m_foods.removed(name);
    return true;
}

// Puts the records of the last action back as they were, but only if each is still as the action
// left it. All checks run before the first write, inside the same transaction. A step that no
// longer matches the log is dropped for good; one that failed on a read, a write or the commit is
// kept.
bool LogEditor::Undo() {
    LogBook::ActionScope action(m_book, "");
    if (!action.Started())
        return false;
    action.NotUndoable();
    LogHistory& history = m_book.m_history;
    if (history.Empty()) {
        tell("There is nothing to undo.", kUndo);
        return false;
    }
    // A reference into the history: it must not be used after Pop, so all that is needed later is
    // taken from it first.
    const UndoStep& step = history.Last();
    if (step.food)
        return undoFood();
    // The keys of a step mean something only in the log they came from. The step is kept, so
    // opening that log makes the undo possible.
    if (!m_book.IsLogOpen() || step.logName != m_book.LogFileName()) {
        tell(CFormat("The last action, %s, changed the log %s, which is not open now: open it "
                     "again to undo it.",
                     step.action.c_str(), step.logName.c_str()),
             kUndo);
        return false;
    }
    LogTable& table = m_book.m_table;
    // Points into the step's own changes, so it lasts no longer than the step.
    std::map<int64_t, const RecordChange*> byKey;
    for (const RecordChange& change : step.changes)
        byKey[change.key] = &change;
    // Builds its message before Pop destroys the step. Callers have to return at once, because the
    // change they are looping over goes with it.
    auto changedSince = [&](const std::string& why) {
        tell(CFormat("%s cannot be undone: %s. Nothing was undone, and this action can no "
                     "longer be undone.",
                     step.action.c_str(), why.c_str()),
             kUndo);
        history.Pop();
        return false;
    };
    std::set<int32_t> dates;
    int64_t select = 0;
    {
        Transaction transaction(table.table(), &table.reporter());
        if (!transaction.Begun())
            return false;
        for (const RecordChange& change : step.changes) {
            std::optional<LogRecord> now;
            if (readAt(change.key, now) != 0)
                return false;
            // An action that deleted the line left after empty, so the line must still be missing;
            // otherwise the record must equal after. The message names the line by what is there
            // now, else by after, else by before, one of which is set.
            if (!SameRecord(now, change.after))
                return changedSince(CFormat("another copy of the program has changed %s since",
                                            lineName(now            ? *now
                                                     : change.after ? *change.after
                                                                    : *change.before)
                                                .c_str()));
        }
        // Whether a line is there once the undo is done.
        auto thereAfter = [&](int64_t key, bool& there) {
            // Nothing is written yet, so the table alone cannot tell. A key of this step will be
            // there if it has a before; for any other key the table's present state holds.
            if (const auto it = byKey.find(key); it != byKey.end()) {
                there = it->second->before.has_value();
                return DBIResult(0);
            }
            std::optional<LogRecord> now;
            const DBIResult result = readAt(key, now);
            there = now.has_value();
            return result;
        };
        for (const RecordChange& change : step.changes) {
            // The range includes the added line itself, which passes because its change has no
            // before. A line under it that is not in the step, or that existed before the action,
            // stops the undo, as it would be left without its day or heading.
            if (!change.before && !IsEntryLevel(change.after->level)) {
                // A day or heading taken away takes nothing with it that the action did not add.
                std::vector<LogRecord> under;
                if (readRange(change.key, SubtreeEnd(*change.after), under) != 0)
                    return false;
                for (const LogRecord& line : under) {
                    const auto it = byKey.find(line.FDateTime);
                    if (it == byKey.end() || it->second->before)
                        return changedSince(CFormat("another copy of the program has added to "
                                                    "%s since",
                                                    lineName(*change.after).c_str()));
                }
            }
            // A line put back needs the line above it. When a deleted heading and its entries are
            // undone together, the entries pass because the heading has a before in the same step,
            // while the day has to be in the table still.
            if (change.before && change.before->level != kLevelDay) {
                bool there = false;
                if (thereAfter(ParentKey(*change.before), there) != 0)
                    return false;
                if (!there)
                    return changedSince(CFormat("another copy of the program has deleted the "
                                                "line %s belongs under since",
                                                lineName(*change.before).c_str()));
            }
        }
        // Saving before serves both for a line that was changed and for one that was deleted; a
        // line the action added has no before and is deleted.
        for (const RecordChange& change : step.changes) {
            const DBIResult result = change.before ? table.SaveLogRecord(*change.before)
                                                   : table.DeleteLogRecord(change.key);
            if (result != 0)
                return false;
            dates.insert(TimestampDate(change.key));
            // The first line put back is the one to select; 0 means none has been found yet.
            if (select == 0 && change.before && !change.after)
                select = change.key;
        }
        if (!transaction.Commit())
            return false;
    }
    // Nothing was put back, as when a copy or a new quantity is undone: the day of the first
    // change is selected instead.
    if (select == 0 && !step.changes.empty())
        select = MakeTimestamp(TimestampDate(step.changes.front().key), 0);
    // Opens the way to each line put back: the heading or day over an entry, and a heading or day
    // itself so that its lines show.
    std::set<int64_t> open;
    for (const RecordChange& change : step.changes) {
        if (change.before && !change.after)
            open.insert(IsEntryLevel(change.before->level) ? ParentKey(*change.before)
                                                           : change.key);
    }
    // The last use of the step is behind us; dates, open and select are copies and outlive it.
    history.Pop();
    showDays(dates, open, select);
    return true;
}
