/*
 * Loads bitmaps by name and cursors by id and checks what comes back by size, hot spot and pixel
 * colours. Qt Test runs each checking slot once per row of its "_data" slot, so a new resource
 * needs only a new row.
 */
#include "resources/resource_images.h"

#include <QSet>
#include <QtTest>

class ResourcesTest : public QObject {
    Q_OBJECT

private slots:
    void outlineBitmaps_data();
    void outlineBitmaps();
    void unknownBitmapIsNull();
    void cursors_data();
    void cursors();
};

void ResourcesTest::outlineBitmaps_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("open folder") << "OLOPEN";
    QTest::newRow("closed folder") << "OLCLOSE";
    QTest::newRow("page") << "olnode";
}

void ResourcesTest::outlineBitmaps() {
    QFETCH(QString, name);
    const QImage image = LoadBitmapResource(name).toImage();
    QCOMPARE(image.size(), QSize(20, 20));
    // Collects the distinct colours: a blank or two-tone picture fails below, since 3 to 16 are
    // accepted.
    QSet<QRgb> colours;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            colours.insert(image.pixel(x, y));
    QVERIFY(colours.size() > 2);
    QVERIFY(colours.size() <= 16);
    QVERIFY(!image.hasAlphaChannel() || colours.values().first() >> 24 == 0xFF);
}

void ResourcesTest::unknownBitmapIsNull() {
    QVERIFY(LoadBitmapResource("OLWHAT").isNull());
}

void ResourcesTest::cursors_data() {
    // Column names and types must match the QFETCH calls in cursors().
    QTest::addColumn<int>("id");
    QTest::addColumn<QPoint>("hotSpot");
    QTest::newRow("drag") << 1 << QPoint(5, 9);
    QTest::newRow("no drop") << 2 << QPoint(0, 0);
}

void ResourcesTest::cursors() {
    QFETCH(int, id);
    QFETCH(QPoint, hotSpot);
    const QCursor cursor = LoadCursorResource(id);
    // Comes first because a failed QCOMPARE leaves the slot, and bitmap() and mask() are
    // meaningful only for a bitmap cursor.
    QCOMPARE(cursor.shape(), Qt::BitmapCursor);
    QCOMPARE(cursor.hotSpot(), hotSpot);
    QCOMPARE(cursor.bitmap().size(), QSize(32, 32));
    QCOMPARE(cursor.mask().size(), QSize(32, 32));
    const QImage image = CursorResourceImage(id);
    int black = 0, inverted = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb p = image.pixel(x, y);
            // Each comparison adds 0 or 1; qRgb has alpha 255, so only opaque pixels count.
            // Magenta marks inverted ones.
            black += p == qRgb(0, 0, 0);
            inverted += p == qRgb(255, 0, 255);
        }
    }
    QVERIFY(black > 50);
    // The no-drop circle has an inverting inner rim; the drag cursor is black and white.
    QCOMPARE(inverted > 0, id == 2);
    // The drag cursor's hot spot is the arrow's tip.
    if (id == 1)
        QCOMPARE(image.pixel(5, 9), qRgb(0, 0, 0));
}

// Supplies the application object that pixmaps and cursors need.
QTEST_MAIN(ResourcesTest)
#include "resources_test.moc"
