#include "resources/shell_images.h"

#include <QFile>
#include <QPixmapCache>

// Outside any namespace: the registration function it declares lives in the global one.
static int registerShellResources() {
    Q_INIT_RESOURCE(shell_resources);
    return 0;
}

static void initShellResources() {
    // A static library's resources are only registered when something asks for them.
    static const int done = registerShellResources();
    (void)done;
}

QPixmap LoadShellBitmap(int id) {
    // Decoded once: the date edit's button and the popup draw theirs on every paint.
    const QString key = QStringLiteral("zeba-shell-%1").arg(id);
    QPixmap bitmap;
    if (QPixmapCache::find(key, &bitmap))
        return bitmap;
    initShellResources();
    const QString path = QStringLiteral(":/zeba/shell/%1.png").arg(id);
    if (!QFile::exists(path))
        return {};
    bitmap = QPixmap(path);
    QPixmapCache::insert(key, bitmap);
    return bitmap;
}

QIcon LoadShellIcon(int id) {
    initShellResources();
    if (id != 1001)
        return {};
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128})
        icon.addFile(QStringLiteral(":/zeba/shell/1001-%1.png").arg(size), QSize(size, size));
    return icon;
}
