#pragma once

#include "base/cal_date.h"
#include "base/reporter.h"
#include "ingredients/core/ing_rec.h"
#include "log/core/log_record.h"
#include "log/core/vitae_sums.h"
#include "log/log_outline.h"
#include "log/log_table.h"
#include "log/log_undo.h"

class Transaction;

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The open log and the user's actions on it, without any window: the log table, the outline
// it is read into, adding days, headings and food entries and deleting lines. Each action is
// one function and one engine transaction, so it is written whole or not at all; the outline
// changes only after the table did. Messages go to the reporter: those of an action once it
// has ended, so no box waits for the user while the log is held for writing. While an action
// is in flight (its boxes included) another one started by an event of those boxes does
// nothing.
class LogBook {
public:
    LogBook(LogOutline& outline, Reporter& reporter);
    ~LogBook();
    LogBook(const LogBook&) = delete;
    LogBook& operator=(const LogBook&) = delete;

    // Told the full file name after a log was opened or created; the empty text when no log
    // is open any more.
    void SetCaptionService(std::function<void(const std::string& fullName)> setCaption);
    // The energy target days are compared with; the RDA profile's target by default.
    void SetTargetKcal(std::function<int16_t()> targetKcal);
    // Where a total that lost vitae codes is told after the first such box of the run (the
    // status bar); without it every one is a box.
    void SetStatusService(std::function<void(const std::string&)> showStatus);
    // The database tables are opened in; the session's by default.
    void SetDatabase(hDBIDb database);
    Reporter& reporter() const { return *m_reporter; }
    // Whether an action is in flight.
    bool Busy() const { return m_action != nullptr; }

    bool OpenLog(const std::string& name);
    bool CreateLog(const std::string& name);
    void CloseLog();
    bool IsLogOpen() const { return m_table.IsOpen(); }
    std::string LogFileName() const { return m_table.FullName(); }
    LogTable& Table() { return m_table; }

    // Reads the open log's days into the outline and selects row 0. A day's headings and
    // entries are read when it is first shown or an action needs them (ReadLines), and row
    // texts are made when first wanted (RowText). Lines whose day has no record are shown under
    // a day made for their date from their key; that day's record is written once something
    // under it changes.
    void LoadLog();
    // Reads the headings and entries of a day shown unread; nothing for any other line. False
    // when a read failed (told).
    bool ReadLines(TNode& day);
    // The same for the days of the date of a key.
    bool ReadLinesOf(int64_t stamp);
    // The row text of a line, made the first time it is wanted (a day's from its record).
    std::string RowText(const TZebaNode& line);
    // Reads the open log again (another copy of the program changed it), keeping the selected
    // line, or the nearest line above it that is still there, and the expanded lines. False
    // while an action is in flight or no log is open.
    bool ReloadLog();
    // Whether the day of this key is one the outline made for lines without a day record.
    bool IsUnsavedDay(int64_t stamp) const { return m_unsavedDays.contains(stamp); }
    // Every day of the log gets the RDA text of its energy against the target now, in one
    // transaction, and the rows show them.
    bool RecomputeRdaTexts();
    void ClearOutline();
    int RowOfTimestamp(int64_t stamp) const;
    TZebaNode* SelectedZebaNode() const;

    // Adds the day (or selects it when it is there); nothing without an open log.
    void AddDay(TCalDate date);
    // Whether an entry can be added under the selection; says why not. Expands a collapsed
    // selected folder.
    bool CanAddEntry();
    // A heading of kind 0 (Breakfast) to 4 (Snack) on the selected line's day.
    bool AddHeading(int headingIndex);
    // grams of the ingredient under the selected day or heading (the parent of a selected
    // entry).
    bool AddFood(const IngRec& ingredient, long grams);
    // The selected line and everything under it, once the user confirms.
    bool DeleteSelected();

    // The actions of this run that can be taken back (LogEditor's Undo).
    LogHistory& History() { return m_history; }
    LogOutline& Outline() { return m_outline; }

    class Action;
    // An action of another class (LogEditor's) taken as one of the book's own: its messages
    // wait until it ends, it is the only one in flight, and what it commits can be undone.
    class ActionScope {
    public:
        ActionScope(LogBook& book, const char* name);
        ~ActionScope();
        ActionScope(const ActionScope&) = delete;
        ActionScope& operator=(const ActionScope&) = delete;
        bool Started() const;
        void NotUndoable();

    private:
        std::unique_ptr<Action> m_action;
    };

private:
    friend class LogEditor;
    class LineReader;
    // Shows a line just put under a shown parent, with the parent expanded, and selects the
    // line of `select`.
    void showAdded(TZebaNode& line, int64_t select);
    // The first row whose key is not below `stamp`, for rows in key order.
    int firstRowFrom(int64_t stamp) const;
    struct TextChange {
        TZebaNode* node;
        std::string text;
    };
    bool carryUp(TNode* first, const LogRecord& values, VitaeMode mode,
                 std::vector<TextChange>& changes, std::vector<std::string>& notes);
    bool deleteSubtree(const TZebaNode& node);
    // Writes the record of a day the outline made, with the totals of its lines in the table.
    bool makeDay(int64_t stamp);
    // The same for the day of a line; to be called before anything under it is written.
    bool makeDayOf(const TNode& line);
    bool sumDayFromTable(LogRecord& day);
    // Commits and keeps the days made meanwhile.
    bool commit(Transaction& transaction);
    // What became of the line or one above it in another copy of the program, in the user's
    // words; empty when they are all as the outline shows them.
    std::string changedElsewhere(const TZebaNode& line);
    // Reads the log again and says why.
    void readAgain(const std::string& what);
    void reload();
    bool deleteUnshown(const LogRecord& own);
    void restore(const std::string& previous);
    std::string fullNameOf(const std::string& name);
    std::string lineName(const TNode& node, const LogRecord& record) const;
    void tell(const std::string& text, const std::string& caption) const;
    void tellVitaeNotes(const std::vector<std::string>& notes);
    void applyAndSelect(const std::vector<TextChange>& changes, int64_t select);
    int16_t target() const;
    hDBIDb database() const;

    LogOutline& m_outline;
    LogTable m_table;
    std::function<void(const std::string&)> m_setCaption;
    std::function<int16_t()> m_targetKcal;
    hDBIDb m_database = nullptr;
    bool m_ownDatabase = false;
    // The user's reporter, and the one messages go to now: an action's deferring reporter
    // while it is in flight.
    Reporter& m_user;
    Reporter* m_reporter;
    Action* m_action = nullptr;
    // Days shown without a record of their own, by key, with the totals of their lines; and
    // those of them the action in flight has written.
    std::map<int64_t, LogRecord> m_unsavedDays;
    std::vector<int64_t> m_madeDays;
    // What loading found has been told for the open log.
    bool m_toldLoad = false;
    // The dates whose lines have been read since the log was opened: out-of-sequence records
    // are told at the first reading only.
    std::set<int32_t> m_readDates;
    LogHistory m_history;
    std::function<void(const std::string&)> m_showStatus;
    bool m_vitaeFullTold = false;
};
