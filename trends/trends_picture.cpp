/*
 * Lays out, paints and saves the two charts, and writes the hover text of a day.
 * LayoutTrendsPicture divides a rectangle into plots and computes the charts in them, and
 * PaintTrends draws from that result, so both need the same rectangle and font. PaintTrendsPage
 * does the two steps for a whole device. The PNG and PDF writers go through it into memory and
 * touch the target file only once the bytes are complete. A picture with a message is painted as
 * that text alone.
 */
#include "trends/trends_picture.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <array>
#include <cmath>
#include <limits>

namespace {

const QColor kUnder(70, 130, 180);
const QColor kOver(222, 140, 60);
const QColor kNoTarget(120, 140, 160);
const QColor kMean(30, 30, 30);
const QColor kTarget(200, 30, 30);
const QColor kGrid(225, 225, 225);
// Indexed by meal kind, with one more at the end for what lies under the day itself. The values
// carry no alpha, which QColor ignores when made from a QRgb, so the colours come out opaque.
constexpr std::array<QRgb, kHeadingKinds + 1> kMealColours = {0xf2c14e, 0x5b9bd5, 0x9bbb59,
                                                              0x8064a2, 0xf79646, 0xa5a5a5};

QString Caption(const Measure& m) {
    QString text = QString::fromStdString(m.caption);
    if (!m.unit.empty())
        text += QStringLiteral(" (%1)").arg(QString::fromStdString(m.unit));
    return text;
}

QString Value(double value) {
    return QString::fromStdString(ValueText(value));
}

// The chart's positions are relative to the plot's top left corner, so plot.left() and plot.top()
// are added to each of them. The title, grid labels and date texts are drawn outside the plot, in
// the margins that LayoutTrendsPicture keeps free.
void PaintChart(QPainter& p, const QRectF& plot, const TrendChart& chart,
                const TrendsSeries& series, const QString& title, bool stacked) {
    const QFontMetricsF fm(p.font());
    const double lineHeight = fm.height();
    p.setPen(Qt::black);
    p.drawText(QPointF(plot.left(), plot.top() - lineHeight * 0.45), title);
    // Grid lines and their values.
    p.setPen(QPen(kGrid, 0));
    // The half step of slack keeps the top line when repeated adding has drifted a little above
    // the scale: for a scale of 2500 and a step of 500 the limit is 2750, and the last line is at
    // 2500. The step must be above 0 for the loop to end.
    for (double v = 0.0; v <= chart.scale + chart.gridStep / 2; v += chart.gridStep) {
        const double y = plot.top() + ValueY(chart, v);
        p.setPen(QPen(kGrid, 0));
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        p.setPen(Qt::darkGray);
        const QString label = Value(v);
        p.drawText(QPointF(plot.left() - fm.horizontalAdvance(label) - 6, y + fm.ascent() / 2.5),
                   label);
    }
    // Bars: a gap is a slot with nothing in it. Crisp edges, and where many days share a
    // pixel column only the highest of them is drawn: the picture is the same, the work is not.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    const bool crowded = chart.slot < 1.0;
    int column = std::numeric_limits<int>::min();
    double columnTop = 0.0;
    for (const TrendBar& bar : chart.bars) {
        const double left = plot.left() + bar.x;
        if (crowded) {
            const int here = static_cast<int>(std::floor(left));
            // A smaller top is a higher bar. Tops of 80, 95 and 60 in one column draw the first,
            // skip the second and paint the third over the first.
            if (here == column && bar.top >= columnTop)
                continue;
            if (here != column)
                column = here;
            columnTop = bar.top;
        }
        // A bar without segments falls through to the single colour below, even in a stacked
        // chart.
        if (stacked && !bar.segments.empty()) {
            for (const BarSegment& s : bar.segments)
                p.fillRect(QRectF(left, plot.top() + s.top, bar.width, s.height),
                           QColor(kMealColours[static_cast<std::size_t>(s.kind)]));
            continue;
        }
        // Without a target there is no over or under, so the neutral colour is used whatever
        // bar.over holds.
        p.fillRect(QRectF(left, plot.top() + bar.top, bar.width, bar.height),
                   !series.target ? kNoTarget
                   : bar.over     ? kOver
                                  : kUnder);
    }
    p.restore();
    // The moving mean, a point for each pixel column it passes.
    p.setPen(QPen(kMean, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const std::vector<ChartPoint>& run : chart.average) {
        QPolygonF line;
        line.reserve(static_cast<qsizetype>(std::min<std::size_t>(run.size(), 4096)));
        double lastX = -1e9;
        for (const ChartPoint& point : run) {
            const QPointF at(plot.left() + point.x, plot.top() + point.y);
            // A point less than a pixel from the start of the current column replaces the last
            // one. lastX stays put meanwhile, or a dense run would keep sliding along and collapse
            // into one point: x of 10.0, 10.4, 10.8 and 11.1 leaves 10.8 and 11.1.
            if (at.x() - lastX < 1.0 && !line.isEmpty()) {
                line.back() = at;
                continue;
            }
            line.push_back(at);
            lastX = at.x();
        }
        // A polyline of one point draws nothing, so a mean standing alone between gaps is drawn as
        // a dot.
        if (line.size() == 1)
            p.drawPoint(line.front());
        else
            p.drawPolyline(line);
    }
    // The target.
    if (chart.targetY && series.target) {
        const double y = plot.top() + *chart.targetY;
        p.setPen(QPen(kTarget, 1.5, Qt::DashLine));
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        const QString label = QStringLiteral("target %1").arg(Value(*series.target));
        p.drawText(QPointF(plot.right() - fm.horizontalAdvance(label) - 4, y - 3), label);
    }
    // Frame and date ticks.
    p.setPen(QPen(Qt::gray, 0));
    p.drawRect(plot);
    p.setPen(Qt::black);
    double lastEnd = -1e9;
    for (const DateTick& tick : chart.ticks) {
        const double x = plot.left() + tick.x;
        p.setPen(QPen(Qt::gray, 0));
        p.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 4));
        const QString text = QString::fromStdString(tick.text);
        // A date that would run into the previous one keeps its tick but loses its text. After a
        // text 50 wide at x 100, lastEnd is 158, so a tick at 140 stays bare. A text may reach up
        // to 30 past the plot's right edge.
        if (x < lastEnd || x + fm.horizontalAdvance(text) > plot.right() + 30)
            continue;
        p.setPen(Qt::black);
        p.drawText(QPointF(x + 2, plot.bottom() + 4 + fm.ascent()), text);
        lastEnd = x + fm.horizontalAdvance(text) + 8;
    }
}

} // namespace

