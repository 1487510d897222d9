#pragma once

#include "platform/application.h"

// The food diary's application object, named "Zeba". Its main-window creation step builds the
// window tree: the two panes, the split window holding them and the main window around it.
class ZebaApp : public TApplication {
public:
    ZebaApp();
    ~ZebaApp() override;

protected:
    void InitMainWindow() override;
};
