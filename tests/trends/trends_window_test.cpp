// The trends window on a real log through the engine: the day records read by key range, the
// picture made of them, and the window as a user drives it: a click selects the day in the
// log window, an added entry redraws it, the profile's target moves its line, the charts go
// out as PNG and PDF.
#include "log/core/log_keys.h"
#include "log/log_day_records.h"
#include "log/zeba_outliner.h"
#include "platform/message_box.h"
#include "rda/core/rda_profile.h"
#include "tests/support/log_fixture.h"
#include "trends/trends_window.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QtTest>
#include <cstring>

namespace {

// 1 March 2025, as the engine numbers days.
const int32_t kDay0 = DayOfCalDate(TCalDate(1, 3, 2025));

int64_t Midnight(int32_t date) {
    return MakeTimestamp(date, 0);
}

// Five days: 2000, 2300, none (a day record without entries), 1500 and 2600 kcal, each but the
// empty one with a Breakfast heading and one entry under it, and a Lunch on the last.
std::vector<LogRecord> FixtureLog() {
    std::vector<LogRecord> records;
    const int16_t kcal[] = {2000, 2300, 0, 1500, 2600};
    for (int k = 0; k < 5; ++k) {
        const int32_t date = kDay0 + k;
        const int16_t day = kcal[k];
        records.push_back(Line(Midnight(date), kLevelDay, "", day ? 900 : 0, day, day / 90.0,
                               day / 8.0, day / 40.0, day ? "CA 120.00," : ""));
        if (day == 0)
            continue;
        const int16_t breakfast = k == 4 ? 600 : day;
        records.push_back(Line(HeadingStamp(date, 0), kLevelHeading, "Breakfast", 900, breakfast));
        records.push_back(Line(HeadingStamp(date, 0) + 1, kLevelEntry, "Porridge", 900, breakfast));
        if (k == 4) {
            records.push_back(Line(HeadingStamp(date, 1), kLevelHeading, "Lunch", 300, 2000));
            records.push_back(Line(HeadingStamp(date, 1) + 1, kLevelEntry, "Pie", 300, 2000));
        }
    }
    return records;
}

IngRec Carrots() {
    IngRec food;
    std::strcpy(food.name, "Carrots, raw");
    std::strcpy(food.category, "VEG");
    food.fat = 0.2;
    food.carb = 9.6;
    food.protein = 0.9;
    std::strcpy(food.pqList, "28,61,128,");
    return food;
}

const TrendPoint* PointOf(const std::vector<TrendPoint>& points, int32_t date) {
    for (const TrendPoint& p : points) {
        if (p.date == date)
            return &p;
    }
    return nullptr;
}

} // namespace

class TrendsWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void onlyDayRecordsAreReadThroughTheKeyRange();
    void theWindowDrawsTheLogAndAClickSelectsTheDay();
    void theWindowFollowsTheLogAndTheProfile();
    void rangeChoicesAndWhatCannotBeDrawn();
    void theChartsAreExportedAndAFailedWriteIsReported();

private:
    MessageBoxRecorder* boxes = nullptr;
    LogEngineFixture* engine = nullptr;
    RdaProfile saved{};
};

void TrendsWindowTest::init() {
    saved = TheRdaProfile();
    TheRdaProfile() = DefaultRdaProfile();
    TheRdaProfile().targetKcal = 2000;
    boxes = new MessageBoxRecorder;
    engine = new LogEngineFixture;
    if (!engine->Start())
        QSKIP("the engine library has not been built");
    QVERIFY(engine->Put(FixtureLog()));
    QFile vits("FVITS.LST");
    QVERIFY(vits.open(QIODevice::WriteOnly));
    vits.write("CA,Calcium,mg\r\nFE,Iron,mg\r\n");
}

void TrendsWindowTest::cleanup() {
    engine->Stop();
    delete engine;
    delete boxes;
    TheRdaProfile() = saved;
}

