/*
 * Keeps one pointer to the main window for the whole program and sends commands to it as events.
 */
#include "platform/main_window.h"

#include "platform/command_event.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

namespace {

QPointer<QWidget>& mainWindowPointer() {
    // A QPointer turns null when the window is destroyed, so a late command returns false instead
    // of reaching a dead widget.
    static QPointer<QWidget> window;
    return window;
}

} // namespace

void setMainWindow(QWidget* window) {
    mainWindowPointer() = window;
}

QWidget* mainWindow() {
    return mainWindowPointer().data();
}

bool SendCommandToMainWindow(int command) {
    QWidget* window = mainWindow();
    if (!window)
        return false;
    CommandEvent event(command);
    QCoreApplication::sendEvent(window, &event);
    return true;
}
