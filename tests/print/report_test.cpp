/*
 * Lays reports out for a PDF writer and checks the texts, boxes and chart items on the pages, and
 * for one report also the file that is painted. Layout and painting measure text with the device
 * they are given, so each test sets up a writer first and passes its size to the layout. The tests
 * search the layout by whole texts or by the role of an item, and take expected figures from the
 * report's data. One test starts from a browse grid, to check the food list made from it.
 */
#include "controls/browse/t_browse.h"
#include "print/core/report_summary.h"
#include "print/grid_report.h"
#include "print/print_command.h"
#include "print/report_layout.h"
#include "tests/print/report_fixture.h"

#include <QBuffer>
#include <QFile>
#include <QPdfWriter>
#include <QtTest>

namespace {

// An A4 PDF writer at a resolution high enough for the text metrics to be those of print.
void SetUpWriter(QPdfWriter& writer) {
    // The writer's width and height leave out the margins: A4 is 210 mm wide, so 180 mm remain,
    // about 2126 units at 300 to the inch. This is the area that the tests pass to the layout.
    writer.setResolution(300);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
}

// "/Type /Pages" marks the tree above the pages and must not be counted, so the character after
// "Page" is part of each search.
int PagesInPdf(const QByteArray& pdf) {
    return static_cast<int>(pdf.count("/Type /Page\n") + pdf.count("/Type /Page ") +
                            pdf.count("/Type /Page/"));
}

// The index of the first page holding a text, or -1.
int PageOf(const ReportLayout& layout, const QString& text) {
    // A text has to match as a whole, so a plain date is not found in "01/03/96 (continued)".
    for (std::size_t p = 0; p < layout.pages.size(); ++p) {
        if (PageTexts(layout.pages[p]).contains(text))
            return static_cast<int>(p);
    }
    return -1;
}

// The pointers lead into the layout, so it has to outlive the list. The items come in page order.
std::vector<const PageItem*> ItemsOf(const ReportLayout& layout, ItemRole role) {
    std::vector<const PageItem*> items;
    for (const ReportPage& page : layout.pages) {
        for (const PageItem& item : page.items) {
            if (item.role == role)
                items.push_back(&item);
        }
    }
    return items;
}

} // namespace

// Each private slot is run as a test of its own and sets up its own writer.
class ReportTest : public QObject {
    Q_OBJECT

private slots:
    void logReportToPdf();
    void longDayContinuesOnTheNextPage();
    void itemsStayInsideThePage();
    void chartOfASmallLog();
    void daysAreMeasuredAgainstTheReportsTarget();
    void emptyRange();
    void nutrientSummaryAndNamedVitae();
    void foodListInTheGridsOrder();
    void wideCellsWrapWithinTheirColumns();
    void foodListOfAGrid();
};

