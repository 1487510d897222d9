/*
 * Builds a small frameless window with icon, name and version, centres it and starts the timer
 * that closes it. Closing also deletes it, so it must be made with new, and whoever keeps a
 * pointer needs one that notices the deletion.
 */
#include "log/zeba_splash.h"

#include "platform/control_id.h"
#include "resources/zeba_ids.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

ZebaSplash::ZebaSplash(QWidget* parent) : QDialog(parent, Qt::SplashScreen) {
    SetControlId(this, zeba::id::DLG_SPLASH);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    // Shown while the user may already type: it must not take the keyboard from the window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    setFocusPolicy(Qt::NoFocus);
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull())
        icon = style()->standardIcon(QStyle::SP_DesktopIcon);
    auto* picture = new QLabel(this);
    picture->setPixmap(icon.pixmap(48, 48));
    picture->setAlignment(Qt::AlignCenter);
    auto* name = new QLabel(QStringLiteral("Zeba"), this);
    QFont big = name->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    name->setFont(big);
    name->setAlignment(Qt::AlignCenter);
    auto* version = new QLabel(
        QStringLiteral("Food diary, version %1").arg(QStringLiteral(ZEBA_VERSION)), this);
    version->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 24);
    layout->addWidget(picture);
    layout->addWidget(name);
    layout->addWidget(version);
    adjustSize();
    // The size must be settled by adjustSize before this. On an available area of 1920 by 1040, a
    // splash of 300 by 200 gets its top left corner at 810, 420. Without a screen it stays where
    // the system puts it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect area = rect();
        area.moveCenter(screen->availableGeometry().center());
        move(area.topLeft());
    }
    QTimer::singleShot(kShowMs, this, &QWidget::close);
}
