#pragma once

#include "setup/core/install_flow.h"
#include "setup/core/xdg_menu.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>

class IDlg;

// The frame's client: the blue gradient; 100 ms after it is made it opens the dialog.
class IWndw : public QWidget {
    Q_OBJECT
public:
    IWndw(const InstallEnvironment& environment, QWidget* parent = nullptr);
    ~IWndw() override;

    // The dialog once opened; it lives as long as this window.
    IDlg* Dialog() const { return m_dialog; }

signals:
    void dialogOpened(IDlg* dialog);

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void StartDialog();

    InstallEnvironment m_environment;
    QTimer m_timer;
    QPointer<IDlg> m_dialog;
};

// The main window: "Set up Zeba v2", 1/1.05 of the screen, centred. It closes
// when its client asks to close.
class IFWndw : public QWidget {
    Q_OBJECT
public:
    IFWndw(const QString& title, IWndw* client);
    IWndw* Client() const { return m_client; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    IWndw* m_client;
};

class IApp {
public:
    explicit IApp(InstallEnvironment environment);
    ~IApp();
    // Makes and shows the main window.
    void InitMainWindow();
    IFWndw* MainWindow() const { return m_frame.get(); }
    // Runs until the main window has closed; returns the loop's result.
    int Run();

private:
    InstallEnvironment m_environment;
    std::unique_ptr<IFWndw> m_frame;
};

// The program's icon (the main program's window icon) in the files the menu item installs.
IconSet ProgramIconFiles();