void ReportTest::logReportToPdf() {
    const LogReport report = FixtureLogReport();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    int pages = 0;
    ReportLayout layout;
    {
        // The writer finishes the PDF when it is destroyed, so it gets a block of its own and the
        // buffer is read only after that.
        QPdfWriter writer(&buffer);
        SetUpWriter(writer);
        // The layout is made with the same writer that paints, so both break the pages at the same
        // places and their page counts can be compared.
        layout = LayoutReport(report, writer, QSizeF(writer.width(), writer.height()));
        pages = PaintReport(writer, report);
    }
    QCOMPARE(pages, static_cast<int>(layout.pages.size()));
    QCOMPARE(PagesInPdf(buffer.data()), pages);
    // The number of pages depends on the fonts at hand, so only a span is checked.
    QVERIFY2(pages >= 3 && pages <= 8, qPrintable(QString::number(pages)));

    // The picture in the README is made from this file.
    if (const QString path = qEnvironmentVariable("ZEBA_REPORT_PDF"); !path.isEmpty())
        QVERIFY(WriteReportPdf(report, path));

    // The title gives the file's name without its folder.
    QVERIFY(PageOf(layout, "Food log FEATEN.DB") == 0);
    QVERIFY(PageOf(layout, "01/01/96 to 01/07/96, 7 days") == 0);
    for (const ReportDay& day : report.days) {
        const QString date = QString::fromStdString(day.dateText);
        QVERIFY2(PageOf(layout, date) >= 0, qPrintable(date));
        QVERIFY2(PageOf(layout, QString::fromUtf8(day.day.name)) >= 0, day.day.name);
    }
    // The summary's figures, worked out apart from the layout.
    const LogSummary summary = SummariseLog(report);
    QCOMPARE(summary.days, 7);
    // A day is either under the target or at and over it, so the two counts add up to the week.
    QCOMPARE(summary.daysOver + summary.daysUnder, 7);
    double kcal = 0;
    for (const ReportDay& day : report.days)
        kcal += day.day.kcal;
    // The mean is worked out from the day records, rounded to a whole number as the summary line
    // shows it.
    const QString mean = QString::number(qRound(kcal / 7));
    const int summaryPage = PageOf(layout, "Summary");
    QVERIFY(summaryPage >= 0);
    const QStringList summaryTexts = PageTexts(layout.pages[static_cast<std::size_t>(summaryPage)]);
    // The filter finds parts of texts, so the line may go on after the target; it has to be there
    // exactly once.
    QVERIFY2(summaryTexts.filter("Mean energy: " + mean + " kcal a day against a target of 2511")
                     .size() == 1,
             qPrintable(summaryTexts.join('|')));
    QVERIFY(summaryTexts.contains(QString("Days under the target: %1; days at or over it: %2")
                                      .arg(summary.daysUnder)
                                      .arg(summary.daysOver)));
    QCOMPARE(summaryTexts.filter("Mean share of energy from fat: ").size(), 1);
    // Every page has its header and its number.
    for (std::size_t p = 0; p < layout.pages.size(); ++p)
        QVERIFY(
            PageTexts(layout.pages[p]).contains(QString("Page %1 of %2").arg(p + 1).arg(pages)));
}

void ReportTest::daysAreMeasuredAgainstTheReportsTarget() {
    LogReport report = FixtureLogReport();
    // The days were saved against the fixture's target; the profile has changed since.
    report.profile.targetKcal = 1940;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    SetUpWriter(writer);
    const ReportLayout layout =
        LayoutReport(report, writer, QSizeF(writer.width(), writer.height()));
    for (const ReportDay& day : report.days) {
        const QString saved = QString::fromUtf8(day.day.name);
        // A day exactly on target has a difference of 0 and reads "RDA over by 0kc".
        const int diff = 1940 - day.day.kcal;
        const QString now = diff > 0 ? QString("RDA under by %1kc").arg(diff)
                                     : QString("RDA over by %1kc").arg(-diff);
        // If both texts were the same, the two checks that follow could not tell which one was
        // printed.
        QVERIFY2(saved != now, qPrintable(saved));
        QVERIFY2(PageOf(layout, now) >= 0, qPrintable(now));
        QVERIFY2(PageOf(layout, saved) < 0, qPrintable(saved));
    }
}

