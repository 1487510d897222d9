#include "app/zeba_main_wndw.h"

#include "db/session.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>

QString CaptionWithLog(const QString& caption, const QString& logFileName) {
    const qsizetype hyphen = caption.indexOf(QLatin1Char('-'));
    return (hyphen < 0 ? caption : caption.left(hyphen)) + QLatin1Char('-') + logFileName;
}

ZebaMainWndw::ZebaMainWndw(const QString& title, QSplitter* client) {
    setWindowTitle(title);
    setCentralWidget(client);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        resize(screen->availableGeometry().size() * 3 / 4);
}

ZebaMainWndw::~ZebaMainWndw() = default;

QSplitter* ZebaMainWndw::Client() const {
    return qobject_cast<QSplitter*>(centralWidget());
}

QWidget* ZebaMainWndw::Pane(int number) const {
    QSplitter* split = Client();
    if (!split || number < 1 || number > split->count())
        return nullptr;
    return split->widget(number - 1);
}

bool ZebaMainWndw::CanClose() {
    // The session ends once per run, however often the window is asked to close.
    if (m_shutDown)
        return true;
    m_shutDown = true;
    // The panes close their tables here, the ingredient table before the log, once they hold
    // any; the session always ends last.
    close_database(TheDbSession());
    return true;
}

void ZebaMainWndw::SetCaption(const QString& logFileName) {
    setWindowTitle(CaptionWithLog(windowTitle(), logFileName));
}

void ZebaMainWndw::closeEvent(QCloseEvent* event) {
    if (CanClose())
        event->accept();
    else
        event->ignore();
}
