#pragma once

#include "trends/core/trend_chart.h"
#include "trends/core/trend_data.h"

#include <QRectF>
#include <QString>
#include <optional>
#include <string>
#include <vector>

class QFontMetricsF;
class QPainter;
class QPaintDevice;

// One chart of the trends window as data: the measure, its values and moving means over the
// span (means may start before it), and its target.
struct TrendsSeries {
    Measure measure;
    std::vector<TrendPoint> points;
    std::vector<TrendPoint> means;
    std::optional<double> target;
    TrendSummary summary;
};

// Everything the trends picture shows: the energy chart (stacked by meal kind when stacks
// are given), the chosen measure's chart and the summary, or a message saying what cannot be
// drawn.
struct TrendsPicture {
    QString message;
    DateSpan span;
    TrendsSeries energy;
    TrendsSeries measure;
    bool stacked = false;
    std::vector<MealStack> stacks;
};

// Where the parts of the picture go in a rectangle, and the two charts laid out in their plots.
struct TrendsLayout {
    QRectF energyPlot;
    QRectF measurePlot;
    TrendChart energy;
    TrendChart measure;
    QRectF summary;
};

TrendsLayout LayoutTrendsPicture(const TrendsPicture& picture, const QRectF& area,
                                 const QFontMetricsF& metrics);

// Paints the picture into the area; every device (widget, image, PDF page) draws the same.
void PaintTrends(QPainter& painter, const TrendsPicture& picture, const TrendsLayout& layout,
                 const QRectF& area);

// The picture on a white page of the device (the image or PDF writer's whole page).
bool PaintTrendsPage(QPaintDevice& device, const TrendsPicture& picture);

// The hover text of a date: its values in both charts, or that it has no entries.
QString HoverText(const TrendsPicture& picture, int32_t date);

// The caption of a heading kind (0 Breakfast ... 4 Snack), and of what lies under the day
// itself (kind 5).
QString MealKindCaption(int kind);

// The picture written as a PNG of the given size, or as one PDF page; false with the error's
// text when the file could not be written.
bool WriteTrendsPng(const TrendsPicture& picture, const QString& fileName, QSize size,
                    QString* error);
bool WriteTrendsPdf(const TrendsPicture& picture, const QString& fileName, QString* error);