void ReportTest::longDayContinuesOnTheNextPage() {
    const LogReport report = FixtureLogReport();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    SetUpWriter(writer);
    const ReportLayout layout =
        LayoutReport(report, writer, QSizeF(writer.width(), writer.height()));
    const ReportDay& longDay = report.days[kFixtureLongDay];
    const QString date = QString::fromStdString(longDay.dateText);
    const int start = PageOf(layout, date);
    const int continued = PageOf(layout, date + " (continued)");
    QVERIFY(start >= 0);
    // The long day goes on directly on the next page, with its date repeated as a heading.
    QCOMPARE(continued, start + 1);
    // The continued page repeats the column headings.
    QVERIFY(PageTexts(layout.pages[static_cast<std::size_t>(continued)])
                .contains("Vitamins and minerals"));
    // Every line of the day is printed once, in order, between its heading and its total,
    // and the total lands on a later page than the heading.
    std::vector<std::pair<int, QString>> texts;
    for (std::size_t p = 0; p < layout.pages.size(); ++p) {
        for (const QString& text : PageTexts(layout.pages[p]))
            texts.emplace_back(static_cast<int>(p), text);
    }
    std::size_t at = 0;
    // Moves to the day's first heading. The "(continued)" one is a different text and doesn't stop
    // the search.
    while (at < texts.size() && texts[at].second != date)
        ++at;
    QVERIFY(at < texts.size());
    for (const LogRecord& line : longDay.lines) {
        const QString name = QString::fromUtf8(line.name);
        // The search only goes forward, which checks the order, and it stops at the day's total,
        // so a missing line can't be found in a later day.
        while (at < texts.size() && texts[at].second != name && texts[at].second != "Day total")
            ++at;
        QVERIFY2(at < texts.size() && texts[at].second == name, qPrintable(name));
        // Steps past the text just found. The long day repeats two foods many times, and each line
        // needs a text of its own.
        ++at;
    }
    while (at < texts.size() && texts[at].second != "Day total")
        ++at;
    QVERIFY(at < texts.size());
    // The total has to lie on a later page than the date, or the day was not split at all.
    QVERIFY(texts[at].first > start);
}

void ReportTest::itemsStayInsideThePage() {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    SetUpWriter(writer);
    const QSizeF size(writer.width(), writer.height());
    // Both kinds of report go through the same layout call, so the same limits are checked for
    // each.
    for (const ReportData& report :
         {ReportData(FixtureLogReport()), ReportData(FixtureFoodList())}) {
        const ReportLayout layout = LayoutReport(report, writer, size);
        for (const ReportPage& page : layout.pages) {
            // Starting from the bottom edge, a page without footer items is checked against the
            // page itself.
            double contentBottom = 0, footerTop = size.height();
            for (const PageItem& item : page.items) {
                // The rectangle of a line can have a negative width or height; normalizing puts
                // its left and top first.
                const QRectF r = item.rect.normalized();
                // Half a unit is allowed for rounding.
                QVERIFY(r.left() >= -0.5 && r.right() <= size.width() + 0.5);
                QVERIFY(r.top() >= -0.5 && r.bottom() <= size.height() + 0.5);
                // The top of the highest footer item and the bottom of the lowest content item
                // must not cross. Header items are left out of both.
                if (item.role == ItemRole::PageFooter)
                    footerTop = std::min(footerTop, r.top());
                else if (item.role != ItemRole::PageHeader)
                    contentBottom = std::max(contentBottom, r.bottom());
            }
            QVERIFY2(contentBottom <= footerTop, "content runs into the footer");
        }
    }
}

void ReportTest::chartOfASmallLog() {
    LogReport report;
    report.fileName = "SMALL.DB";
    report.profile = DefaultRdaProfile(); // 2511 kcal
    const int16_t kcal[] = {1000, 2511, 3000};
    for (int k = 0; k < 3; ++k) {
        ReportDay day;
        // 728659 is 1 January 1996, so the three days follow each other as their date texts do.
        day.day.FDateTime = MakeTimestamp(728659 + k, 0);
        day.day.kcal = kcal[k];
        day.dateText = "01/0" + std::to_string(k + 1) + "/96";
        report.days.push_back(day);
    }
    // And the same on the page.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    SetUpWriter(writer);
    const ReportLayout layout =
        LayoutReport(report, writer, QSizeF(writer.width(), writer.height()));
    const auto bars = ItemsOf(layout, ItemRole::ChartBar);
    const auto target = ItemsOf(layout, ItemRole::ChartTarget);
    QCOMPARE(bars.size(), std::size_t{3});
    QCOMPARE(target.size(), std::size_t{1});
    // Bars are drawn from zero, so their heights stand in the same ratio as the energies: 2.511
    // for 2511 against 1000.
    QCOMPARE(bars[1]->rect.height() / bars[0]->rect.height(), 2511.0 / 1000.0);
    // The first and last bar stand on the same base line.
    QCOMPARE(bars[0]->rect.bottom(), bars[2]->rect.bottom());
    // The target line lies level with the top of the bar that is exactly on target, and
    // crosses every bar.
    QVERIFY(qAbs(target[0]->rect.top() - bars[1]->rect.top()) < 0.01);
    QVERIFY(target[0]->rect.left() <= bars[0]->rect.left());
    QVERIFY(target[0]->rect.right() >= bars[2]->rect.right());
    // 1000 is under the target and 3000 over it, and the two are told apart by colour.
    QVERIFY(bars[0]->color != bars[2]->color);
    QVERIFY(PageOf(layout, "Target 2511 kcal") >= 0);
}

