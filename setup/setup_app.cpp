/*
 * Puts up the main window, opens the dialog over it and loads the icon files for the menu item.
 * IApp places an IWndw inside an IFWndw and enters the event loop, where the client's timer
 * creates the dialog. Closing runs the other way, from dialog to client to frame, each step
 * queued, and both windows refuse it during an install.
 */
#include "setup/setup_app.h"

#include "resources/shell_images.h"
#include "resources/zeba_ids.h"
#include "setup/core/setup_geometry.h"
#include "setup/i_dlg.h"
#include "setup/setup_boxes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QIcon>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

IWndw::IWndw(const InstallEnvironment& environment, QWidget* parent)
    : QWidget(parent), m_environment(environment) {
    // Qt no longer clears the background, so paintEvent has to cover the whole area.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_timer.setSingleShot(true);
    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, &IWndw::StartDialog);
    m_timer.start();
}

// Deleted while this is still a whole IWndw; left to ~QWidget, the child would outlive the members
// here.
IWndw::~IWndw() {
    delete m_dialog;
}

void IWndw::StartDialog() {
    if (m_dialog)
        return;
    m_dialog = new IDlg(this, m_environment);
    // Announced before running, since a modal run returns only when the dialog has ended.
    emit dialogOpened(m_dialog);
    RunSetupDialog(*m_dialog);
}

void IWndw::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int band = BandHeight(height());
    for (int i = 0; i < kBands; ++i)
        painter.fillRect(0, i * band, width(), band, QColor(0, 0, BandBlue(i)));
}

void IWndw::closeEvent(QCloseEvent* event) {
    // The install flow still uses the dialog.
    if (m_dialog && m_dialog->Installing()) {
        event->ignore();
        return;
    }
    event->accept();
    // Without a frame around it the client is its own window, and there is nothing to pass on.
    if (QWidget* frame = window(); frame != this)
        QMetaObject::invokeMethod(frame, "close", Qt::QueuedConnection);
}

IFWndw::IFWndw(const QString& title, IWndw* client) : m_client(client) {
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout makes the frame the client's parent, so the frame owns it and m_client stays
    // valid.
    layout->addWidget(client);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const Rect place = FrameRect(screen.width(), screen.height());
    setGeometry(screen.x() + place.x, screen.y() + place.y, place.width, place.height);
}

// A close from the window's title bar arrives here without passing the client, so the check is
// repeated.
void IFWndw::closeEvent(QCloseEvent* event) {
    if (m_client->Dialog() && m_client->Dialog()->Installing()) {
        event->ignore();
        return;
    }
    event->accept();
}

IApp::IApp(InstallEnvironment environment) : m_environment(std::move(environment)) {}

IApp::~IApp() = default;

void IApp::InitMainWindow() {
    auto* client = new IWndw(m_environment);
    m_frame = std::make_unique<IFWndw>("Set up Zeba v2", client);
    m_frame->setWindowIcon(LoadShellIcon(zeba::id::ICON_PROGRAM));
    m_frame->show();
}

int IApp::Run() {
    InitMainWindow();
    return QApplication::exec();
}

// A size whose file does not open is left out, and without the SVG that string stays empty.
IconSet ProgramIconFiles() {
    // The icon's pictures as drawn, not decoded and encoded again.
    (void)LoadShellIcon(zeba::id::ICON_PROGRAM);
    IconSet icon;
    for (const int size : kIconSizes) {
        QFile png(QStringLiteral(":/zeba/shell/1001-%1.png").arg(size));
        if (png.open(QIODevice::ReadOnly))
            icon.pngs.emplace_back(size, png.readAll().toStdString());
    }
    QFile svg(QStringLiteral(":/zeba/shell/1001.svg"));
    if (svg.open(QIODevice::ReadOnly))
        icon.svg = svg.readAll().toStdString();
    return icon;
}
