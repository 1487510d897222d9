// Two copies of the program's log code on one log, each adding and deleting days, headings and
// entries for a few seconds and reading the log afresh now and then; afterwards both must
// show the same log, its totals must be the sums of its entries, nothing either copy was told
// was done may be missing or changed, and every action that failed must have said why.

#include "log/core/log_keys.h"
#include "tests/support/log_fixture.h"
#include "tests/support/report_recorder.h"

#include <QProcess>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace {

struct Put {
    int64_t stamp = 0;
    int level = 0;
    int grams = 0;
};

struct Action {
    std::string kind;          // day, heading, food, delete, copy, change, undo, unstore
    bool done = false;         // returned success
    std::vector<Put> puts;     // the lines it added or changed, as it left them
    std::vector<int64_t> keys; // the lines a delete meant to remove
    std::vector<int64_t> gone; // the lines an undo took away
    long long begun = 0, ended = 0;
    int boxes = 0;
};

// "+key:level:grams" and "-key" tokens of the editing actions' journal lines.
void ReadTokens(std::istream& in, Action& action) {
    std::string token;
    while (in >> token) {
        if (token.size() > 1 && token[0] == '-') {
            action.gone.push_back(std::stoll(token.substr(1)));
            continue;
        }
        Put put;
        long long stamp = 0;
        if (std::sscanf(token.c_str(), "+%lld:%d:%d", &stamp, &put.level, &put.grams) == 3) {
            put.stamp = stamp;
            action.puts.push_back(put);
        }
    }
}

struct CopyJournal {
    std::vector<Action> actions;
    std::map<std::string, int> boxes; // by text
};

CopyJournal ReadJournal(const std::string& path) {
    CopyJournal journal;
    std::ifstream in(path);
    std::string line;
    std::vector<int64_t> deleting;
    std::string begun;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string what;
        words >> what;
        if (what == "begin") {
            begun = line;
            std::string kind;
            words >> kind;
            deleting.clear();
            long long key = 0;
            while (words >> key)
                deleting.push_back(key);
        } else if (what == "done") {
            Action a;
            std::string outcome;
            words >> a.kind >> outcome;
            if (outcome == "shown")
                continue; // a line the outline showed already was selected, not added
            a.done = outcome != "none";
            const std::size_t bar = line.find('|');
            if (a.kind == "delete") {
                a.keys = deleting;
            } else if (a.kind == "undo") {
                if (a.done) {
                    std::istringstream tokens(begun.substr(std::string("begin undo").size()));
                    ReadTokens(tokens, a);
                }
            } else if (a.kind == "copy" || a.kind == "change") {
                std::istringstream tokens(line.substr(0, bar));
                std::string skip;
                tokens >> skip >> skip >> skip;
                ReadTokens(tokens, a);
            } else if (a.kind != "unstore" && a.kind != "store" && a.done) {
                Put put;
                put.stamp = std::stoll(outcome);
                words >> put.level >> put.grams;
                a.puts.push_back(put);
            }
            std::istringstream(line.substr(bar + 1)) >> a.begun >> a.ended >> a.boxes;
            journal.actions.push_back(a);
        } else if (what == "box") {
            int count = 0;
            words >> count;
            std::string text;
            std::getline(words, text);
            journal.boxes[text.substr(1)] += count;
        }
    }
    return journal;
}

bool IsHeadingStamp(int64_t stamp) {
    const int32_t ms = TimestampMsOfDay(stamp);
    if (ms % kMsPerHour != 0)
        return false;
    for (const int hour : kHeadingHours)
        if (ms / kMsPerHour == hour)
            return true;
    return false;
}

// Whether a delete of the line with key `deleted` takes the line with key `stamp` with it.
bool Covers(int64_t deleted, int64_t stamp) {
    if (deleted == stamp)
        return true;
    if (TimestampMsOfDay(deleted) == 0) // a day
        return TimestampDate(deleted) == TimestampDate(stamp);
    return IsHeadingStamp(deleted) && stamp > deleted && stamp < EntrySlotEnd(deleted);
}

