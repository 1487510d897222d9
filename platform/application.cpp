#include "platform/application.h"

#include "platform/main_window.h"
#include "platform/screenshot.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

// Ends the loop once the main window has closed, whatever other top-level windows (a modeless
// dialog) are still open. Checked after the close event, since a close can be refused.
class MainWindowCloseWatcher : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close) {
            QPointer<QWidget> window = qobject_cast<QWidget*>(watched);
            QTimer::singleShot(0, this, [window] {
                if (!window || !window->isVisible())
                    QCoreApplication::quit();
            });
        }
        return false;
    }
};

} // namespace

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
    setMainWindow(nullptr);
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
    // The main window lives until the application object goes; closing it only ends the loop.
    m_mainWindow->setAttribute(Qt::WA_DeleteOnClose, false);
    MainWindowCloseWatcher watcher;
    m_mainWindow->installEventFilter(&watcher);
    const bool quitOnLastWindow = QApplication::quitOnLastWindowClosed();
    QApplication::setQuitOnLastWindowClosed(false);
    auto* gui = qobject_cast<GuiApplication*>(QCoreApplication::instance());
    const auto restore = [&] {
        QApplication::setQuitOnLastWindowClosed(quitOnLastWindow);
        if (m_mainWindow)
            m_mainWindow->removeEventFilter(&watcher);
    };
    m_mainWindow->show();
    // The events of showing are sent at once, before the loop could be ended: a handler that
    // threw there must end the run now, not once the user has closed the window.
    if (gui && gui->HasPending()) {
        restore();
        gui->RethrowPending();
    }
    ArmScreenshotFromEnvironment(m_mainWindow);

    int result = 0;
    if (m_mainWindow->isVisible())
        result = QApplication::exec();
    restore();
    if (gui)
        gui->RethrowPending();
    return result;
}
