// Drives random user actions through the log's window-free layer against a real log table and
// journals each one as it returns, so that a run killed at any moment can be checked:
//   crash_trial run <folder> <seed>    acts until killed
//   crash_trial check <folder>         checks the log against the journal of the last run
//   crash_trial copy ...               one of two copies on one log (see Copy)
// The journal holds the log's records as the run found them, then per action a "begin" line
// before the call and a "done" line after it returned, each written and synced at once.

#include "backup/log_backup.h"
#include "base/c_format.h"
#include "base/cal_date.h"
#include "base/text_fields.h"
#include "db/engine_loader.h"
#include "db/session.h"
#include "ingredients/core/ingredient_layout.h"
#include "ingredients/ingredient_table.h"
#include "log/core/log_layout.h"
#include "log/core/log_record.h"
#include "log/log_book.h"
#include "log/log_editor.h"
#include "log/log_table.h"
#include "platform/file_names.h"
#include "tests/support/food.h"
#include "tests/support/log_fixture.h"
#include "tests/support/log_totals_check.h"
#include "tests/support/report_recorder.h"

#include <QCoreApplication>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sqlite3.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kLogName = "FEATEN.DB";
constexpr const char* kJournalName = "journal.txt";
// Foods the trials store are named so, without blanks, so a journal line holds the name.
constexpr const char* kTrialFood = "Trial%03d";

class Journal {
public:
    explicit Journal(const std::string& path)
        : m_fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)) {}
    ~Journal() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;
    bool IsOpen() const { return m_fd >= 0; }

    void Line(const std::string& text) {
        const std::string line = text + "\n";
        if (::write(m_fd, line.data(), line.size()) != static_cast<ssize_t>(line.size()) ||
            ::fsync(m_fd) != 0) {
            std::perror("journal");
            std::exit(3);
        }
    }

private:
    int m_fd;
};

void SubtreeKeys(const TZebaNode& node, std::vector<int64_t>& keys) {
    keys.push_back(node.FDateTime);
    if (!node.children)
        return;
    for (const auto& child : *node.children)
        SubtreeKeys(static_cast<const TZebaNode&>(*child), keys);
}

std::string RecordText(const LogRecord& r) {
    return CFormat("%lld %d %d", static_cast<long long>(r.FDateTime), r.level, r.grams);
}

// A record as the new actions' journal lines hold it: "+key:level:grams", or "-key" for one
// that is gone.
std::string PutToken(const LogRecord& r) {
    return CFormat(" +%lld:%d:%d", static_cast<long long>(r.FDateTime), r.level, r.grams);
}
std::string GoneToken(int64_t key) {
    return CFormat(" -%lld", static_cast<long long>(key));
}

// The engine, the session and the date settings, in the trial's folder.
bool StartEngine(const std::string& folder) {
    std::error_code error;
    std::filesystem::current_path(folder, error);
    if (error || !zdb::LoadEngineFrom(ProgramDirectory()))
        return false;
    {
        std::ofstream ini("win.ini", std::ios::binary);
        ini << "[intl]\r\nsShortDate=M/d/yy\r\n";
        if (!ini)
            return false;
    }
    ::setenv("ZEBA_WIN_INI", (std::filesystem::current_path() / "win.ini").c_str(), 1);
    StderrReporter reports;
    return open_database(TheDbSession(), reports) == 0;
}

void SetUp(LogBook& book) {
    book.SetDatabase(TheDbSession().database);
    book.SetTargetKcal([] { return int16_t{2511}; });
}

// One random action on the outline as it is, journalled before the call and after it
// returned. `after` gives what a "done" line ends with besides the outcome.
class Actor {
public:
    Actor(LogBook& book, ModelLogOutline& outline, Journal& journal, unsigned seed)
        : m_book(book), m_editor(book), m_outline(outline), m_journal(journal), m_random(seed) {
        m_editor.SetCodeLists(
            [] {
                return std::vector<std::string>{"CA", "FE", "B1", "C"};
            },
            [](std::string_view) { return std::nullopt; });
    }
    void SetSuffix(std::function<std::string()> suffix) { m_suffix = std::move(suffix); }

