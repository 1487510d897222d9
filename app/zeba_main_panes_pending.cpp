// Interim: the log window is not in the tree yet. Replaced when it lands.
#include "app/zeba_main_wndw.h"
#include "app/zeba_panes.h"
#include "ingredients/zeba_browse_win.h"

#include <QFrame>

// The null result is what the log commands test for, so they return or warn instead of reaching
// for a log.
ZebaOutliner* ZebaMainWndw::Outliner() const {
    return nullptr;
}
void ZebaMainWndw::SetUp() {
    if (ZebaBrowseWin* foods = BrowseWin())
        foods->LoadIngredients();
}
void ZebaMainWndw::ConnectPanes() {
    if (ZebaBrowseWin* foods = BrowseWin())
        connect(foods, &ZebaBrowseWin::sortOrderLost, this, [this] { m_sortStale = true; });
}
void ZebaMainWndw::CloseTables() {
    if (ZebaBrowseWin* foods = BrowseWin())
        foods->CloseIngredients();
}
void ZebaMainWndw::AddDayToLog(TCalDate) {}
void ZebaMainWndw::CmOpenNewLog() {}
void ZebaMainWndw::CmAddEntry() {}

ZebaPanes MakeZebaPanes() {
    auto* ingredients = new ZebaBrowseWin(nullptr);
    // A plain sunken frame fills the log's place in the pair; like the browse window, it is made
    // without a parent.
    auto* frame = new QFrame;
    frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    return {frame, ingredients};
}
