/*
 * Feeds a NutrientsPane one day's log record together with small list files, and checks the
 * computed panel, the note, the report boxes and the painted pixels. Before each test, init makes
 * a temporary directory current and writes both lists there, so a test that needs a missing or bad
 * FDRI.LST changes it before it makes its pane. The shared profile and the current directory are
 * swapped in init and put back in cleanup, so neither leaks into the next test.
 */
#include "base/text_fields.h"
#include "log/core/log_record.h"
#include "nutrients/nutrients_pane.h"
#include "rda/core/rda_profile.h"
#include "tests/support/report_recorder.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

class NutrientsPaneTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void showsTheRowsAndPerCentsOfADayAndItsExcessWithWords();
    void withoutTheTargetsFileThePaneSaysSo();
    void badLinesOfTheTargetsAreToldOnceAndSaidInThePane();
    void theToolTipNamesTheVitae();

private:
    void write(const char* name, const QByteArray& text);
    LogRecord day() const;

    QTemporaryDir m_dir;
    QString m_previous;
    RdaProfile m_profile{};
};

void NutrientsPaneTest::init() {
    m_previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir.path()));
    write("FVITS.LST", "CA,Calcium,MG\r\nFE,Iron,MG\r\nSAT,Saturated fat,G\r\n");
    // The fields are code, sex, age band, target and upper limit. Both lines match the profile set
    // below: M for sex 0, and band 9. With another sex or band in the profile these targets would
    // not apply.
    write("FDRI.LST", "CA,M,9,1000,2500\r\nFE,M,9,8,45\r\n");
    // Saved before the defaults overwrite it; the other way round, cleanup would restore the
    // test's own values.
    m_profile = TheRdaProfile();
    TheRdaProfile() = DefaultRdaProfile();
    TheRdaProfile().sex = 0;
    TheRdaProfile().ageBand = 9;
}

void NutrientsPaneTest::cleanup() {
    TheRdaProfile() = m_profile;
    QDir::setCurrent(m_previous);
    // m_dir belongs to the test object and outlives a single test, so a changed target list is
    // dropped here and init writes a fresh one.
    QFile::remove(m_dir.filePath("FDRI.LST"));
}

void NutrientsPaneTest::write(const char* name, const QByteArray& text) {
    QFile file(m_dir.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

LogRecord NutrientsPaneTest::day() const {
    LogRecord line;
    line.level = kLevelDay;
    line.kcal = 2511;
    line.protein = 31;
    // Each pair is a code and an amount, closed by a comma. ZZ is in neither list, which gives the
    // tests an unlisted vita.
    CopyToField(line.vitae, "CA 250.00,FE 54.00,ZZ 2.00,");
    return line;
}

void NutrientsPaneTest::showsTheRowsAndPerCentsOfADayAndItsExcessWithWords() {
    ReportRecorder boxes;
    NutrientsPane pane(nullptr, boxes);
    pane.resize(900, 500);
    pane.ShowLine(day(), QStringLiteral("The day"));
    const NutrientPanel& panel = pane.View()->Panel();
    QCOMPARE(panel.macros[0].Percent().value_or(0), 100.0);
    // Three rows follow the order of FVITS.LST, SAT among them although the vitae text does not
    // name it; ZZ comes last as the fourth.
    QCOMPARE(panel.rows.size(), std::size_t{4});
    QCOMPARE(QString::fromStdString(panel.rows[0].name), QStringLiteral("Calcium"));
    // 250 of 1000 is 25 per cent; iron below is 54 of 8, so 675 per cent, and 54 is also above the
    // limit of 45.
    QCOMPARE(panel.rows[0].Percent().value_or(0), 25.0);
    QCOMPARE(panel.rows[1].Percent().value_or(0), 675.0);
    QVERIFY(panel.rows[1].OverUpperLimit());
    QVERIFY(!panel.rows[2].target); // saturated fat: no target, the amount only
    QCOMPARE(panel.rows[3].group, NutrientGroup::Unlisted);
    QVERIFY(pane.View()->Note().isEmpty());
    QVERIFY(boxes.Boxes().empty());

    // The excess is red and says so in words: the row of iron has red and white pixels.
    QImage image(pane.View()->size(), QImage::Format_RGB32);
    pane.View()->render(&image);
    // Only pixels of exactly this red count. Blended edges of letters do not match, so the check
    // is a threshold and not an exact number.
    int red = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            red += image.pixel(x, y) == qRgb(0xc0, 0x20, 0x20) ? 1 : 0;
    }
    QVERIFY(red > 100);
}

void NutrientsPaneTest::withoutTheTargetsFileThePaneSaysSo() {
    QVERIFY(QFile::remove(m_dir.filePath("FDRI.LST")));
    ReportRecorder boxes;
    NutrientsPane pane(nullptr, boxes);
    pane.ShowLine(day(), QStringLiteral("The day"));
    QCOMPARE(pane.View()->Note(),
             QStringLiteral("FDRI.LST was not found: no daily targets are shown."));
    for (const NutrientRow& row : pane.View()->Panel().rows)
        QVERIFY(!row.target);
    QVERIFY(pane.View()->Panel().macros[0].target); // the profile's own targets stay
}

void NutrientsPaneTest::badLinesOfTheTargetsAreToldOnceAndSaidInThePane() {
    write("FDRI.LST", "CA,M,9,1000,2500\r\nFE,M,9,lots\r\n");
    ReportRecorder boxes;
    NutrientsPane pane(nullptr, boxes);
    pane.ReloadLists();
    // Lets a report that waits for the event loop arrive before the boxes are counted.
    QCoreApplication::processEvents();
    QCOMPARE(boxes.Boxes().size(), std::size_t{1});
    QVERIFY(boxes.Texts()[0].contains(QStringLiteral("Line 2 \"FE,M,9,lots\"")));
    pane.ShowLine(day(), QStringLiteral("The day"));
    QCOMPARE(pane.View()->Note(),
             QStringLiteral("FDRI.LST: a line was skipped; see the first box of this run."));
    QVERIFY(pane.View()->Panel().rows[0].target);
    QVERIFY(!pane.View()->Panel().rows[1].target);
}

void NutrientsPaneTest::theToolTipNamesTheVitae() {
    ReportRecorder boxes;
    NutrientsPane pane(nullptr, boxes);
    // The expected amounts show three significant digits: 250.00 becomes 250, 54.00 becomes 54.0
    // and 2.00 stays. ZZ has no name or unit to look up, so its code stands alone.
    QCOMPARE(pane.VitaeToolTip(day()), QStringLiteral("Calcium 250 mg\nIron 54.0 mg\nZZ 2.00"));
}

// Makes the application object that widgets need. The moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(NutrientsPaneTest)
#include "nutrients_pane_test.moc"