    void Step() {
        ShowAllLines(m_outline);
        const int rows = m_outline.RowCount();
        const int choice = pick(120);
        if (rows == 0 || choice < 12) {
            m_journal.Line("begin day");
            const std::set<int64_t> shown = shownKeys();
            m_book.AddDay(TCalDate(1 + pick(4), 3, 2026));
            done(added("day", m_book.SelectedZebaNode(), shown));
            return;
        }
        m_outline.SetSelIndex(pick(rows));
        if (choice < 30) {
            m_journal.Line("begin heading");
            const std::set<int64_t> shown = shownKeys();
            const bool ok = m_book.AddHeading(pick(5));
            done(added("heading", ok ? m_book.SelectedZebaNode() : nullptr, shown));
        } else if (choice < 80) {
            const long grams = 1 + pick(400);
            m_journal.Line("begin food");
            const bool added =
                m_book.AddFood(m_foods.at(std::size_t(pick(int(m_foods.size())))), grams);
            const TZebaNode* entry = m_book.SelectedZebaNode();
            done(added && entry
                     ? CFormat("done food %lld %d %ld", static_cast<long long>(entry->FDateTime),
                               kLevelEntry, grams)
                     : std::string("done food none"));
        } else if (choice >= 100) {
            editLog(choice);
        } else if (m_ingredients && choice >= 95) {
            saveRecipe();
        } else if (m_ingredients && choice >= 90) {
            storeIngredient();
        } else {
            std::vector<int64_t> keys;
            SubtreeKeys(*m_book.SelectedZebaNode(), keys);
            std::string line = "begin delete";
            for (const int64_t key : keys)
                line += CFormat(" %lld", static_cast<long long>(key));
            m_journal.Line(line);
            done(m_book.DeleteSelected() ? "done delete ok" : "done delete none");
        }
    }

    // Stores of new or edited foods go to this table; the foods it holds are given.
    void SetIngredients(IngredientTable* table, std::map<std::string, double> stored) {
        m_ingredients = table;
        m_stored = std::move(stored);
        LogEditor::FoodStore store;
        store.table = table;
        store.exists = [this](const std::string& name) { return m_stored.count(name) != 0; };
        m_editor.SetFoodStore(store);
    }

private:
    // A copy of the selected day or heading to another day, a change of the selected entry's
    // grams, or an undo of the last action: "done <kind> ok" with the records it left.
    void editLog(int choice) {
        const TZebaNode* selected = m_book.SelectedZebaNode();
        if (choice < 107) {
            const TCalDate date(1 + pick(4), 3, 2026);
            m_journal.Line("begin copy");
            const std::size_t steps = m_book.History().Pushed();
            const bool ok = m_editor.CopyToDate(date);
            std::string line = "done copy ";
            if (!ok) {
                done(line + "none");
                return;
            }
            // A copy that wrote nothing leaves nothing to undo, and no step of its own.
            done(line + "ok" +
                 (m_book.History().Pushed() != steps ? changesText() : std::string()));
        } else if (choice < 114) {
            const long grams = 1 + pick(400);
            const int64_t key = selected->FDateTime;
            m_journal.Line(CFormat("begin change %lld %ld", static_cast<long long>(key), grams));
            const std::size_t steps = m_book.History().Pushed();
            const bool ok = m_editor.ChangeQuantity(grams);
            // The same grams again change nothing and leave nothing to undo.
            done(!ok ? std::string("done change none")
                     : std::string("done change ok") +
                           (m_book.History().Pushed() != steps ? changesText() : std::string()));
        } else {
            std::string line = "begin undo";
            std::string food;
            if (m_editor.CanUndo()) {
                const UndoStep& step = m_book.History().Last();
                if (step.food)
                    food = step.food->name;
                for (const RecordChange& change : step.changes)
                    line += change.before ? PutToken(*change.before) : GoneToken(change.key);
            }
            if (!food.empty())
                line = "begin unstore " + food;
            m_journal.Line(line);
            const bool ok = m_editor.Undo();
            if (ok && !food.empty())
                m_stored.erase(food);
            done(!food.empty()
                     ? (ok ? "done unstore " + food : std::string("done unstore none"))
                     : (ok ? std::string("done undo ok") : std::string("done undo none")));
        }
    }

    // The records the last action left, as tokens.
    std::string changesText() const {
        std::string text;
        if (m_book.History().Empty())
            return text;
        for (const RecordChange& change : m_book.History().Last().changes)
            text += change.after ? PutToken(*change.after) : GoneToken(change.key);
        return text;
    }