std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(TwoCopiesTest, BothShowTheSameLogWithNothingLostAndEveryFailureSaid) {
    LogEngineFixture engine;
    if (!engine.Start())
        GTEST_SKIP() << "the engine library has not been built";
    const QString folder = engine.dir.path();
    QProcess a, b;
    a.setProcessChannelMode(QProcess::ForwardedChannels);
    b.setProcessChannelMode(QProcess::ForwardedChannels);
    a.start(CRASH_TRIAL, {"copy", folder, "A", "B", "11", "2500"});
    b.start(CRASH_TRIAL, {"copy", folder, "B", "A", "22", "2500"});
    // Either copy waiting for the other for good is a failure, not a hang of the suite.
    const bool aEnded = a.waitForFinished(30000);
    const bool bEnded = b.waitForFinished(30000);
    if (!aEnded)
        a.kill();
    if (!bEnded)
        b.kill();
    ASSERT_TRUE(aEnded && bEnded) << "a copy hung";
    ASSERT_EQ(a.exitCode(), 0);
    ASSERT_EQ(b.exitCode(), 0);

    // The same log in both, and in a third reading.
    const std::vector<std::string> shownByA = Lines(engine.Path("A.outline"));
    EXPECT_EQ(shownByA, Lines(engine.Path("B.outline")));
    {
        ReportRecorder boxes;
        ModelLogOutline outline;
        LogBook book(outline, boxes);
        book.SetDatabase(engine.session.database);
        book.SetTargetKcal([] { return int16_t{2511}; });
        ASSERT_TRUE(book.OpenLog("FEATEN.DB"));
        EXPECT_EQ(boxes.Texts(), std::vector<QString>{});
        ShowAllLines(outline);
        std::vector<std::string> lines;
        lines.reserve(std::size_t(outline.RowCount()));
        for (int row = 0; row < outline.RowCount(); ++row)
            lines.push_back(book.RowText(*static_cast<TZebaNode*>(outline.NodeOfRow(row))));
        EXPECT_EQ(lines, shownByA);
        book.CloseLog();
    }
    const std::map<int64_t, LogRecord> records = engine.Records();
    EXPECT_EQ(TotalsMismatch(records), "");

    const CopyJournal journals[] = {ReadJournal(engine.Path("A.txt")),
                                    ReadJournal(engine.Path("B.txt"))};
    std::vector<const Action*> all;
    for (const CopyJournal& journal : journals) {
        for (const Action& action : journal.actions)
            all.push_back(&action);
    }
    int added = 0, deleted = 0, failed = 0, edited = 0;
    // Whether a line with key `stamp` that `action` left was taken away by a later action.
    auto takenLater = [&](const Action* action, int64_t stamp) {
        for (const Action* other : all) {
            if (!other->done || other->ended <= action->begun || other == action)
                continue;
            for (const int64_t key : other->keys)
                if (Covers(key, stamp))
                    return true;
            for (const int64_t key : other->gone)
                if (key == stamp)
                    return true;
        }
        return false;
    };
    for (const Action* action : all) {
        if (!action->done) {
            ++failed;
            // A failed delete had its question box; anything else that failed said why. An
            // existing day is selected rather than added, which is no failure.
            const int needed = action->kind == "delete" ? 2 : action->kind == "day" ? 0 : 1;
            EXPECT_GE(action->boxes, needed) << action->kind << " failed silently";
            continue;
        }
        if (action->kind == "delete") {
            ++deleted;
            continue;
        }
        if (action->kind == "day" || action->kind == "heading" || action->kind == "food")
            ++added;
        else
            ++edited;
        for (const Put& put : action->puts) {
            const auto found = records.find(put.stamp);
            if (found != records.end()) {
                // An entry keeps what was last entered under its key: nothing wrote over it.
                const Action* last = action;
                for (const Action* other : all) {
                    if (!other->done || other->ended <= last->ended)
                        continue;
                    for (const Put& later : other->puts)
                        if (later.stamp == put.stamp)
                            last = other;
                }
                if (last == action && IsEntryLevel(int16_t(put.level))) {
                    EXPECT_EQ(found->second.grams, put.grams) << action->kind << " " << put.stamp;
                }
                continue;
            }
            // Gone only when a delete or undo that was done after it began took it.
            EXPECT_TRUE(takenLater(action, put.stamp))
                << action->kind << " " << put.stamp << " was lost";
        }
    }
    // A line a delete or undo removed is back only when a later action put it back.
    for (const Action* del : all) {
        if (!del->done)
            continue;
        std::vector<int64_t> removed = del->keys;
        removed.insert(removed.end(), del->gone.begin(), del->gone.end());
        for (const int64_t key : removed) {
            if (!records.count(key))
                continue;
            bool putBack = false;
            for (const Action* other : all) {
                if (!other->done || other->ended <= del->begun || other == del)
                    continue;
                for (const Put& put : other->puts)
                    putBack = putBack || put.stamp == key;
            }
            EXPECT_TRUE(putBack) << key << " was removed but is still there";
        }
    }
    std::string boxes;
    for (const CopyJournal& journal : journals) {
        for (const auto& [text, count] : journal.boxes) {
            boxes += "\n  " + std::to_string(count) + " x " + text;
            // Not even for a while does the log hold a line whose day is gone.
            EXPECT_EQ(text.find("belong to no day"), std::string::npos) << text;
        }
    }
    std::printf("two copies: %zu actions (%d added, %d deleted, %d copied, changed or undone, %d "
                "failed); boxes:%s\n",
                all.size(), added, deleted, edited, failed, boxes.c_str());
    EXPECT_GT(added, 20);
    EXPECT_GT(deleted, 5);
}

} // namespace