void TrendsWindowTest::onlyDayRecordsAreReadThroughTheKeyRange() {
    MessageBoxReporter reporter{nullptr};
    LogTable table{reporter};
    QVERIFY(table.Open(engine->session.database, "FEATEN.DB"));
    std::vector<LogRecord> days;
    const auto visit = [&](const LogRecord& r) { days.push_back(r); };
    QCOMPARE(ForEachDayRecord(table, kDay0 + 1, kDay0 + 3, visit), DBIResult{0});
    QCOMPARE(days.size(), std::size_t{3});
    for (std::size_t k = 0; k < days.size(); ++k) {
        QCOMPARE(days[k].FDateTime, Midnight(kDay0 + 1 + static_cast<int32_t>(k)));
        QCOMPARE(days[k].level, kLevelDay);
    }
    // Before, after and around the log: nothing, and no failure.
    days.clear();
    QCOMPARE(ForEachDayRecord(table, kDay0 + 5, kDay0 + 900, visit), DBIResult{0});
    QCOMPARE(ForEachDayRecord(table, 1, kDay0 - 1, visit), DBIResult{0});
    QVERIFY(days.empty());
    QCOMPARE(ForEachDayRecord(table, 1, std::numeric_limits<int32_t>::max(), visit), DBIResult{0});
    QCOMPARE(days.size(), std::size_t{5});

    DayHeadings headings;
    QCOMPARE(ReadDayHeadings(table, kDay0 + 4, headings), DBIResult{0});
    QVERIFY(headings[0] && headings[1] && !headings[2] && !headings[3] && !headings[4]);
    QCOMPARE(headings[0]->kcal, int16_t{600});
    QCOMPARE(headings[1]->kcal, int16_t{2000});
    QCOMPARE(ReadDayHeadings(table, kDay0 + 2, headings), DBIResult{0});
    QVERIFY(!headings[0] && !headings[1]);

    // The day without entries is a gap; the headings come only when asked for.
    std::vector<TrendDay> trend;
    QVERIFY(ReadTrendDays(table, DateSpan{kDay0, kDay0 + 4}, false, trend));
    QCOMPARE(trend.size(), std::size_t{4});
    QCOMPARE(trend[2].date, kDay0 + 3);
    QCOMPARE(trend[3].mealKcal[1], int16_t{0});
    QVERIFY(ReadTrendDays(table, DateSpan{kDay0, kDay0 + 4}, true, trend));
    QCOMPARE(trend[3].mealKcal[0], int16_t{600});
    QCOMPARE(trend[3].mealKcal[1], int16_t{2000});
    QVERIFY(boxes->Boxes().empty());
}

void TrendsWindowTest::theWindowDrawsTheLogAndAClickSelectsTheDay() {
    ZebaOutliner log;
    std::vector<TCalDate> shown;
    log.SetServices({{}, [&](TCalDate date) { shown.push_back(date); }, {}});
    QVERIFY(log.OpenLog("FEATEN.DB"));
    QVERIFY(log.SelectTimestamp(Midnight(kDay0 + 4)));
    TrendsWindow window(&log, nullptr);
    window.Open();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The range ends on the selected day.
    const TrendsPicture& picture = window.Picture();
    QVERIFY2(picture.message.isEmpty(), qPrintable(picture.message));
    QCOMPARE(picture.span, (DateSpan{kDay0 + 4 - 29, kDay0 + 4}));
    QCOMPARE(picture.energy.points.size(), std::size_t{4});
    QCOMPARE(picture.energy.target, std::optional<double>(2000.0));
    QCOMPARE(picture.energy.summary.daysOver, 3);
    QCOMPARE(picture.energy.summary.daysUnder, 1);
    QCOMPARE(picture.energy.summary.longestRun, 1);
    QCOMPARE(window.Chart()->Layout().energy.bars.size(), std::size_t{4});
    QVERIFY(window.Chart()->Layout().energy.targetY.has_value());
    QVERIFY(!window.Chart()->Layout().energy.average.empty());
    QCOMPARE(window.Measures().size(), std::size_t{6});

    // Hovering over a day shows it and its values; a click selects it in the log.
    const QPoint point = window.Chart()->PointOfDate(kDay0 + 1).toPoint();
    QTest::mouseMove(window.Chart(), point);
    QVERIFY2(window.HoverLabel()->text().contains(QStringLiteral("Su 2 Mar 2025")),
             qPrintable(window.HoverLabel()->text()));
    QVERIFY(window.HoverLabel()->text().contains(QStringLiteral("2300 kcal")));
    QTest::mouseClick(window.Chart(), Qt::LeftButton, Qt::NoModifier, point);
    QVERIFY(log.SelectedZebaNode());
    QCOMPARE(log.SelectedZebaNode()->FDateTime, Midnight(kDay0 + 1));
    QVERIFY(!shown.empty());
    QCOMPARE(DayOfCalDate(shown.back()), kDay0 + 1);
    // A day the log does not hold selects nothing and says so.
    QTest::mouseClick(window.Chart(), Qt::LeftButton, Qt::NoModifier,
                      window.Chart()->PointOfDate(kDay0 - 10).toPoint());
    QCOMPARE(log.SelectedZebaNode()->FDateTime, Midnight(kDay0 + 1));
    QVERIFY(window.HoverLabel()->text().contains(QStringLiteral("is not in the log")));

    // The meal kinds split the bars, read from the headings.
    window.SetStacked(true);
    const TrendBar* last = BarOfDate(window.Chart()->Layout().energy, kDay0 + 4);
    QVERIFY(last);
    QCOMPARE(last->segments.size(), std::size_t{2});
    QCOMPARE(last->segments[1].kind, 1);
    // A measure from the list, with the profile's target or none.
    window.SetMeasure(0);
    QCOMPARE(window.Picture().measure.target, std::optional<double>(TheRdaProfile().proteinGrams));
    window.SetMeasure(4);
    QCOMPARE(window.Picture().measure.measure.code, std::string("CA"));
    QCOMPARE(window.Picture().measure.points.front().value, 120.0);
    QVERIFY(!window.Picture().measure.target);
    QVERIFY(!window.Chart()->Layout().measure.targetY);
    QVERIFY(boxes->Boxes().empty());
}

