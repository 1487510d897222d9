#pragma once

#include "base/cal_date.h"
#include "controls/outline/t_out_tree.h"
#include "ingredients/core/ing_rec.h"
#include "log/log_book.h"
#include "log/log_editor.h"
#include "log/log_file_watch.h"
#include "platform/message_box.h"

#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>

// What the log window asks of the main window: show the open log's full file name in the
// caption (empty: no log open), put the selected line's date into the date edit, and say
// something in the status bar.
struct LogServices {
    std::function<void(const std::string& fullName)> setCaption;
    std::function<void(TCalDate)> showDate;
    // A word for the status bar.
    std::function<void(const std::string&)> showStatus;
};

// Draws a log line as any outline row, with its text made when it is first drawn.
class TZebaView : public TNodeView {
public:
    void SetBook(LogBook* book) { m_book = book; }
    QString RowText(const TNode& node) const override;

private:
    LogBook* m_book = nullptr;
};

// The log outline window: the open log as days, meal headings and food entries. The log and
// its actions are the LogBook's; this window adds the rows' view, the keys, the new-entry
// dialog, the drop query and the splash.
class ZebaOutliner : public TOutTree {
    Q_OBJECT
public:
    explicit ZebaOutliner(QWidget* parent = nullptr);
    ~ZebaOutliner() override;

    void SetServices(LogServices services);

    bool OpenLog(const std::string& name);
    bool CreateLog(const std::string& name);
    void CloseLog();
    // The day of the date edit: added, or selected when it is there.
    void AddDay(TCalDate date);
    // Command 118: the food selected in the grid (an empty IngRec when none is) or a heading,
    // as chosen in the new-entry dialog, under the selected day or heading.
    void AddEntry(const IngRec& ingredient);
    bool IsLogOpen() const { return m_book.IsLogOpen(); }
    // Reads the open log again, keeping the selection and the expanded lines, and says so.
    bool ReloadLog();
    std::string LogFileName() const { return m_book.LogFileName(); }

    LogBook& Book() { return m_book; }
    // Recipes, copies, changes of quantity and undo.
    LogEditor& Editor() { return m_editor; }
    // The Change Quantity dialog for the selected entry, its portions those of the food that
    // foodNamed gives for the entry's name (an empty record when there is none).
    void ChangeQuantity(const std::function<IngRec(const std::string& name)>& foodNamed);
    int RowOfTimestamp(int64_t stamp) const { return m_book.RowOfTimestamp(stamp); }
    TZebaNode* SelectedZebaNode() const { return m_book.SelectedZebaNode(); }
    TZebaView* View() const { return m_view; }
    // The splash while it is shown.
    QDialog* Splash() const { return m_splash; }
    // Selects the line of a key as a click on it does; false when no row shows that key.
    bool SelectTimestamp(int64_t stamp);

signals:
    // After every committed change of the log, and when a log was opened or closed.
    void logChanged();

protected:
    void SetupWindow() override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // A leaf: its quantity changed; a folder expands or collapses.
    void DoubleClick() override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Dragging a heading or entry with Ctrl held onto another day's line copies it there.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    class Tree;
    // Another process committed to the open log: it is read again once no action or dialog
    // is in the way.
    void otherCopyCommitted();
    bool reread(const std::string& why);
    void logOpened(const std::string& name);
    void tellStatus(const std::string& text);

    TZebaView* m_view = nullptr;
    std::unique_ptr<Tree> m_tree;
    MessageBoxReporter m_reporter{this};
    LogBook m_book;
    LogEditor m_editor{m_book};
    LogServices m_services;
    // The line a Ctrl-drag started on (0: none), where, and whether it is under way.
    int64_t m_dragKey = 0;
    QPoint m_dragStart;
    bool m_dragging = false;
    QPointer<QDialog> m_splash;
    LogFileWatch m_watch{[this] { otherCopyCommitted(); }};
};