// Any kind outside the heading kinds gets the caption for entries under the day, which lets the
// legend and the hover text loop one past the last heading.
QString MealKindCaption(int kind) {
    if (kind >= 0 && kind < kHeadingKinds)
        return QString::fromUtf8(
            kHeadingNames[static_cast<std::size_t>(kind)].data(),
            static_cast<qsizetype>(kHeadingNames[static_cast<std::size_t>(kind)].size()));
    return QStringLiteral("Under the day");
}

// Takes the fixed heights (titles, date ticks, summary) off the area first and shares the rest 55
// to 45 between the charts. With an area 600 high and a line of 15, a title takes 24, the ticks 25
// and the summary 42, which leaves 460: 253 for energy and 207 for the measure. The lower limits
// keep the plots' sizes positive in a very small area.
TrendsLayout LayoutTrendsPicture(const TrendsPicture& picture, const QRectF& area,
                                 const QFontMetricsF& metrics) {
    TrendsLayout layout;
    const double line = metrics.height();
    // Room for a grid label of six digits, plus the gap PaintChart leaves between label and plot.
    const double left = area.left() + metrics.horizontalAdvance(QStringLiteral("000000")) + 10;
    const double right = area.right() - 14;
    const double title = line * 1.6;
    const double ticks = line + 10;
    const double summaryHeight = line * 2 + 12;
    const double plots = std::max(area.height() - 2 * (title + ticks) - summaryHeight, 20.0);
    const double energyHeight = plots * 0.55;
    const double width = std::max(right - left, 10.0);
    layout.energyPlot = QRectF(left, area.top() + title, width, energyHeight);
    layout.measurePlot =
        QRectF(left, layout.energyPlot.bottom() + ticks + title, width, plots - energyHeight);
    layout.summary = QRectF(area.left() + 8, layout.measurePlot.bottom() + ticks, area.width() - 16,
                            summaryHeight);
    // The plots are placed, but the charts stay empty: with a message the picture may have no span
    // to lay out.
    if (!picture.message.isEmpty())
        return layout;
    layout.energy = LayoutTrendChart(picture.span, picture.energy.points, picture.energy.means,
                                     picture.energy.target, width, energyHeight,
                                     picture.stacked ? &picture.stacks : nullptr);
    layout.measure = LayoutTrendChart(picture.span, picture.measure.points, picture.measure.means,
                                      picture.measure.target, width, plots - energyHeight);
    return layout;
}

