#pragma once

#include "app/zeba_settings.h"
#include "platform/application.h"

// The food diary's application object, named "Zeba". Its main-window creation step builds the
// window tree: the two panes, the split window holding them and the main window around it.
class ZebaApp : public TApplication {
public:
    explicit ZebaApp(ShellPaths paths = ShellPaths::ForThisProgram());
    ~ZebaApp() override;

protected:
    void InitMainWindow() override;

private:
    ShellPaths m_paths;
};