void ReportTest::emptyRange() {
    LogReport report;
    report.fileName = "EMPTY.DB";
    report.profile = DefaultRdaProfile();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    SetUpWriter(writer);
    // A report without days still takes one page, which says so.
    QCOMPARE(PaintReport(writer, report), 1);
    const ReportLayout layout =
        LayoutReport(report, writer, QSizeF(writer.width(), writer.height()));
    QVERIFY(PageOf(layout, "No days to print.") == 0);
    // With no days no bars are laid out, and no empty ones either.
    QVERIFY(ItemsOf(layout, ItemRole::ChartBar).empty());
}

// Cells wider than their columns go on over lines that each fit the column, at blanks where
// there are some, anywhere where not, whatever their script; every character stays, and the
// glyphs painted are those of the line's text, placed inside its box.
void ReportTest::wideCellsWrapWithinTheirColumns() {
    const struct {
        const char* label;
        std::string text;
        bool atBlanks; // every line break falls on a blank of the text
    } cases[] = {
        {"words", "Cereals ready to eat, whole grain wheat flakes with honey and nuts", true},
        {"no blanks", std::string("CA,17,FE,1.76,MG,25,P,331,K,353,NA,35,ZN,0.25,CU,214,SE,70"),
         false},
        {"accents", "Crème fraîche, Gruyère, Emmentaler, Käse, jalapeño peppers and more", true},
        {"another script", "Γιαούρτι στραγγιστό πλήρες με μέλι και καρύδια και σύκα", true},
    };
    for (const auto& c : cases) {
        FoodListReport foods;
        foods.tableName = "fingred.db";
        // The page is shared by the columns' widths: a wide last one keeps the name narrow.
        foods.columns = {{"Name", 12, false}, {"Prot %", 6, true}, {"Vitae", 90, false}};
        // The name is the text under test. "12.50" stands in the next column and marks where the
        // name column ends.
        foods.rows = {{c.text, "12.50", ""}};
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        SetUpWriter(writer);
        const ReportLayout layout =
            LayoutReport(foods, writer, QSizeF(writer.width(), writer.height()));
        QVERIFY2(!layout.pages.empty(), c.label);
        // The body lines of the name column: texts left of the number column, under the
        // headings.
        std::vector<const PageItem*> lines;
        double numberLeft = 0;
        for (const PageItem& item : layout.pages[0].items) {
            // The left edge of the number is the limit for the name's lines. It is found in a pass
            // of its own, because the name's items may come before it.
            if (item.kind == PageItem::Kind::Text && item.text == "12.50")
                numberLeft = item.rect.left();
        }
        QVERIFY2(numberLeft > 0, c.label);
        for (const PageItem& item : layout.pages[0].items) {
            // The report's title and the line with the number of foods use the page's left part
            // too, so they are left out by their texts.
            if (item.kind == PageItem::Kind::Text && item.role == ItemRole::Content &&
                item.font == FontRole::Body && item.rect.right() <= numberLeft &&
                !item.text.startsWith("Ingredients") && !item.text.contains("in the order"))
                lines.push_back(&item);
        }
        // A name that fitted on one or two lines would hardly test the wrapping.
        QVERIFY2(lines.size() >= 3, c.label);
        const QString text = QString::fromStdString(c.text);
        QString joined;
        for (const PageItem* line : lines) {
            QVERIFY2(!line->glyphs.isEmpty(), qPrintable(line->text));
            qsizetype glyphs = 0;
            for (const QGlyphRun& run : line->glyphs) {
                glyphs += run.glyphIndexes().size();
                // A glyph run is placed relative to the item's origin, so it is moved there before
                // it is compared with the box. One unit is allowed for rounding.
                const QRectF bounds = run.boundingRect().translated(line->origin);
                QVERIFY2(bounds.right() <= line->rect.right() + 1, qPrintable(line->text));
                QVERIFY2(bounds.left() >= line->rect.left() - 1, qPrintable(line->text));
            }
            // These texts need one glyph for each character, so a smaller number would mean that a
            // part of the line is not painted.
            QCOMPARE(glyphs, line->text.size());
            // A blank stands in for each line break.
            joined += line->text + ' ';
        }
        // Blanks are taken out on both sides, since a break may use one up. What remains must be
        // the same characters in the same order, wherever the lines were broken.
        QCOMPARE(QString(joined).remove(' '), QString(text).remove(' '));
        // A break inside a word would leave a blank that the text doesn't have, so the joined
        // lines equal the text only if each break took the place of a blank.
        if (c.atBlanks)
            QCOMPARE(joined.trimmed(), text);
    }
}