// The area serves only to centre a message; the charts go where the layout says, so a layout made
// for another rectangle would be painted in the wrong place.
void PaintTrends(QPainter& p, const TrendsPicture& picture, const TrendsLayout& layout,
                 const QRectF& area) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    if (!picture.message.isEmpty()) {
        p.setPen(Qt::black);
        p.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, picture.message);
        p.restore();
        return;
    }
    const QFontMetricsF fm(p.font());
    QString energyTitle = Caption(picture.energy.measure) +
                          QStringLiteral(", %1 to %2; line: 7-day mean")
                              .arg(QString::fromStdString(DayText(picture.span.first)),
                                   QString::fromStdString(DayText(picture.span.last)));
    PaintChart(p, layout.energyPlot, layout.energy, picture.energy, energyTitle, picture.stacked);
    if (picture.stacked) {
        // The legend of the meal kinds, at the right of the title line.
        double x = layout.energyPlot.right();
        const double y = layout.energyPlot.top() - fm.height() * 0.45;
        // Runs from the last kind to the first because x moves leftwards from the plot's right
        // edge, each text being placed before its colour square. Read from the left, the legend is
        // then in the order of the kinds.
        for (int kind = kHeadingKinds; kind >= 0; --kind) {
            const QString text = MealKindCaption(kind);
            x -= fm.horizontalAdvance(text) + 4;
            p.setPen(Qt::black);
            p.drawText(QPointF(x, y), text);
            x -= fm.ascent() + 2;
            p.fillRect(QRectF(x, y - fm.ascent() + 1, fm.ascent() - 2, fm.ascent() - 2),
                       QColor(kMealColours[static_cast<std::size_t>(kind)]));
            x -= 10;
        }
    }
    PaintChart(p, layout.measurePlot, layout.measure, picture.measure,
               Caption(picture.measure.measure), false);
    p.setPen(Qt::black);
    const QString summary =
        QString::fromStdString(SummaryText(picture.energy.summary, picture.energy.measure)) +
        QLatin1Char('\n') +
        QString::fromStdString(SummaryText(picture.measure.summary, picture.measure.measure));
    p.drawText(layout.summary, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, summary);
    p.restore();
}

bool PaintTrendsPage(QPaintDevice& device, const TrendsPicture& picture) {
    QPainter p;
    if (!p.begin(&device))
        return false;
    const QRectF area(0, 0, device.width(), device.height());
    p.fillRect(area, Qt::white);
    QFont font = p.font();
    font.setPointSizeF(9.0);
    p.setFont(font);
    // Made after the font is set, so the layout measures the text as it will be drawn.
    const TrendsLayout layout =
        LayoutTrendsPicture(picture, area.adjusted(8, 8, -8, -8), QFontMetricsF(p.font()));
    PaintTrends(p, picture, layout, area.adjusted(8, 8, -8, -8));
    // Ended here so that the result reaches the caller, which the destructor could not pass on.
    return p.end();
}