    // The selected line as a new food, journalled as a store of its fat per 100 g.
    void saveRecipe() {
        const std::string name = CFormat("Recipe%03d", pick(200));
        const std::optional<LogEditor::RecipeSource> line = m_editor.RecipeLine();
        if (!line || m_stored.count(name))
            return;
        const double fat = m_editor.PlanRecipe(*line, name, "").food.fat;
        m_journal.Line(CFormat("begin store %s %.17g", name.c_str(), fat));
        const bool ok = m_editor.SaveAsFood(name, "");
        if (ok)
            m_stored[name] = fat;
        m_journal.Line(ok ? CFormat("done store %s %.17g", name.c_str(), fat)
                          : std::string("done store none"));
    }

    // A new food, or a new fat content of one stored before: "done store <name> <fat>".
    void storeIngredient() {
        const std::string name = CFormat(kTrialFood, pick(200));
        const double fat = pick(1000) / 10.0;
        IngRec food = Food(name.c_str(), 1, 2, fat);
        IngRec stored;
        const bool known = m_stored.count(name) != 0;
        m_journal.Line(CFormat("begin store %s %.1f", name.c_str(), fat));
        const bool ok = known ? m_ingredients->Modify(name, food, stored, m_book.reporter())
                              : m_ingredients->Insert(food, stored, m_book.reporter());
        if (ok)
            m_stored[name] = fat;
        m_journal.Line(ok ? CFormat("done store %s %.1f", name.c_str(), fat)
                          : std::string("done store none"));
    }
    std::set<int64_t> shownKeys() const {
        std::set<int64_t> keys;
        for (int row = 0; row < m_outline.RowCount(); ++row)
            keys.insert(static_cast<TZebaNode*>(m_outline.NodeOfRow(row))->FDateTime);
        return keys;
    }
    // A day or heading the outline showed already is only selected: nothing is written.
    static std::string added(const char* kind, const TZebaNode* line,
                             const std::set<int64_t>& shown) {
        if (!line)
            return CFormat("done %s none", kind);
        if (shown.count(line->FDateTime))
            return CFormat("done %s shown", kind);
        return CFormat("done %s %lld %d 0", kind, static_cast<long long>(line->FDateTime),
                       std::string_view(kind) == "day" ? kLevelDay : kLevelHeading);
    }
    int pick(int n) { return static_cast<int>(m_random() % unsigned(n)); }
    void done(const std::string& line) { m_journal.Line(m_suffix ? line + m_suffix() : line); }

    LogBook& m_book;
    LogEditor m_editor;
    ModelLogOutline& m_outline;
    Journal& m_journal;
    std::mt19937 m_random;
    std::function<std::string()> m_suffix;
    IngredientTable* m_ingredients = nullptr;
    std::map<std::string, double> m_stored;
    const std::vector<IngRec> m_foods = {Food("Test food", 20, 30, 10, 0, "", "CA 120.00,FE 2.00,"),
                                         Food("Oil", 0, 0, 100),
                                         Food("Bread", 9, 48, 1.5, 0, "", "CA 94.00,B1 0.21,"),
                                         Food("Apple", 0.3, 12, 0.1, 0, "", "C 6.00,")};
};

bool OpenIngredients(IngredientTable& table, Reporter& reporter) {
    if (!std::filesystem::exists(IngredientTable::kFileName) &&
        zdb::DbiCreateTable(TheDbSession().database, 0, IngredientTable::kFileName, "PARADOX",
                            kIngredientFieldCount, kIngredientFields, kIngredientKeyFields) != 0)
        return false;
    return table.Open(TheDbSession().database, reporter);
}

int Run(const std::string& folder, unsigned seed) {
    if (!StartEngine(folder))
        return 2;
    ReportRecorder boxes; // answers every box with its default: Ok to deletes
    if (!std::filesystem::exists(kLogName) &&
        zdb::DbiCreateTable(TheDbSession().database, 0, kLogName, "PARADOX", kLogFieldCount,
                            kLogFields, kLogKeyFields) != 0)
        return 2;
    Journal journal(kJournalName);
    ModelLogOutline outline;
    LogBook book(outline, boxes);
    SetUp(book);
    if (!journal.IsOpen() || !book.OpenLog(kLogName))
        return 2;
    if (book.Table().ForEachLogRecord(
            [&](const LogRecord& r) { journal.Line("base " + RecordText(r)); }) != 0)
        return 2;
    IngredientTable ingredients;
    std::map<std::string, double> stored;
    if (!OpenIngredients(ingredients, boxes))
        return 2;
    ingredients.ReadAll(
        [&](const IngRec& food) {
            stored[food.name] = food.fat;
            journal.Line(CFormat("food %s %.17g", food.name, food.fat));
        },
        boxes);
    journal.Line("ready");
    Actor actor(book, outline, journal, seed);
    actor.SetIngredients(&ingredients, std::move(stored));
    // Now and then the day's backup of another day, so that kills fall inside copies and
    // prunings too.
    const std::string logPath = std::filesystem::absolute(kLogName).string();
    const TCalDate firstDay = TCalDate(1, 1, 2020) + static_cast<int>(seed % 3000);
    for (int action = 0; action < 100000; ++action) {
        actor.Step();
        if (action % 4 == 3) {
            journal.Line("begin backup");
            BackUpLog(TheDbSession().database, logPath, firstDay + action / 4);
            journal.Line("done backup");
        }
    }
    return 0;
}