void ReportTest::foodListInTheGridsOrder() {
    const FoodListReport foods = FixtureFoodList();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    SetUpWriter(writer);
    const ReportLayout layout =
        LayoutReport(foods, writer, QSizeF(writer.width(), writer.height()));
    // Twelve foods fit on one page, so the search below needs no other.
    QCOMPARE(layout.pages.size(), std::size_t{1});
    if (const QString path = qEnvironmentVariable("ZEBA_FOODS_PDF"); !path.isEmpty()) {
        QVERIFY(WriteReportPdf(foods, path));
    }
    const QStringList texts = PageTexts(layout.pages[0]);
    // Column headings left to right, then the rows top to bottom with the grid's texts.
    QStringList expected;
    // The captions are compared without the blanks that the grid puts in front of some of them.
    for (const FoodColumn& column : foods.columns)
        expected << QString::fromStdString(column.caption).trimmed();
    qsizetype at = texts.indexOf(expected.front());
    QVERIFY(at >= 0);
    // The headings follow each other without other texts between them, from the first column to
    // the last.
    QCOMPARE(texts.mid(at, expected.size()), expected);
    qsizetype last = at;
    for (const auto& row : foods.rows) {
        // The search starts at the previous row's name, so a row out of order is not found, and
        // the index is then -1.
        const qsizetype name = texts.indexOf(QString::fromStdString(row[0]), last);
        QVERIFY2(name > last, row[0].c_str());
        // The cells of a row follow each other: name, category, protein. So protein lies two texts
        // after the name.
        QCOMPARE(texts[name + 2], QString::fromStdString(row[2]).trimmed()); // protein
        last = name;
    }
    QVERIFY(texts.contains("12 foods in the order of the grid"));
}