namespace {

// Finds the date by binary search, so points and means must be in date order. The mean is looked
// up by date and not by the point's index, because the means may start before the span and the two
// lists then do not line up.
QString PointText(const TrendsSeries& s, int32_t date) {
    const auto point = std::lower_bound(s.points.begin(), s.points.end(), date,
                                        [](const TrendPoint& a, int32_t d) { return a.date < d; });
    const QString caption = QString::fromStdString(s.measure.caption);
    const QString unit = QString::fromStdString(s.measure.unit);
    if (point == s.points.end() || point->date != date)
        return QStringLiteral("%1: no value").arg(caption);
    // With an empty unit the pattern leaves a space at the end, which trimmed() takes off.
    QString text = QStringLiteral("%1: %2 %3").arg(caption, Value(point->value), unit).trimmed();
    const auto mean = std::lower_bound(s.means.begin(), s.means.end(), date,
                                       [](const TrendPoint& a, int32_t d) { return a.date < d; });
    if (mean != s.means.end() && mean->date == date)
        text += QStringLiteral(" (7-day mean %1)").arg(Value(mean->value));
    return text;
}

} // namespace

// The energy series decides whether the day has entries at all; the chosen measure can still lack
// a value on a day that has some.
QString HoverText(const TrendsPicture& picture, int32_t date) {
    QString text = QString::fromStdString(DayText(date));
    const auto point =
        std::lower_bound(picture.energy.points.begin(), picture.energy.points.end(), date,
                         [](const TrendPoint& a, int32_t d) { return a.date < d; });
    if (point == picture.energy.points.end() || point->date != date)
        return text + QStringLiteral(": no entries");
    text += QStringLiteral("\n") + PointText(picture.energy, date);
    if (picture.stacked) {
        const auto stack =
            std::lower_bound(picture.stacks.begin(), picture.stacks.end(), date,
                             [](const MealStack& a, int32_t d) { return a.date < d; });
        if (stack != picture.stacks.end() && stack->date == date) {
            for (std::size_t kind = 0; kind < stack->parts.size(); ++kind) {
                // Kinds that add nothing are left out, so the text lists just the parts visible in
                // the bar.
                if (stack->parts[kind] != 0.0)
                    text += QStringLiteral("\n  %1: %2 kcal")
                                .arg(MealKindCaption(static_cast<int>(kind)),
                                     Value(stack->parts[kind]));
            }
        }
    }
    return text + QStringLiteral("\n") + PointText(picture.measure, date);
}

namespace {

// QSaveFile writes to a temporary file and puts it in place on commit, so a failed or short write
// leaves an existing file of that name as it was. The three steps run in order and stop at the
// first that fails.
bool SaveBytes(const QByteArray& bytes, const QString& fileName, QString* error) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

bool WriteTrendsPng(const TrendsPicture& picture, const QString& fileName, QSize size,
                    QString* error) {
    // Each side has its own lower limit: a size of 100 by 400 gives an image of 200 by 400.
    QImage image(size.expandedTo(QSize(200, 150)), QImage::Format_RGB32);
    if (!PaintTrendsPage(image, picture)) {
        if (error)
            *error = QStringLiteral("the picture could not be drawn");
        return false;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        if (error)
            *error = QStringLiteral("the picture could not be encoded as PNG");
        return false;
    }
    return SaveBytes(bytes, fileName, error);
}

bool WriteTrendsPdf(const TrendsPicture& picture, const QString& fileName, QString* error) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bool painted = false;
    {
        // The inner block destroys the writer before the bytes are used, so nothing of the PDF can
        // still be waiting to be written to the buffer.
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Zeba"));
        writer.setTitle(QStringLiteral("Trends"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                         QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter));
        // The layout uses fixed distances such as 8 and 14 units, which would shrink to almost
        // nothing at the writer's default of 1200 dots per inch. At 96 the space inside the
        // margins is about 1032 by 703 units.
        writer.setResolution(96);
        painted = PaintTrendsPage(writer, picture);
    }
    if (!painted) {
        if (error)
            *error = QStringLiteral("the page could not be drawn");
        return false;
    }
    return SaveBytes(bytes, fileName, error);
}