std::string IntegrityOf(const std::string& path);

// Every backup a run made is a whole, sound table, whenever the run was killed.
bool BackupsAreSound() {
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(kBackupFolder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string path = it->path().string();
        if (it->path().filename().string().starts_with('.'))
            continue; // a copy in the making, which the next copy removes
        hDBICur cursor = nullptr;
        const DBIResult opened =
            zdb::DbiOpenTable(TheDbSession().database, path.c_str(), "PARADOX", nullptr,
                              dbiREADONLY, dbiOPENSHARED, 1, 0, &cursor);
        if (cursor)
            zdb::DbiCloseCursor(&cursor);
        const std::string integrity = IntegrityOf(path);
        if (opened != 0 || integrity != "ok") {
            std::printf("FAIL: the backup %s is not sound (open %d, integrity %s)\n", path.c_str(),
                        opened, integrity.c_str());
            return false;
        }
    }
    return true;
}

long long Now() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// One of two copies of the program on one log: acts for `ms` milliseconds, reading the log
// afresh now and then as a user reopening it would; then, once the other copy has finished
// too, reads it once more and writes what it shows to <name>.outline. The journal <name>.txt
// gives each action's times (steady clock, microseconds) and the boxes it showed; the last
// lines count the boxes by text.
int Copy(const std::string& folder, const std::string& name, const std::string& other,
         unsigned seed, int ms) {
    if (!StartEngine(folder))
        return 2;
    ReportRecorder boxes;
    Journal journal(name + ".txt");
    ModelLogOutline outline;
    LogBook book(outline, boxes);
    SetUp(book);
    if (!journal.IsOpen() || !book.OpenLog(kLogName))
        return 2;
    Actor actor(book, outline, journal, seed);
    long long begun = Now();
    std::size_t boxesBefore = 0;
    actor.SetSuffix([&] {
        const std::string suffix =
            CFormat(" | %lld %lld %zu", begun, Now(), boxes.Boxes().size() - boxesBefore);
        return suffix;
    });
    const long long end = Now() + ms * 1000LL;
    for (int action = 0; Now() < end; ++action) {
        if (action % 16 == 15) {
            book.ClearOutline();
            book.LoadLog();
        }
        begun = Now();
        boxesBefore = boxes.Boxes().size();
        actor.Step();
    }
    { std::ofstream(name + ".finished") << "finished\n"; }
    for (int wait = 0; wait < 3000 && !std::filesystem::exists(other + ".finished"); ++wait)
        ::usleep(10000);
    book.ClearOutline();
    book.LoadLog();
    ShowAllLines(outline);
    std::ofstream lines(name + ".outline");
    for (int row = 0; row < outline.RowCount(); ++row)
        lines << book.RowText(*static_cast<TZebaNode*>(outline.NodeOfRow(row))) << "\n";
    std::map<std::string, int> byText;
    for (const auto& box : boxes.Boxes())
        ++byText[box.text.simplified().toStdString()];
    for (const auto& [text, count] : byText)
        journal.Line(CFormat("box %d %s", count, text.c_str()));
    return lines ? 0 : 2;
}

// --- Checking ------------------------------------------------------------------------------

struct Expected {
    int level = 0;
    int grams = 0;
};

std::string IntegrityOf(const std::string& path) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

// Applies the tokens of a journal line ("+key:level:grams", "-key") to what is expected.
void ApplyTokens(std::istream& tokens, std::map<int64_t, Expected>& expected) {
    std::string token;
    while (tokens >> token) {
        if (token.size() < 2)
            continue;
        if (token[0] == '-') {
            expected.erase(std::stoll(token.substr(1)));
            continue;
        }
        long long key = 0;
        Expected e;
        if (std::sscanf(token.c_str(), "+%lld:%d:%d", &key, &e.level, &e.grams) == 3)
            expected[key] = e;
    }
}