void TrendsWindowTest::theWindowFollowsTheLogAndTheProfile() {
    ZebaOutliner log;
    QVERIFY(log.OpenLog("FEATEN.DB"));
    QVERIFY(log.SelectTimestamp(Midnight(kDay0 + 4)));
    TrendsWindow window(&log, nullptr);
    window.Open();
    const int reads = window.Reads();
    const double before = PointOf(window.Picture().energy.points, kDay0 + 4)->value;
    // An entry added on the newest day (selected) redraws once, with its kcal.
    QVERIFY(log.SelectTimestamp(Midnight(kDay0 + 4)));
    QVERIFY(log.Book().AddFood(Carrots(), 100));
    QTRY_COMPARE(window.Reads(), reads + 1);
    const double after = PointOf(window.Picture().energy.points, kDay0 + 4)->value;
    QVERIFY2(after > before, qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(after)));
    // Deleting it takes it away again.
    QVERIFY(log.SelectTimestamp(Midnight(kDay0 + 4)));
    boxes->Answer(MsgButton::Ok);
    const int row = log.RowOfTimestamp(Midnight(kDay0 + 4));
    log.Expand(row);
    int entry = -1;
    for (int r = row + 1; r < log.GetCount(); ++r) {
        const auto* node = static_cast<const TZebaNode*>(log.NodeOfRow(r));
        if (std::strstr(node->text.c_str(), "Carrots")) {
            entry = r;
            break;
        }
    }
    QVERIFY(entry >= 0);
    log.SetSelIndex(entry);
    QVERIFY(log.Book().DeleteSelected());
    QTRY_COMPARE(window.Reads(), reads + 2);
    QCOMPARE(PointOf(window.Picture().energy.points, kDay0 + 4)->value, before);
    boxes->Clear();

    // A target of 0 is no target: no line, nothing over or under it.
    TheRdaProfile().targetKcal = 0;
    window.ProfileChanged();
    QVERIFY(!window.Picture().energy.target);
    QVERIFY(!window.Chart()->Layout().energy.targetY);
    QCOMPARE(window.Picture().energy.summary.daysOver, 0);
    QVERIFY(QString::fromStdString(SummaryText(window.Picture().energy.summary, KcalMeasure()))
                .contains(QStringLiteral("no target")));
    // Another log is followed too: closed, there is nothing to draw.
    log.CloseLog();
    QTRY_VERIFY(!window.Picture().message.isEmpty());
    QVERIFY(window.Picture().message.contains(QStringLiteral("No log is open")));
}

