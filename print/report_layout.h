#pragma once

#include "print/core/report_data.h"

#include <QColor>
#include <QGlyphRun>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <variant>
#include <vector>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

// The log report or the food list report, laid out into pages and painted on any paged
// device (a printer, the print preview, a PDF writer). Layout and painting are apart, so what
// lands on which page can be looked at without painting.

using ReportData = std::variant<LogReport, FoodListReport>;

enum class FontRole { Title, Heading, Body, Bold, Small };

// What an item is on the page, beyond how it is drawn.
enum class ItemRole { Content, PageHeader, PageFooter, ChartBar, ChartTarget, ChartGrid };

// One thing drawn on a page, in the device's pixels, (0, 0) the top left of the paint area.
struct PageItem {
    enum class Kind { Text, Line, Frame, Fill };
    Kind kind = Kind::Text;
    ItemRole role = ItemRole::Content;
    QRectF rect; // a text's box, a frame or fill, or a line from top left to bottom right
    QString text;
    int flags = 0; // Qt alignment flags of a text
    FontRole font = FontRole::Body;
    QColor color = Qt::black;
    bool dashed = false; // a line
    // A text shaped for the device it was laid out for, drawn from origin (the top left of its
    // line) as is; none: the text is laid out again as it is painted.
    QList<QGlyphRun> glyphs;
    QPointF origin;
};

struct ReportPage {
    std::vector<PageItem> items;
};

struct ReportLayout {
    std::vector<ReportPage> pages;
    double fontScale = 1.0; // of every font, set where a wide table needs smaller type
};

// Lays the report out for a device whose paint area is pageSize (device pixels); the device
// gives the font metrics.
ReportLayout LayoutReport(const ReportData& report, QPaintDevice& device, const QSizeF& pageSize);

// Paints a laid-out report, a page at a time; false when the device cannot be painted on.
bool PaintLayout(const ReportLayout& layout, QPagedPaintDevice& device);

// Lays the report out for the device and paints it; gives the number of pages painted, 0 when
// the device could not be painted on.
int PaintReport(QPagedPaintDevice& device, const ReportData& report);

// The texts of a page in the order they were laid out, for looking at a layout.
QStringList PageTexts(const ReportPage& page);