// Fills `expected` from the journal; `pending` is the begin line of an action that never
// returned, empty when none.
bool ReadJournal(std::map<int64_t, Expected>& expected, std::map<std::string, double>& foods,
                 std::string& pending, bool& ready) {
    std::ifstream in(kJournalName);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string what, kind;
        words >> what;
        if (what == "base") {
            long long stamp = 0;
            Expected e;
            words >> stamp >> e.level >> e.grams;
            expected[stamp] = e;
        } else if (what == "food") {
            std::string name;
            double fat = 0;
            words >> name >> fat;
            foods[name] = fat;
        } else if (what == "ready") {
            ready = true;
        } else if (what == "begin") {
            pending = line;
        } else if (what == "done") {
            words >> kind;
            if (kind == "store") {
                std::string name;
                double fat = 0;
                if (words >> name >> fat)
                    foods[name] = fat;
            } else if (kind == "unstore") {
                std::string name;
                if (words >> name && name != "none")
                    foods.erase(name);
            } else if (kind == "copy" || kind == "change" || kind == "undo") {
                std::string outcome;
                words >> outcome;
                if (outcome == "ok" && kind == "undo") {
                    std::istringstream tokens(pending.substr(std::string("begin undo").size()));
                    ApplyTokens(tokens, expected);
                } else if (outcome == "ok") {
                    ApplyTokens(words, expected);
                }
            } else if (kind == "delete") {
                std::string outcome;
                words >> outcome;
                if (outcome == "ok") {
                    std::istringstream keys(pending.substr(std::string("begin delete").size()));
                    long long key = 0;
                    while (keys >> key)
                        expected.erase(key);
                }
            } else {
                long long stamp = 0;
                Expected e;
                if (words >> stamp >> e.level >> e.grams)
                    expected[stamp] = e;
            }
            pending.clear();
        }
    }
    return true;
}

