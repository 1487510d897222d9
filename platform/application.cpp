#include "platform/application.h"

#include "platform/screenshot.h"
#include "platform/window_messages.h"

#include <QWidget>

GuiApplication::GuiApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuiApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        if (!m_pending)
            m_pending = std::current_exception();
        exit(-1);
        return true;
    }
}

void GuiApplication::RethrowPending() {
    if (std::exception_ptr pending = std::exchange(m_pending, nullptr))
        std::rethrow_exception(pending);
}

TApplication::TApplication(QString name) : m_name(std::move(name)) {
    QCoreApplication::setApplicationName(m_name);
}

TApplication::~TApplication() {
    delete m_mainWindow.data();
}

void TApplication::SetMainWindow(QWidget* window) {
    if (m_mainWindow && m_mainWindow != window)
        delete m_mainWindow.data();
    m_mainWindow = window;
    setMainWindow(window);
}

int TApplication::Run() {
    InitMainWindow();
    if (!m_mainWindow)
        return 0;
    // The loop ends when the last window closes; the main window is the only one that counts.
    m_mainWindow->setAttribute(Qt::WA_DeleteOnClose, false);
    m_mainWindow->show();
    ArmScreenshotFromEnvironment(m_mainWindow);

    int result = 0;
    if (m_mainWindow->isVisible())
        result = QApplication::exec();
    if (auto* gui = qobject_cast<GuiApplication*>(QCoreApplication::instance()))
        gui->RethrowPending();
    return result;
}
