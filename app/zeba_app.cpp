#include "app/zeba_app.h"

#include "app/zeba_main_wndw.h"

#include <QFrame>
#include <QSplitter>

namespace {

// Stands in a pane until the log outline and the ingredient grid take their places.
QWidget* emptyPane() {
    auto* pane = new QFrame;
    pane->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    pane->setBackgroundRole(QPalette::Base);
    pane->setAutoFillBackground(true);
    return pane;
}

} // namespace

ZebaApp::ZebaApp() : TApplication(QStringLiteral("Zeba")) {}

ZebaApp::~ZebaApp() = default;

void ZebaApp::InitMainWindow() {
    QWidget* ingredients = emptyPane();
    QWidget* log = emptyPane();

    // Pane 1 the log, pane 2 the ingredients, side by side, split in half.
    auto* split = new QSplitter(Qt::Horizontal);
    split->addWidget(log);
    split->addWidget(ingredients);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);

    SetMainWindow(new ZebaMainWndw(Name(), split));
}
