#include "resources/resource_images.h"

#include <QBitmap>

// Outside any namespace: the registration function it declares lives in the global one.
static int registerResources() {
    Q_INIT_RESOURCE(zeba_resources);
    return 0;
}

static void initResources() {
    // A static library's resources are only registered when something asks for them.
    static const int done = registerResources();
    (void)done;
}

namespace {

QString cursorPath(int id) {
    switch (id) {
    case 1:
        return QStringLiteral(":/zeba/cursor1.xpm");
    case 2:
        return QStringLiteral(":/zeba/cursor2.xpm");
    default:
        return {};
    }
}

} // namespace

QPixmap LoadBitmapResource(const QString& name) {
    initResources();
    const QString upper = name.toUpper();
    if (upper != u"OLOPEN" && upper != u"OLCLOSE" && upper != u"OLNODE")
        return {};
    return QPixmap(QStringLiteral(":/zeba/%1.xpm").arg(upper));
}

QImage CursorResourceImage(int id) {
    initResources();
    const QString path = cursorPath(id);
    if (path.isEmpty())
        return {};
    return QImage(path).convertToFormat(QImage::Format_ARGB32);
}

QPoint CursorResourceHotSpot(int id) {
    return id == 1 ? QPoint(5, 9) : QPoint(0, 0);
}

QCursor LoadCursorResource(int id) {
    const QImage image = CursorResourceImage(id);
    if (image.isNull())
        return QCursor(Qt::ArrowCursor);
    // Monochrome cursor planes: bitmap 1 and mask 1 is black, 0/1 white, 0/0 transparent and
    // 1/0 inverts what lies under the cursor.
    QImage bits(image.size(), QImage::Format_Mono);
    QImage mask(image.size(), QImage::Format_Mono);
    bits.fill(0);
    mask.fill(0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) == 0)
                continue;
            const bool black = qRed(p) == 0 && qGreen(p) == 0 && qBlue(p) == 0;
            const bool invert = qRed(p) == 255 && qGreen(p) == 0 && qBlue(p) == 255;
            bits.setPixel(x, y, (black || invert) ? 1 : 0);
            mask.setPixel(x, y, invert ? 0 : 1);
        }
    }
    const QPoint hot = CursorResourceHotSpot(id);
    return QCursor(QBitmap::fromImage(bits), QBitmap::fromImage(mask), hot.x(), hot.y());
}