void ReportTest::foodListOfAGrid() {
    QWidget owner;
    // The grid belongs to the owner and is deleted with it.
    auto* grid = new TBrowse(&owner, 193, 0, 0, 600, 300);
    // The last argument says whether the column is shown. This one is hidden but its cells are
    // filled below, so it would be noticed in the report.
    grid->AddColumn(1, "Type", 1, false);
    grid->AddColumn(2, "Name", 22, true);
    grid->AddColumn(4, "Prot %", 6, true);
    grid->AddColumn(8, " p/Cal", 7, true);
    grid->AddColumn(9, "Vitae", 50, true);
    const char* rows[][4] = {{"Toast", "  9.70", "0.01235", "FE 1.50,"},
                             {"Egg", " 12.50", "", ""},
                             {"Apple", "  0.30", "0.00100", "C 4.60,"}};
    for (const auto& row : rows) {
        const int at = grid->AddRow();
        grid->SetCellText(1, "I", at);
        grid->SetCellText(2, row[0], at);
        grid->SetCellText(4, row[1], at);
        grid->SetCellText(8, row[2], at);
        grid->SetCellText(9, row[3], at);
    }
    // The field numbers 2, 4, 8 and 9 have gaps; the report numbers its columns from 0 in the
    // order they were added.
    const FoodListReport report = FoodListOfGrid(*grid, "fingred.db");
    // The hidden column is left out; the others keep their order, widths and texts, and the
    // columns of numbers are right-aligned.
    QCOMPARE(report.columns.size(), std::size_t{4});
    const char* captions[] = {"Name", "Prot %", " p/Cal", "Vitae"};
    const int widths[] = {22, 6, 7, 50};
    const bool right[] = {false, true, true, false};
    for (std::size_t k = 0; k < 4; ++k) {
        QCOMPARE(report.columns[k].caption, std::string(captions[k]));
        QCOMPARE(report.columns[k].widthChars, widths[k]);
        QCOMPARE(report.columns[k].alignRight, right[k]);
    }
    QCOMPARE(report.rows.size(), std::size_t{3});
    // Empty cells keep their place and the blanks in front of a number stay, so the row still
    // lines up with the columns.
    QCOMPARE(report.rows[1], (std::vector<std::string>{"Egg", " 12.50", "", ""}));
    QCOMPARE(report.rows[2][0], std::string("Apple"));
    QCOMPARE(report.tableName, std::string("fingred.db"));
}

void ReportTest::nutrientSummaryAndNamedVitae() {
    LogReport report = FixtureLogReport();
    // A code, the name to print and the unit, one text for each.
    report.codes = ReadVitaeCodes({"CA,Calcium,MG", "FE,Iron,MG", "C,Vitamin C,MG"});
    // A tiny upper level for iron, so that the mean day lies above it.
    GroupTargets targets;
    // The daily target comes first and the upper level second. Vitamin C gets neither.
    targets["CA"] = {1000, 2500};
    targets["FE"] = {8, 0.5};
    report.targets = targets;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    SetUpWriter(writer);
    const ReportLayout layout =
        LayoutReport(report, writer, QSizeF(writer.width(), writer.height()));
    // The texts of the whole report in one list, since the page of the summary is not fixed.
    QStringList texts;
    for (const ReportPage& page : layout.pages)
        texts << PageTexts(page);
    QCOMPARE(texts.filter("Nutrients, mean per day").size(), 1);
    for (const char* group : {"Vitamins", "Minerals"})
        QVERIFY2(texts.contains(group), group);
    // The mean of each code over the days, against its target.
    std::vector<LogRecord> days;
    for (const ReportDay& day : report.days)
        days.push_back(day.day);
    // The expected means are worked out from the day records alone, with the same codes, targets
    // and profile as the report.
    const NutrientPanel mean = MeanNutrientPanel(days, report.codes, &targets, report.profile);
    // Calcium is the first code given but the second row of the panel, so the name is checked
    // before its figures are used.
    const NutrientRow& calcium = mean.rows[1];
    QCOMPARE(QString::fromStdString(calcium.name), QStringLiteral("Calcium"));
    QVERIFY(texts.contains(QString::fromStdString(ShownAmount(calcium.amount)) + " mg"));
    // The share is there only for a nutrient with a target. Calcium has one, 1000, so it can be
    // read without asking.
    QVERIFY(texts.contains(QString::number(*calcium.Percent(), 'f', 0) + " %"));
    // Only iron is meant to be over its upper level, so the remark appears once.
    QCOMPARE(texts.filter("above UL 0.50 mg").size(), 1);
    // The day tables name the vitae: "Calcium 120 mg", no code blob.
    QVERIFY(!texts.filter(QRegularExpression("^Calcium \\d+ mg")).isEmpty());
    // Looks for the raw code at the start of a text or after a comma, where an unnamed list such
    // as "FE 0.7,CA 40," would have it.
    QVERIFY(texts.filter(QRegularExpression("(^|,)CA \\d")).isEmpty());
}

// Laying out text and the grid need a QApplication, which the main function made here provides.
// The moc file below has to be included because the test class is defined in this source.
QTEST_MAIN(ReportTest)
#include "report_test.moc"
