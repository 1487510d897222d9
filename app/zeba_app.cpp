#include "app/zeba_app.h"

#include "app/t_split_window.h"
#include "app/zeba_main_wndw.h"
#include "app/zeba_panes.h"

ZebaApp::ZebaApp(ShellPaths paths)
    : TApplication(QStringLiteral("Zeba")), m_paths(std::move(paths)) {}

ZebaApp::~ZebaApp() = default;

void ZebaApp::InitMainWindow() {
    // Pane 1 the log, pane 2 the ingredients, side by side, split in half, proportional.
    ZebaPanes panes = MakeZebaPanes();
    auto* split = new TSplitWindow(nullptr, panes.log, panes.ingredients, 50, true, false);
    auto* window = new ZebaMainWndw(Name(), split, m_paths);
    SetMainWindow(window);
    window->SetUp();
}