int Check(const std::string& folder) {
    if (!StartEngine(folder))
        return 2;
    std::map<int64_t, Expected> expected;
    std::string pending;
    bool ready = false;
    std::map<std::string, double> foods;
    ReadJournal(expected, foods, pending, ready);

    // A machine under load may kill the first run before it made the log: nothing was
    // acknowledged, so there is nothing to lose.
    if (!std::filesystem::exists(kLogName) && expected.empty() && !ready) {
        return 0;
    }
    std::map<int64_t, LogRecord> records;
    {
        ReportRecorder boxes;
        ModelLogOutline outline;
        LogBook book(outline, boxes);
        SetUp(book);
        if (!book.OpenLog(kLogName) || !boxes.Boxes().empty()) {
            std::printf("FAIL: the log does not open: %s\n",
                        boxes.Boxes().empty() ? "" : qPrintable(boxes.Boxes().front().text));
            return 1;
        }
        if (book.Table().ForEachLogRecord([&](const LogRecord& r) { records[r.FDateTime] = r; }) !=
            0) {
            std::printf("FAIL: the log cannot be read\n");
            return 1;
        }
        book.CloseLog();
    }
    std::map<std::string, double> stored;
    {
        ReportRecorder boxes;
        IngredientTable ingredients;
        if (std::filesystem::exists(IngredientTable::kFileName) &&
            (!ingredients.Open(TheDbSession().database, boxes) || !boxes.Boxes().empty())) {
            std::printf("FAIL: the ingredient table does not open\n");
            return 1;
        }
        if (ingredients.IsOpen())
            ingredients.ReadAll([&](const IngRec& food) { stored[food.name] = food.fat; }, boxes);
        if (!boxes.Boxes().empty()) {
            std::printf("FAIL: the ingredient table cannot be read\n");
            return 1;
        }
    }
    for (const char* file : {kLogName, IngredientTable::kFileName}) {
        const std::string integrity =
            std::filesystem::exists(file) ? IntegrityOf(file) : std::string("ok");
        if (integrity != "ok") {
            std::printf("FAIL: integrity check of %s: %s\n", file, integrity.c_str());
            return 1;
        }
    }
    if (ready) {
        // A store in flight has left the food as it was or as it was to be.
        std::string name;
        double fat = 0;
        if (pending.rfind("begin unstore", 0) == 0) {
            std::istringstream(pending.substr(std::string("begin unstore").size())) >> name;
            if (!stored.count(name))
                foods.erase(name);
        } else if (pending.rfind("begin store", 0) == 0) {
            std::istringstream(pending.substr(std::string("begin store").size())) >> name >> fat;
            const auto found = stored.find(name);
            if (found != stored.end() && std::fabs(found->second - fat) < 1e-9)
                foods[name] = fat;
        }
        if (foods != stored) {
            std::printf("FAIL: %zu foods stored, %zu expected (store in flight: '%s')\n",
                        stored.size(), foods.size(), pending.c_str());
            return 1;
        }
    }
    if (const std::string problem = TotalsMismatch(records, TotalsCheck::WithVitae);
        !problem.empty()) {
        std::printf("FAIL: %s\n", problem.c_str());
        return 1;
    }
    if (!ready)
        return 0; // killed before it had read the log: nothing to hold it to
    // Which expected records are missing, which records were not expected, and the first
    // record whose level or grams differ from what was expected (0: none).
    auto compare = [&](const std::map<int64_t, Expected>& want, std::set<int64_t>& missing,
                       std::set<int64_t>& extra) {
        int64_t differing = 0;
        for (const auto& [stamp, e] : want) {
            const auto found = records.find(stamp);
            if (found == records.end())
                missing.insert(stamp);
            else if (differing == 0 &&
                     (found->second.level != e.level ||
                      (IsEntryLevel(int16_t(e.level)) && found->second.grams != e.grams)))
                differing = stamp;
        }
        for (const auto& [stamp, r] : records) {
            if (!want.count(stamp))
                extra.insert(stamp);
        }
        return differing;
    };
    std::set<int64_t> missing, extra;
    const int64_t differing = compare(expected, missing, extra);
    // An undo or a change of grams in flight has left the records as they were or as it was
    // to leave them.
    if ((missing.empty() && extra.empty() && differing == 0) == false &&
        (pending.rfind("begin undo", 0) == 0 || pending.rfind("begin change", 0) == 0)) {
        std::map<int64_t, Expected> after = expected;
        if (pending.rfind("begin undo", 0) == 0) {
            std::istringstream tokens(pending.substr(std::string("begin undo").size()));
            ApplyTokens(tokens, after);
        } else {
            long long key = 0;
            int grams = 0;
            std::istringstream(pending.substr(std::string("begin change").size())) >> key >> grams;
            if (after.count(key))
                after[key].grams = grams;
        }
        std::set<int64_t> missingAfter, extraAfter;
        if (compare(after, missingAfter, extraAfter) == 0 && missingAfter.empty() &&
            extraAfter.empty())
            return 0;
    }
    if (differing != 0) {
        const auto& e = expected.at(differing);
        std::printf("FAIL: record %lld is level %d, %d g; journal says %d, %d g\n",
                    static_cast<long long>(differing), records.at(differing).level,
                    records.at(differing).grams, e.level, e.grams);
        return 1;
    }
    // The action in flight: all of it or nothing.
    bool whole = missing.empty() && extra.empty();
    if (!whole && pending.rfind("begin delete", 0) == 0 && extra.empty()) {
        std::set<int64_t> deleted;
        std::istringstream keys(pending.substr(std::string("begin delete").size()));
        long long key = 0;
        while (keys >> key)
            deleted.insert(key);
        whole = missing == deleted;
    } else if (!whole && missing.empty() && extra.size() == 1) {
        const int level = records.at(*extra.begin()).level;
        whole = (pending == "begin day" && level == kLevelDay) ||
                (pending == "begin heading" && level == kLevelHeading) ||
                (pending == "begin food" && IsEntryLevel(int16_t(level)));
    }
    if (!whole && pending == "begin copy" && missing.empty()) {
        // A copy lands in one day; its totals were checked with the rest.
        whole = true;
        for (const int64_t stamp : extra)
            whole = whole && TimestampDate(stamp) == TimestampDate(*extra.begin());
    }
    if (!whole) {
        std::printf("FAIL: %zu records missing, %zu unexpected; action in flight: '%s'\n",
                    missing.size(), extra.size(), pending.c_str());
        return 1;
    }
    return BackupsAreSound() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::string mode = argc > 2 ? argv[1] : "";
    if (mode == "run" && argc == 4)
        return Run(argv[2], static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)));
    if (mode == "copy" && argc == 7)
        return Copy(argv[2], argv[3], argv[4],
                    static_cast<unsigned>(std::strtoul(argv[5], nullptr, 10)), std::atoi(argv[6]));
    if (mode == "check" && argc == 3)
        return Check(argv[2]);
    std::fprintf(stderr, "usage: crash_trial run <folder> <seed> | check <folder> | copy <folder> "
                         "<name> <other> <seed> <ms>\n");
    return 2;
}
