// The main window's commands on the ingredient pane and the dialogs of the food database.
#include "app/core/sort_texts.h"
#include "app/zeba_main_wndw.h"
#include "ingredients/code_list_dialogs.h"
#include "ingredients/core/ingredient_sort.h"
#include "ingredients/find_dialog.h"
#include "ingredients/fsrt_dlg.h"
#include "ingredients/zeba_browse_win.h"
#include "platform/message_box.h"
#include "platform/modal_dialog.h"

#include <QCoreApplication>
#include <QStatusBar>

ZebaBrowseWin* ZebaMainWndw::BrowseWin() const {
    // Gives null when the second pane is some other widget, so callers test the result.
    return qobject_cast<ZebaBrowseWin*>(Pane(2));
}

void ZebaMainWndw::CmInsertIngredient() {
    if (ZebaBrowseWin* foods = BrowseWin())
        foods->InsertIngredient();
}

void ZebaMainWndw::CmVitaeCodes() {
    VitDlg dialog(this);
    ExecDialog(dialog);
    // Runs however the dialog was closed, so the Nutrients pane rereads its code lists even after
    // a cancel.
    ListsChanged();
}

void ZebaMainWndw::CmCatCodes() {
    CatDlg dialog(this);
    ExecDialog(dialog);
}

void ZebaMainWndw::CmSortFoods() {
    FSrtDlg dialog(this);
    dialog.SetSortKey(m_sortKey);
    if (ExecDialog(dialog) != QDialog::Accepted)
        return;
    const int key = dialog.SortKey();
    // No button checked gives a key that names no order: there is nothing to sort by.
    if (key < 0 || key >= kSortKeyCount)
        return;
    // The same order is sorted again only after sortOrderLost has set m_sortStale; otherwise a
    // message is enough.
    if (key == m_sortKey && !m_sortStale) {
        statusBar()->showMessage(QString::fromStdString(AlreadySortedText(key)));
        return;
    }
    setCursor(Qt::WaitCursor);
    m_sortKey = key;
    // Cleared before the sort, so that a sortOrderLost signalled while it runs still marks the
    // order as stale.
    m_sortStale = false;
    statusBar()->showMessage(QString::fromStdString(SortingText(key)));
    // The text is painted before the sort holds the window up.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (ZebaBrowseWin* foods = BrowseWin())
        foods->SortIngredients(key);
    statusBar()->showMessage(QString::fromStdString(SortedText(key)));
    setCursor(Qt::ArrowCursor);
}

void ZebaMainWndw::CmFindIngredient() {
    // One dialog is kept in m_findDialog and brought forward on later calls. It reports through
    // its command signal, which goes into Command() like the window's other commands.
    if (!m_findDialog) {
        auto* dialog = new FindDialog(this, m_findText);
        connect(dialog, &FindDialog::command, this, [this](int command) { Command(command); });
        m_findDialog = dialog;
    }
    if (auto* dialog = qobject_cast<FindDialog*>(m_findDialog.data()))
        dialog->Bring();
}

void ZebaMainWndw::CmFindFirst() {
    // An empty text is passed over in silence here, whereas CmFindNext tells the user to enter one
    // first.
    if (m_findText.empty())
        return;
    if (ZebaBrowseWin* foods = BrowseWin()) {
        foods->FindIngredient(m_findText);
        // The focus moves to the grid, so the keyboard works on the foods after a search.
        foods->setFocus();
    }
}

void ZebaMainWndw::CmFindNext() {
    if (m_findText.empty()) {
        MessageBoxRequest box;
        box.owner = this;
        box.text = QStringLiteral("Use the Find Button to enter a string First!");
        box.caption = QStringLiteral("Find Next");
        box.systemModal = true;
        ShowMessageBox(box);
        return;
    }
    if (ZebaBrowseWin* foods = BrowseWin()) {
        foods->FindNextIngredient(m_findText);
        foods->setFocus();
    }
}
