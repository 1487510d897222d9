// The main window's work on the log's editing commands: Save as Food, Copy to Date, Change
// Quantity and Undo, and the food list the log's editor stores recipes through.
#include "app/copy_date_dlg.h"
#include "controls/calendar/t_calendar_edit.h"
#include "app/zeba_main_wndw.h"
#include "ingredients/core/code_list_files.h"
#include "ingredients/zeba_browse_win.h"
#include "log/core/log_keys.h"
#include "log/f_recipe_dlg.h"
#include "log/log_dates.h"
#include "log/zeba_outliner.h"
#include "platform/file_names.h"
#include "platform/modal_dialog.h"
#include "platform/short_date_pattern.h"
#include "resources/zeba_ids.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

namespace id = zeba::id;

// ConnectPanes calls this last. It needs both panes and leaves the editor without a food store if
// either is missing.
void ZebaMainWndw::ConnectEditor() {
    ZebaOutliner* log = Outliner();
    ZebaBrowseWin* foods = BrowseWin();
    if (!log || !foods)
        return;
    LogEditor::FoodStore store;
    // The store holds a pointer into the browse window, and the three functions capture that
    // window too, so it has to outlive every use the editor makes of them.
    store.table = &foods->Store();
    // RowOfFood gives a negative row for a name that is not in the list.
    store.exists = [foods](const std::string& name) { return foods->RowOfFood(name) >= 0; };
    store.added = [foods](const IngRec& stored) { foods->ShowAddedFood(stored); };
    store.removed = [foods](const std::string& name) { foods->HideRemovedFood(name); };
    log->Editor().SetFoodStore(std::move(store));
    // The first popup shows which of the four the selection allows. Their shortcuts stay
    // on, since a selection made by the log itself is not signalled: what they cannot do then,
    // they say.
    const QList<QAction*> popups = menuBar()->actions();
    if (QMenu* first = popups.isEmpty() ? nullptr : popups.front()->menu()) {
        connect(first, &QMenu::aboutToShow, this, [this] { UpdateEditCommands(); });
        // A disabled action ignores its shortcut, so all four are switched on again as soon as the
        // menu closes.
        connect(first, &QMenu::aboutToHide, this, [this] {
            for (const int command :
                 {id::CM_SAVE_AS_FOOD, id::CM_COPY_TO_DATE, id::CM_CHANGE_QUANTITY, id::CM_UNDO})
                if (QAction* action = Action(command))
                    action->setEnabled(true);
        });
    }
}

void ZebaMainWndw::UpdateEditCommands() {
    // Only what the commands would refuse at once; the rest they say themselves.
    ZebaOutliner* log = Outliner();
    // A missing log and a missing selection both end as a null line, which disables the first
    // three commands; Undo asks the editor instead.
    const TZebaNode* line = log ? log->SelectedZebaNode() : nullptr;
    if (QAction* save = Action(id::CM_SAVE_AS_FOOD))
        save->setEnabled(line != nullptr);
    // Copying is for a line with others under it, a quantity for a line with none, so at most one
    // of the two is enabled.
    if (QAction* copy = Action(id::CM_COPY_TO_DATE))
        copy->setEnabled(line && line->HasChildren());
    if (QAction* change = Action(id::CM_CHANGE_QUANTITY))
        change->setEnabled(line && !line->HasChildren());
    if (QAction* undo = Action(id::CM_UNDO))
        undo->setEnabled(log && log->Editor().CanUndo());
}

// Called after a copy or an undo, since a selection that the log makes itself is not signalled and
// the date edit would keep the old day.
void ZebaMainWndw::ShowSelectedDate() {
    ZebaOutliner* log = Outliner();
    if (const TZebaNode* line = log ? log->SelectedZebaNode() : nullptr)
        ShowDate(DateOfStamp(line->FDateTime, m_reporter));
}

void ZebaMainWndw::CmSaveAsFood() {
    ZebaOutliner* log = Outliner();
    if (!log)
        return;
    LogEditor& editor = log->Editor();
    // The line is fetched before the dialog opens, so the user is not asked for a name when there
    // is nothing to save.
    const std::optional<LogEditor::RecipeSource> line = editor.RecipeLine();
    if (!line)
        return;
    FRecipeDlg dialog(this, editor, *line,
                      ReadCategoryCodesFile(ResolveFileName(std::string(kCategoryListFile))));
    if (ExecDialog(dialog) != QDialog::Accepted)
        return;
    if (editor.SaveAsFood(dialog.Name(), dialog.Category()))
        statusBar()->showMessage(
            QStringLiteral("Saved \"%1\" as a food").arg(QString::fromStdString(dialog.Name())));
}

void ZebaMainWndw::CmCopyToDate() {
    ZebaOutliner* log = Outliner();
    if (!log || !log->Editor().CanCopy())
        return;
    // Used below without a test for null, which relies on CanCopy being true only while a line is
    // selected.
    const TZebaNode* line = log->SelectedZebaNode();
    const TCalDate own = DateOfStamp(line->FDateTime, m_reporter);
    const QString date = QString::fromStdString(DateTextOfStamp(line->FDateTime, m_reporter));
    QString what = QStringLiteral("the day of %1").arg(date);
    // A line right under the root is a whole day and keeps the text above. For a deeper one, the
    // hour of its stamp is looked up in kHeadingHours, and the heading name at the same index
    // replaces it; an hour that matches none also leaves the day text.
    if (line->parent != &log->Root()) {
        const int hour = StampHour(line->FDateTime);
        for (int kind = 0; kind < kHeadingKinds; ++kind) {
            if (kHeadingHours.at(std::size_t(kind)) == hour)
                what = QStringLiteral("%1 of %2")
                           .arg(QString::fromUtf8(kHeadingNames.at(std::size_t(kind)).data(),
                                                  int(kHeadingNames.at(std::size_t(kind)).size())),
                                date);
        }
    }
    // The date edit shows the selected line's own day; a copy goes elsewhere, the next day
    // being the likeliest.
    TCalDate initial = m_dateEdit->Date();
    // With the line on day 5, a date edit that shows day 5 or no valid date offers day 6, while
    // one that shows day 9 offers day 9.
    if (!initial.IsValid() || initial == own)
        initial = own + 1;
    CopyDateDlg dialog(this, what, initial);
    if (ExecDialog(dialog) != QDialog::Accepted)
        return;
    // The message and the new date follow only a copy that went through.
    if (log->Editor().CopyToDate(dialog.Date())) {
        ShowSelectedDate();
        statusBar()->showMessage(
            QStringLiteral("Copied %1 to %2")
                .arg(what, QString::fromStdString(DateToText(dialog.Date(), ShortDatePattern()))));
    }
}

void ZebaMainWndw::CmChangeQuantity() {
    ZebaOutliner* log = Outliner();
    if (!log)
        return;
    ZebaBrowseWin* foods = BrowseWin();
    // The log asks for a food by name through this function, so it needs no knowledge of the
    // browse window. Without that window the answer is an empty record.
    log->ChangeQuantity([foods](const std::string& name) {
        return foods ? foods->IngRecFromRow(foods->RowOfFood(name)) : IngRec{};
    });
}

void ZebaMainWndw::CmUndo() {
    ZebaOutliner* log = Outliner();
    if (!log)
        return;
    // Read before Undo runs, because afterwards the editor no longer stands at the step that the
    // message names.
    const QString name = QString::fromStdString(log->Editor().UndoName());
    if (log->Editor().Undo()) {
        ShowSelectedDate();
        statusBar()->showMessage(QStringLiteral("Undone: %1").arg(name));
    }
}