void TrendsWindowTest::rangeChoicesAndWhatCannotBeDrawn() {
    ZebaOutliner log;
    QVERIFY(log.OpenLog("FEATEN.DB"));
    QVERIFY(log.SelectTimestamp(Midnight(kDay0 + 3)));
    TrendsWindow window(&log, nullptr);
    window.Open();
    QCOMPARE(window.Picture().span, (DateSpan{kDay0 + 3 - 29, kDay0 + 3}));
    window.RangeBox()->setCurrentIndex(0);
    window.SetRange(TrendRange::Days7);
    QCOMPARE(window.Picture().span, (DateSpan{kDay0 - 3, kDay0 + 3}));
    QCOMPARE(window.Picture().energy.points.size(), std::size_t{3});
    window.SetRange(TrendRange::All);
    QCOMPARE(window.Picture().span, (DateSpan{kDay0, kDay0 + 4}));
    window.SetDates(kDay0 + 3, kDay0 + 1);
    QCOMPARE(window.RangeBox()->currentIndex(), static_cast<int>(TrendRange::Between));
    QCOMPARE(window.Picture().span, (DateSpan{kDay0 + 1, kDay0 + 3}));
    // A range without entries says so instead of drawing.
    window.SetDates(kDay0 + 2, kDay0 + 2);
    QVERIFY(window.Picture().message.contains(QStringLiteral("No entries")));
    QVERIFY(!window.Chart()->DateAt(QPointF(200, 200)));
    // Days far apart: 1925 and 2075 in one log are drawn, from end to end.
    const int32_t y1925 = DayOfCalDate(TCalDate(3, 5, 1925));
    const int32_t y2075 = DayOfCalDate(TCalDate(3, 5, 2075));
    QVERIFY(engine->Put({Line(Midnight(y1925), kLevelDay, "", 100, 1900),
                         Line(Midnight(y2075), kLevelDay, "", 100, 2100)}));
    window.SetRange(TrendRange::All);
    QCOMPARE(window.Picture().span, (DateSpan{y1925, y2075}));
    QCOMPARE(window.Chart()->Layout().energy.bars.size(), std::size_t{6});
    // A log without days has nothing to draw.
    QVERIFY(engine->CreateLogFile("EMPTY.DB"));
    QVERIFY(log.OpenLog("EMPTY.DB"));
    QTRY_VERIFY(window.Picture().message.contains(QStringLiteral("no days")));
    QVERIFY(boxes->Boxes().empty());
}

void TrendsWindowTest::theChartsAreExportedAndAFailedWriteIsReported() {
    ZebaOutliner log;
    QVERIFY(log.OpenLog("FEATEN.DB"));
    QVERIFY(log.SelectTimestamp(Midnight(kDay0 + 4)));
    TrendsWindow window(&log, nullptr);
    window.Open();
    const QString png = QDir::current().filePath(QStringLiteral("trends.png"));
    const QString pdf = QDir::current().filePath(QStringLiteral("trends.pdf"));
    QVERIFY(window.ExportPng(png));
    QVERIFY(window.ExportPdf(pdf));
    const QImage image(png);
    QCOMPARE(image.size(), window.Chart()->size());
    // Not a blank page: bars over and under the target are there in their colours.
    int over = 0, under = 0;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            over += line[x] == qRgb(222, 140, 60);
            under += line[x] == qRgb(70, 130, 180);
        }
    }
    QVERIFY2(over > 100 && under > 20, qPrintable(QStringLiteral("%1 %2").arg(over).arg(under)));
    QFile written(pdf);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.read(5) == "%PDF-");
    if (const char* folder = std::getenv("ZEBA_TRENDS_PICTURES"))
        window.grab().save(QDir(QString::fromLocal8Bit(folder)).filePath("trends-test.png"));

    boxes->Answer(MsgButton::Ok);
    QVERIFY(!window.ExportPng(QDir::current().filePath(QStringLiteral("missing/trends.png"))));
    QCOMPARE(boxes->Boxes().size(), std::size_t{1});
    QVERIFY(boxes->Texts()[0].startsWith(QStringLiteral("The charts could not be saved as")));
}

QTEST_MAIN(TrendsWindowTest)
#include "trends_window_test.moc"
