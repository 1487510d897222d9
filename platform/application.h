#pragma once

#include <QApplication>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>

// The Qt application object: the program's connection to the window system. It exists for the
// whole run, before anything else, because every message box needs it (the database session's
// boxes come before the program's own application object is made). An exception that escapes
// an event handler is kept, the event loop is ended, and TApplication::Run throws it again, so
// it reaches the entry point instead of unwinding through Qt.
class GuiApplication : public QApplication {
    Q_OBJECT
public:
    GuiApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Throws the exception an event handler raised, if any, and forgets it.
    void RethrowPending();
    bool HasPending() const { return static_cast<bool>(m_pending); }

private:
    std::exception_ptr m_pending;
};

// The program's application object: its name, its main-window creation step and its run. A
// program derives from it and overrides InitMainWindow.
class TApplication {
public:
    explicit TApplication(QString name);
    virtual ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    const QString& Name() const { return m_name; }

    // Calls InitMainWindow, shows the main window and runs the event loop until the main window
    // has closed; returns the loop's result. With ZEBA_SCREENSHOT set, the main window is saved
    // to that PNG file once it is shown and laid out, and then closed (see screenshot.h).
    // Throws what InitMainWindow or an event handler threw.
    int Run();

    QWidget* MainWindow() const { return m_mainWindow.data(); }

protected:
    // Builds the main window and hands it to SetMainWindow.
    virtual void InitMainWindow() = 0;
    // The application takes ownership; the window is deleted when it closes or with the
    // application.
    void SetMainWindow(QWidget* window);

private:
    QString m_name;
    QPointer<QWidget> m_mainWindow;
};
