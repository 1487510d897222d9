// Interim: the log and ingredient windows are not in the tree yet. Replaced when they land.
#include "app/zeba_main_wndw.h"

ZebaOutliner* ZebaMainWndw::Outliner() const {
    return nullptr;
}
ZebaBrowseWin* ZebaMainWndw::BrowseWin() const {
    return nullptr;
}
void ZebaMainWndw::SetUp() {}
void ZebaMainWndw::ConnectPanes() {}
void ZebaMainWndw::CloseTables() {}
void ZebaMainWndw::AddDayToLog(TCalDate) {}
void ZebaMainWndw::CmOpenNewLog() {}
void ZebaMainWndw::CmAddEntry() {}
void ZebaMainWndw::CmInsertIngredient() {}
void ZebaMainWndw::CmVitaeCodes() {}
void ZebaMainWndw::CmCatCodes() {}
void ZebaMainWndw::CmSortFoods() {}
void ZebaMainWndw::CmFindIngredient() {}
void ZebaMainWndw::CmFindFirst() {}
void ZebaMainWndw::CmFindNext() {}

#include "app/zeba_panes.h"

#include <QFrame>
ZebaPanes MakeZebaPanes() {
    auto pane = [] {
        auto* frame = new QFrame;
        frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        return frame;
    };
    QWidget* ingredients = pane();
    return {pane(), ingredients};
}
