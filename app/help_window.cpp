/*
 * Shows the help file in a browser window at the anchor of a context number. ShowHelp finds the
 * owner's help window or makes one, then ShowContext checks the file, loads it and brings the
 * window to the front. When the file cannot be read, the window stays as it was and ShowHelp puts
 * up a message box instead.
 */
#include "app/help_window.h"

#include "platform/message_box.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

QString HelpFilePath() {
    return QDir::current().filePath(QStringLiteral("zeba.hlp"));
}

HelpWindow::HelpWindow(QWidget* owner) : QWidget(owner, Qt::Window), m_browser(new QTextBrowser) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Zeba Help"));
    m_browser->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    const QFontMetrics metrics(font());
    // Sized from the font: 80 times the width of an x, 36 lines high.
    resize(metrics.horizontalAdvance(QLatin1Char('x')) * 80, metrics.height() * 36);
}

HelpWindow::~HelpWindow() = default;

bool HelpWindow::ShowContext(const QString& file, int context) {
    QFile in(file);
    // Opening only tests that the file is readable; the browser loads it itself from the URL.
    if (!QFileInfo(file).isFile() || !in.open(QIODevice::ReadOnly))
        return false;
    QUrl url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
    url.setFragment(QString::number(context));
    m_browser->setSource(url, QTextDocument::HtmlResource);
    m_browser->scrollToAnchor(QString::number(context));
    m_context = context;
    show();
    raise();
    activateWindow();
    return true;
}

void ShowHelp(QWidget* owner, int context) {
    const QString file = HelpFilePath();
    // Only a direct child of the owner is reused.
    HelpWindow* window =
        owner ? owner->findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!window)
        window = new HelpWindow(owner);
    if (!window->ShowContext(file, context))
        ShowMessageBox(
            owner,
            QStringLiteral("The help file %1 cannot be read.").arg(QDir::toNativeSeparators(file)),
            QStringLiteral("Zeba Help"), MsgIcon::Warning, MsgButtons::Ok);
}
