/*
 * Turns a report into pages of placed items and draws them. LayoutReport picks LayoutLog or
 * LayoutFoods; both move a Pager down the page, which holds the cursor, the pages made so far and
 * the cache of shaped text, while Table breaks rows into cells on top of it. Pager::Finish adds
 * headers and footers at the end and gives the pages away, so it comes last. PaintLayout then
 * replays the items in the order they were added. All coordinates are in units of the measured
 * device, so a layout must be painted on one with the same metrics.
 */
#include "print/report_layout.h"

#include "base/c_format.h"
#include "base/text_fields.h"
#include "log/core/entry_values.h"
#include "log/core/rda_text.h"
#include "print/core/report_summary.h"

#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>

namespace {

const QColor kBandColor(232, 236, 242);
const QColor kStripeColor(246, 246, 246);
const QColor kRuleColor(120, 120, 120);
// Doubles as the plain fill of the nutrient bars; kOverColor marks only chart bars and their
// legend entry.
const QColor kUnderColor(70, 130, 180);
const QColor kOverColor(230, 140, 40);
// Above a tolerable upper intake level: red, and said in words.
const QColor kAboveUlColor(192, 32, 32);
const QColor kTargetColor(200, 30, 30);
const QColor kGridColor(210, 210, 210);

QFont FontFor(FontRole role, double scale) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    double points = 9.0;
    switch (role) {
    case FontRole::Title:
        points = 16.0;
        font.setBold(true);
        break;
    case FontRole::Heading:
        points = 11.0;
        font.setBold(true);
        break;
    case FontRole::Body:
        break;
    case FontRole::Bold:
        font.setBold(true);
        break;
    case FontRole::Small:
        points = 7.5;
        break;
    }
    font.setPointSizeF(points * scale);
    return font;
}

QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A line of a laid-out text: its characters, its glyphs (from the top left of the line) and
// its size.
struct ShapedLine {
    QString text;
    QList<QGlyphRun> glyphs;
    double width = 0;
    double height = 0;
};

// Pages being filled from the top; the page header and footer are added once the number of
// pages is known.
class Pager {
public:
    Pager(QPaintDevice& device, const QSizeF& pageSize, double fontScale)
        : m_device(device), m_size(pageSize), m_scale(fontScale) {
        // The content area leaves 2.2 small lines free at each end. At the top the header takes
        // one line and its rule lies at 1.3, which leaves 0.9 below the rule; at the bottom the
        // footer takes the last line, with 1.2 free above it.
        const double small = LineHeight(FontRole::Small);
        m_top = small * 2.2;
        m_bottom = m_size.height() - small * 2.2;
        m_pages.emplace_back();
        m_y = m_top;
    }

    QFontMetricsF Metrics(FontRole role) const {
        return QFontMetricsF(FontFor(role, m_scale), &m_device);
    }

    // A text broken into lines that fit a width, at word ends where it can, anywhere where it
    // must (vitae texts have no blanks after their commas), each line shaped for the device.
    // Shaping is most of what laying out and painting cost, and a report repeats many of its
    // texts (numbers, categories), so each is shaped once, when it is laid out.
    const std::vector<ShapedLine>& Lines(FontRole role, double width, const QString& text) {
        // Node-based: the lines handed out stay where they are as more are added.
        std::unordered_map<QString, std::vector<ShapedLine>>& known =
            m_lines[{static_cast<int>(role), width}];
        // The width in the key is compared exactly, which works because a column's width comes
        // from the same arithmetic for each row. Another indent of the first cell gives another
        // width and so its own set of entries.
        if (const auto found = known.find(text); found != known.end())
            return found->second;
        std::vector<ShapedLine> lines;
        // A false return leaves lines empty, so the slower path below can fill the same vector.
        if (LatinLines(role, width, text, lines))
            return known.emplace(text, std::move(lines)).first->second;
        QTextLayout layout(text, FontFor(role, m_scale), &m_device);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            // Padding and indent can leave a narrow column with no width or less; one unit is the
            // floor, here as in LatinLines.
            line.setLineWidth(std::max(width, 1.0));
            // Each line sits at the origin, so its glyph positions count from its own top left and
            // not from that of the whole text. Text adds the place on the page later.
            line.setPosition(QPointF(0, 0));
            lines.push_back({text.mid(line.textStart(), line.textLength()).trimmed(),
                             {},
                             line.naturalTextWidth(),
                             line.height()});
        }
        layout.endLayout();
        // Glyphs are taken once the layout has ended. The loop above stored one entry for each
        // line created, so index k names the same line in both.
        for (int k = 0; k < layout.lineCount(); ++k)
            lines[static_cast<std::size_t>(k)].glyphs = layout.lineAt(k).glyphRuns();
        // A text that gave no line still counts as one empty line, so a cell always has an entry
        // and a row a height.
        if (lines.empty())
            lines.push_back({});
        return known.emplace(text, std::move(lines)).first->second;
    }
    // Latin text with every character in the report's font needs nothing of shaping but its
    // glyphs and their kerned advances: its lines are broken after blanks and hyphens where
    // that fits, anywhere where it must, as QTextLayout breaks them, at a fraction of its cost.
    // Any other text (another script, a character the font lacks) is left to QTextLayout.
    bool LatinLines(FontRole role, double width, const QString& text,
                    std::vector<ShapedLine>& lines) {
        // The raw font is made at first use and kept per role. An invalid one is kept too, and
        // sends each text of that role to QTextLayout.
        auto& raw = m_raw[static_cast<int>(role)];
        if (!raw)
            raw = QRawFont::fromFont(QFont(FontFor(role, m_scale), &m_device));
        if (!raw->isValid())
            return false;
        // Control characters such as tabs and line breaks lie below 0x20 and are left to
        // QTextLayout. So is everything from 0x250 on, combining marks and other scripts among
        // them.
        for (const QChar c : text) {
            if (c.unicode() < 0x20 || c.unicode() >= 0x250)
                return false;
        }
        // Index k has to mean the same character in text, glyphs and advances, so the counts must
        // agree. Glyph 0 is a font's mark for a missing character; the whole text then goes to
        // QTextLayout, which can borrow from another font.
        const QList<quint32> glyphs = raw->glyphIndexesForString(text);
        if (glyphs.size() != text.size() || glyphs.contains(0u))
            return false;
        const QList<QPointF> advances =
            raw->advancesForGlyphIndexes(glyphs, QRawFont::KernedAdvances);
        if (advances.size() != glyphs.size())
            return false;
        const auto blank = [&](qsizetype k) { return text[k] == QLatin1Char(' '); };
        const double limit = std::max(width, 1.0);
        const qsizetype n = text.size();
        const double ascent = raw->ascent();
        const double height = std::ceil(raw->ascent() + raw->descent()); // as QTextLine::height()
        qsizetype start = 0;
        // lines.empty() lets an empty text through once, which gives a single line with a height
        // and no glyphs. Otherwise each turn takes at least one character, so the loop ends.
        while (start < n || lines.empty()) {
            // The line runs to its last break that fits: after a blank (blanks hang past the
            // width) or a hyphen, else before the first character that does not fit.
            qsizetype end = n;
            qsizetype lastBreak = -1;
            double x = 0;
            for (qsizetype k = start; k < n; ++k) {
                if (blank(k)) {
                    lastBreak = k;
                    x += advances[k].x();
                    continue;
                }
                // With advances of 10 and a limit of 50, "aaa bbb" reaches 40 after the blank, the
                // first b fills it to 50 and the second overflows, so the line ends at the blank,
                // index 3. "abcdefg" has no break and is cut before its sixth character. The test
                // k > start lets a character wider than the column still be taken, without which
                // the line would stay empty and the loop stand still.
                if (x + advances[k].x() > limit && k > start) {
                    end = lastBreak > start ? lastBreak : k;
                    break;
                }
                x += advances[k].x();
                // The hyphen stays on its line, so the break lies after it: "ab-cdef" under a
                // limit of five such characters becomes ab- and cdef. Before a blank, the blank
                // itself serves as the break.
                if (text[k] == QLatin1Char('-') && k + 1 < n && !blank(k + 1))
                    lastBreak = k + 1;
            }
            qsizetype last = end;
            // Trailing blanks count neither in the width nor among the glyphs, so right-aligned
            // text ends flush with its box.
            while (last > start && blank(last - 1))
                --last;
            ShapedLine line;
            line.text = text.mid(start, last - start).trimmed();
            line.height = height;
            QList<QPointF> positions;
            positions.reserve(last - start);
            double at = 0;
            for (qsizetype k = start; k < last; ++k) {
                // Glyph positions lie on the baseline; the ascent as y makes them count from the
                // top of the line.
                positions.append(QPointF(at, ascent));
                at += advances[k].x();
            }
            line.width = at;
            if (last > start) {
                QGlyphRun run;
                run.setRawFont(*raw);
                run.setGlyphIndexes(glyphs.mid(start, last - start));
                run.setPositions(positions);
                line.glyphs.append(run);
            }
            lines.push_back(std::move(line));
            start = end;
            // Blanks at the break are swallowed, so that the next line does not begin with a gap.
            while (start < n && blank(start))
                ++start;
        }
        return true;
    }

    double LineHeight(FontRole role) const { return Metrics(role).lineSpacing(); }
    double Width() const { return m_size.width(); }
    double ContentHeight() const { return m_bottom - m_top; }
    QPaintDevice& Device() const { return m_device; }
    double Scale() const { return m_scale; }

    double Y() const { return m_y; }
    void Advance(double height) { m_y += height; }
    // The 0.01 absorbs rounding: heights added one by one may end a trace past a sum worked out
    // beforehand.
    bool Fits(double height) const { return m_y + height <= m_bottom + 0.01; }
    bool AtTop() const { return m_y <= m_top + 0.01; }

    void NewPage() {
        m_pages.emplace_back();
        m_y = m_top;
    }

    void Add(PageItem item) { m_pages.back().items.push_back(std::move(item)); }

    void Text(const QRectF& rect, const QString& text, FontRole font,
              int flags = Qt::AlignLeft | Qt::AlignVCenter, QColor color = Qt::black,
              ItemRole role = ItemRole::Content) {
        PageItem item;
        item.kind = PageItem::Kind::Text;
        item.role = role;
        item.rect = rect;
        item.text = text;
        item.flags = flags;
        item.font = font;
        item.color = color;
        Add(std::move(item));
    }
    // A line laid out by Lines, placed in its box as QPainter places a text; one that does not
    // fit is left to QPainter, which clips it to the box.
    void Text(const QRectF& rect, const ShapedLine& line, FontRole font, int flags) {
        // The plain text goes in first, since PageTexts reads it and painting falls back on it.
        // The glyphs are then put into that same item, which back() still names because nothing
        // was added in between.
        Text(rect, line.text, font, flags);
        if (line.width > rect.width() + 0.01 || line.height > rect.height() + 0.01)
            return;
        double x = rect.left();
        if (flags & Qt::AlignRight)
            x = rect.right() - line.width;
        else if (flags & Qt::AlignHCenter)
            x = rect.left() + (rect.width() - line.width) / 2;
        double y = rect.top();
        if (flags & Qt::AlignBottom)
            y = rect.bottom() - line.height;
        else if (flags & Qt::AlignVCenter)
            y = rect.top() + (rect.height() - line.height) / 2;
        PageItem& item = m_pages.back().items.back();
        item.glyphs = line.glyphs;
        item.origin = QPointF(x, y);
    }
    void Line(QPointF from, QPointF to, QColor color = kRuleColor, bool dashed = false,
              ItemRole role = ItemRole::Content) {
        PageItem item;
        item.kind = PageItem::Kind::Line;
        item.role = role;
        // The two ends are kept as the corners of the rectangle; painting draws from its top left
        // to its bottom right and so gets them back.
        item.rect = QRectF(from, to);
        item.color = color;
        item.dashed = dashed;
        Add(std::move(item));
    }
    void Fill(const QRectF& rect, QColor color, ItemRole role = ItemRole::Content) {
        PageItem item;
        item.kind = PageItem::Kind::Fill;
        item.role = role;
        item.rect = rect;
        item.color = color;
        Add(std::move(item));
    }
    void Frame(const QRectF& rect, QColor color = kRuleColor) {
        PageItem item;
        item.kind = PageItem::Kind::Frame;
        item.rect = rect;
        item.color = color;
        Add(std::move(item));
    }

    // A full-width line of text at the cursor.
    void TextLine(const QString& text, FontRole font, QColor color = Qt::black) {
        const double h = LineHeight(font);
        Text(QRectF(0, m_y, Width(), h), text, font, Qt::AlignLeft | Qt::AlignVCenter, color);
        m_y += h;
    }

    // Moves the pages into the result, so it ends the Pager's work: items added afterwards would
    // have no page to go to.
    ReportLayout Finish(const QString& headerLeft, const QString& headerRight) {
        const double small = LineHeight(FontRole::Small);
        const int count = static_cast<int>(m_pages.size());
        for (int k = 0; k < count; ++k) {
            ReportPage& page = m_pages[static_cast<std::size_t>(k)];
            const auto add = [&](QRectF rect, QString text, int flags, ItemRole role) {
                PageItem item;
                item.role = role;
                item.rect = rect;
                item.text = std::move(text);
                item.flags = flags;
                item.font = FontRole::Small;
                item.color = QColor(60, 60, 60);
                page.items.push_back(std::move(item));
            };
            const QRectF header(0, 0, Width(), small);
            add(header, headerLeft, Qt::AlignLeft | Qt::AlignVCenter, ItemRole::PageHeader);
            add(header, headerRight, Qt::AlignRight | Qt::AlignVCenter, ItemRole::PageHeader);
            PageItem rule;
            rule.kind = PageItem::Kind::Line;
            rule.role = ItemRole::PageHeader;
            rule.rect = QRectF(QPointF(0, small * 1.3), QPointF(Width(), small * 1.3));
            rule.color = kRuleColor;
            page.items.push_back(rule);
            add(QRectF(0, m_size.height() - small, Width(), small),
                QStringLiteral("Page %1 of %2").arg(k + 1).arg(count), Qt::AlignCenter,
                ItemRole::PageFooter);
        }
        return ReportLayout{std::move(m_pages), m_scale};
    }

private:
    QPaintDevice& m_device;
    QSizeF m_size;
    double m_scale;
    double m_top = 0, m_bottom = 0, m_y = 0;
    std::vector<ReportPage> m_pages;
    std::map<std::pair<int, double>, std::unordered_map<QString, std::vector<ShapedLine>>> m_lines;
    std::map<int, std::optional<QRawFont>> m_raw;
};

struct TableColumn {
    QString caption;
    double width = 0;
    int align = Qt::AlignLeft;
};

struct TableRow {
    QStringList cells;
    FontRole font = FontRole::Body;
    double indent = 0; // of the first cell
    bool ruleAbove = false;
    bool stripe = false;
};

class Table {
public:
    Table(Pager& pager, std::vector<TableColumn> columns)
        : m_pager(pager), m_columns(std::move(columns)) {
        // Taken from Body whatever a row's own font is, so the cells of bold and plain rows start
        // at the same place.
        m_pad = m_pager.Metrics(FontRole::Body).averageCharWidth() * 0.6;
    }

    double HeadingsHeight() const { return m_pager.LineHeight(FontRole::Bold) * 1.3; }

    void Headings() {
        const double h = HeadingsHeight();
        double x = 0;
        for (const TableColumn& column : m_columns) {
            m_pager.Text(QRectF(x + m_pad, m_pager.Y(), column.width - 2 * m_pad, h),
                         column.caption, FontRole::Bold, column.align | Qt::AlignVCenter);
            x += column.width;
        }
        m_pager.Line(QPointF(0, m_pager.Y() + h), QPointF(m_pager.Width(), m_pager.Y() + h));
        m_pager.Advance(h);
    }

    // The lines of each cell of a row.
    std::vector<const std::vector<ShapedLine>*> Wrap(const TableRow& row) const {
        std::vector<const std::vector<ShapedLine>*> cells;
        cells.reserve(m_columns.size());
        for (std::size_t c = 0; c < m_columns.size(); ++c) {
            // A row may have fewer cells than the table has columns, and the rest stay blank;
            // cells beyond the last column are not laid out.
            const QString text = c < static_cast<std::size_t>(row.cells.size())
                                     ? row.cells[static_cast<qsizetype>(c)]
                                     : QString();
            // The same width as the box that Row makes. Lines shaped for a wider one could
            // overflow that box and would then be drawn as plain text, clipped, instead of from
            // their glyphs.
            const double width = m_columns[c].width - 2 * m_pad - (c == 0 ? row.indent : 0.0);
            cells.push_back(&m_pager.Lines(row.font, width, text));
        }
        return cells;
    }

    // Has to agree with the height Row works out for itself, since LayDay uses it to decide
    // whether the opening of a day fits. A row of two lines takes twice the line height plus half
    // a padding, of which Row leaves one half above the text and the other below.
    double Height(const TableRow& row) const {
        std::size_t lines = 1;
        for (const std::vector<ShapedLine>* cell : Wrap(row))
            lines = std::max(lines, cell->size());
        return static_cast<double>(lines) * m_pager.LineHeight(row.font) + m_pad * 0.5;
    }

    // Lays a row at the cursor; when it does not fit, onBreak starts the next page first.
    void Row(const TableRow& row, const std::function<void()>& onBreak) {
        // The pointers survive onBreak because the Pager's cache neither moves nor drops an entry.
        const std::vector<const std::vector<ShapedLine>*> cells = Wrap(row);
        std::size_t lines = 1;
        for (const std::vector<ShapedLine>* cell : cells)
            lines = std::max(lines, cell->size());
        const double lineHeight = m_pager.LineHeight(row.font);
        const double height = static_cast<double>(lines) * lineHeight + m_pad * 0.5;
        // On a page that has nothing on it yet, a break would only leave that page blank, so the
        // row is laid there whatever its height.
        if (!m_pager.Fits(height) && !m_pager.AtTop())
            onBreak();
        // Read after the break, which moves the cursor to a new page and below the repeated
        // headings.
        const double top = m_pager.Y();
        // The stripe is added before the text, as items are painted in order and it would
        // otherwise cover the words.
        if (row.stripe)
            m_pager.Fill(QRectF(0, top, m_pager.Width(), height), kStripeColor);
        if (row.ruleAbove)
            m_pager.Line(QPointF(0, top), QPointF(m_pager.Width(), top));
        double x = 0;
        for (std::size_t c = 0; c < m_columns.size(); ++c) {
            const double indent = c == 0 ? row.indent : 0.0;
            const double left = x + m_pad + indent;
            const double width = m_columns[c].width - 2 * m_pad - indent;
            double y = top + m_pad * 0.25;
            for (const ShapedLine& line : *cells[c]) {
                if (!line.text.isEmpty())
                    m_pager.Text(QRectF(left, y, width, lineHeight), line, row.font,
                                 m_columns[c].align | Qt::AlignVCenter);
                y += lineHeight;
            }
            x += m_columns[c].width;
        }
        m_pager.Advance(height);
    }

private:
    Pager& m_pager;
    std::vector<TableColumn> m_columns;
    double m_pad = 0;
};

// ---- the log report ----

QString DateRangeText(const LogReport& report) {
    if (report.days.empty())
        return QStringLiteral("no days");
    const QString first = Q(report.days.front().dateText);
    const QString last = Q(report.days.back().dateText);
    // Counts the days in the report, not the calendar days between the two dates: a log with
    // entries on three days of a week reads as 3 days.
    const auto count = static_cast<int>(report.days.size());
    return (count == 1 ? first : first + QStringLiteral(" to ") + last) +
           QStringLiteral(", %1 %2").arg(count).arg(count == 1 ? "day" : "days");
}

// The vitae named and in their units where FVITS.LST names them.
QStringList ValueCells(const LogRecord& record, const QString& name,
                       const std::vector<VitaeCode>& codes) {
    // Six cells in the order of LogColumns, so a change to one needs the other. Lines, groups and
    // the day's total all come through here, because a day's own record has the same type as a
    // line. Without codes the vitae text is shown as stored.
    return {name,
            Q(CFormat("%dg", record.grams)),
            Q(CFormat("%.0fg", record.protein)),
            Q(CFormat("%dkc", record.kcal)),
            Q(CFormat("%d%%", FatEnergyPercent(record))),
            Q(codes.empty() ? std::string(FieldText(record.vitae))
                            : NamedVitae(FieldText(record.vitae), codes, ", "))};
}

std::vector<TableColumn> LogColumns(double width) {
    const int right = Qt::AlignRight;
    // Shares of the page width that add up to 1, so the columns fill it; what one gains another
    // has to give.
    const double fractions[] = {0.30, 0.08, 0.09, 0.09, 0.07, 0.37};
    const char* captions[] = {"Food", "Grams", "Protein", "Energy", "Fat", "Vitamins and minerals"};
    std::vector<TableColumn> columns;
    columns.reserve(6);
    for (int k = 0; k < 6; ++k)
        columns.push_back({QString::fromLatin1(captions[k]), width * fractions[k],
                           k >= 1 && k <= 4 ? right : int(Qt::AlignLeft)});
    return columns;
}

// Leaves the cursor below the band. DayHeadingHeight repeats this height for the space test in
// LayDay, so the two have to change together. The date and the energy text share one box, aligned
// to its opposite ends.
void DayHeading(Pager& pager, const ReportDay& day, int16_t targetKcal, bool continued) {
    const double h = pager.LineHeight(FontRole::Heading) * 1.3;
    pager.Fill(QRectF(0, pager.Y(), pager.Width(), h), kBandColor);
    const double pad = pager.Metrics(FontRole::Body).averageCharWidth();
    const QString date = Q(day.dateText) + (continued ? QStringLiteral(" (continued)") : QString());
    const QRectF band(pad, pager.Y(), pager.Width() - 2 * pad, h);
    pager.Text(band, date, FontRole::Heading);
    // Against the target the report's header gives, not the one the day was last saved with.
    pager.Text(band, Q(RdaText(day.day.kcal, targetKcal)), FontRole::Body,
               Qt::AlignRight | Qt::AlignVCenter);
    pager.Advance(h);
}

double DayHeadingHeight(const Pager& pager) {
    return pager.LineHeight(FontRole::Heading) * 1.3;
}

// Builds all rows before placing any, because the height of the first one decides where the day
// begins. A day without lines is opened by its total instead.
void LayDay(Pager& pager, const ReportDay& day, int16_t targetKcal,
            const std::vector<VitaeCode>& codes) {
    Table table(pager, LogColumns(pager.Width()));
    std::vector<TableRow> rows;
    const double em = pager.Metrics(FontRole::Body).averageCharWidth() * 2;
    int groupLevel = 0; // grouping level of the lines that follow: 0 directly under the day
    bool stripe = false;
    for (const LogRecord& line : day.lines) {
        TableRow row;
        // An entry takes its indent from the last group line above it, not from its own level.
        if (IsEntryLevel(line.level)) {
            row.cells = ValueCells(line, Q(FieldText(line.name)), codes);
            row.indent = em * groupLevel;
            row.stripe = stripe;
            stripe = !stripe;
        } else {
            // A level 1 group sits at indent 0 with its entries at one em; a level 2 group sits at
            // one em with its entries at two. Levels below 1 count as 1, which keeps the indent
            // from going negative. Striping restarts, so the first entry under a group is plain.
            groupLevel = std::max<int>(line.level, 1);
            row.cells = ValueCells(line, Q(FieldText(line.name)), codes);
            row.font = FontRole::Bold;
            row.indent = em * (groupLevel - 1);
            stripe = false;
        }
        rows.push_back(std::move(row));
    }
    TableRow totals;
    totals.cells = ValueCells(day.day, QStringLiteral("Day total"), codes);
    totals.font = FontRole::Bold;
    totals.ruleAbove = true;

    // A day starts on a new page unless its heading, the column headings and its first row fit.
    const double opening = DayHeadingHeight(pager) + table.HeadingsHeight() +
                           table.Height(rows.empty() ? totals : rows.front());
    if (!pager.Fits(opening) && !pager.AtTop())
        pager.NewPage();
    DayHeading(pager, day, targetKcal, false);
    table.Headings();
    // Row calls this for a line or the total that does not fit. The repeated headings take their
    // space on the new page before the row is placed.
    const auto onBreak = [&] {
        pager.NewPage();
        DayHeading(pager, day, targetKcal, true);
        table.Headings();
    };
    for (const TableRow& row : rows)
        table.Row(row, onBreak);
    table.Row(totals, onBreak);
    pager.Advance(pager.LineHeight(FontRole::Body));
}

// Each code's mean per day against its target, with bars, in the pane's groups and names.
void LayNutrients(Pager& pager, const LogReport& report) {
    std::vector<LogRecord> days;
    days.reserve(report.days.size());
    for (const ReportDay& day : report.days)
        days.push_back(day.day);
    // Absent targets are passed as a null pointer. A row without a target gets neither a
    // percentage nor a bar below.
    const NutrientPanel panel = MeanNutrientPanel(
        days, report.codes, report.targets ? &*report.targets : nullptr, report.profile);
    const double line = pager.LineHeight(FontRole::Body) * 1.15;
    const double headingHeight = pager.LineHeight(FontRole::Heading) * 1.5;
    // Asks for six lines of room below the heading, so that the section does not begin with a
    // heading alone at the foot of a page.
    if (!pager.Fits(headingHeight + 6 * line) && !pager.AtTop())
        pager.NewPage();
    pager.TextLine(QStringLiteral("Nutrients, mean per day"), FontRole::Heading);
    if (!report.targets)
        pager.TextLine(QStringLiteral("FDRI.LST was not found: no daily targets are shown."),
                       FontRole::Small, kAboveUlColor);
    pager.Advance(pager.LineHeight(FontRole::Heading) * 0.3);
    const double w = pager.Width();
    const double nameW = w * 0.28;
    const double amountW = w * 0.14;
    const double targetW = w * 0.16;
    const double percentW = w * 0.09;
    // The four columns and the gap take 0.28 + 0.14 + 0.16 + 0.09 + 0.02 = 0.69 of the width,
    // which leaves 0.31 for the bars.
    const double barX = nameW + amountW + targetW + percentW + w * 0.02;
    const double barW = w - barX;
    // Lays one nutrient at the cursor and starts a new page by itself when the line does not fit.
    // share asks for whole numbers, as the unit kcal does.
    const auto row = [&](const NutrientRow& r, bool share) {
        if (!pager.Fits(line))
            pager.NewPage();
        const double y = pager.Y();
        const bool over = r.OverUpperLimit();
        const QColor colour = over ? kAboveUlColor : QColor(Qt::black);
        const QString unit = Q(r.unit);
        const bool whole = share || r.unit == "kcal";
        // Amount, target and upper limit of a row all go through this, so they are rounded alike
        // and can be compared as printed.
        const auto amount = [&](double value) {
            return (whole ? QString::number(value, 'f', 0) : Q(ShownAmount(value))) +
                   QLatin1Char(' ') + unit;
        };
        pager.Text(QRectF(w * 0.02, y, nameW, line), Q(r.name), FontRole::Body,
                   Qt::AlignLeft | Qt::AlignVCenter, colour);
        pager.Text(QRectF(nameW, y, amountW, line), amount(r.amount), FontRole::Body,
                   Qt::AlignRight | Qt::AlignVCenter, colour);
        if (r.target) {
            pager.Text(QRectF(nameW + amountW, y, targetW, line),
                       QStringLiteral("of ") + amount(*r.target), FontRole::Body,
                       Qt::AlignRight | Qt::AlignVCenter);
            const double percent = r.Percent().value_or(0);
            pager.Text(QRectF(nameW + amountW + targetW, y, percentW, line),
                       QString::number(percent, 'f', 0) + QStringLiteral(" %"), FontRole::Body,
                       Qt::AlignRight | Qt::AlignVCenter, colour);
            const QRectF track(barX, y + line * 0.2, barW, line * 0.6);
            pager.Fill(track, QColor(0xe4, 0xe8, 0xec));
            // The filled part stops at the end of the track: 45 % fills 0.45 of it, while 130 %
            // fills all of it and the number beside it still says 130.
            pager.Fill(QRectF(track.left(), track.top(),
                              track.width() * std::min(percent, 100.0) / 100.0, track.height()),
                       over ? kAboveUlColor : kUnderColor);
            // White, because the words lie on the red fill just added. The upper limit is read
            // only here, after OverUpperLimit has reported it exceeded.
            if (over)
                pager.Text(track.adjusted(line * 0.2, 0, 0, 0),
                           QStringLiteral("above UL ") + amount(*r.upperLimit), FontRole::Small,
                           Qt::AlignLeft | Qt::AlignVCenter, QColor(Qt::white));
        }
        pager.Advance(line);
    };
    // Only the last macro row is laid as a share, so its place in panel.macros matters.
    for (std::size_t k = 0; k < panel.macros.size(); ++k)
        row(panel.macros[k], k + 1 == panel.macros.size());
    std::optional<NutrientGroup> group;
    for (const NutrientRow& r : panel.rows) {
        // group starts empty, which differs from every real group, so the first row gets its
        // caption too. The rows have to come sorted by group, or a caption would be printed again
        // at each change. Room for two lines keeps a caption together with its first row.
        if (r.group != group) {
            if (!pager.Fits(2 * line))
                pager.NewPage();
            const std::string_view caption = GroupCaption(r.group);
            pager.TextLine(
                QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())),
                FontRole::Bold);
            group = r.group;
        }
        row(r, false);
    }
    pager.Advance(pager.LineHeight(FontRole::Body));
}

void LayChart(Pager& pager, const LogReport& report) {
    const QFontMetricsF small = pager.Metrics(FontRole::Small);
    const double line = small.lineSpacing();
    const double headingHeight = pager.LineHeight(FontRole::Heading) * 1.5;
    // On a wide, low page the content height sets the limit, on a narrow one the width. The height
    // covers plot, dates and legend, and since it is at most 0.45 of the content area, the chart
    // with its heading can be kept on one page.
    const double height = std::min(pager.ContentHeight() * 0.45, pager.Width() * 0.6);
    if (!pager.Fits(headingHeight + height) && !pager.AtTop())
        pager.NewPage();
    pager.TextLine(QStringLiteral("Energy per day"), FontRole::Heading);
    // TextLine has used one of the 1.5 heading lines reserved above; this adds the other half.
    pager.Advance(headingHeight - pager.LineHeight(FontRole::Heading));

    std::vector<int16_t> kcal;
    for (const ReportDay& day : report.days)
        kcal.push_back(day.day.kcal);
    const double labelWidth = small.horizontalAdvance(QStringLiteral("00000")) + line * 0.5;
    // One line is kept above the plot, where the label of a target near the top can go, and 2.5
    // below it for the dates and the legend, which makes the 3.5 taken off the height. The space
    // at the left is measured for labels of five digits.
    const QRectF plot(labelWidth, pager.Y() + line, pager.Width() - labelWidth - line * 0.5,
                      height - line * 3.5);
    const KcalChart chart =
        LayoutKcalChart(kcal, report.profile.targetKcal, plot.width(), plot.height());

    // y runs downwards, so 0 lies on baseY and scaleKcal at the top of the plot. With a baseY of
    // 300 and a scale of 3000, the line for 1000 comes at 300 - 100 = 200. The loop needs a grid
    // step above zero to end.
    for (int k = 0; k <= chart.scaleKcal; k += chart.gridStepKcal) {
        const double y = plot.top() + chart.baseY - chart.baseY * k / chart.scaleKcal;
        pager.Line(QPointF(plot.left(), y), QPointF(plot.right(), y), kGridColor, false,
                   ItemRole::ChartGrid);
        pager.Text(QRectF(0, y - line / 2, labelWidth - line * 0.3, line), QString::number(k),
                   FontRole::Small, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Bars come after the grid lines and before the frame and the target line, so the target stays
    // visible across them.
    for (const ChartBar& bar : chart.bars)
        pager.Fill(QRectF(plot.left() + bar.x, plot.top() + bar.top, bar.width, bar.height),
                   bar.over ? kOverColor : kUnderColor, ItemRole::ChartBar);
    pager.Frame(plot);
    const double targetY = plot.top() + chart.targetY;
    pager.Line(QPointF(plot.left(), targetY), QPointF(plot.right(), targetY), kTargetColor, true,
               ItemRole::ChartTarget);
    pager.Text(QRectF(plot.left(), targetY - line, plot.width() - line * 0.3, line),
               QStringLiteral("Target %1 kcal").arg(report.profile.targetKcal), FontRole::Small,
               Qt::AlignRight | Qt::AlignVCenter, kTargetColor);

    // Dates under the bars, as many as fit side by side.
    if (!report.days.empty()) {
        double widest = 0;
        for (const ReportDay& day : report.days)
            widest = std::max(widest, small.horizontalAdvance(Q(day.dateText)));
        const double slot = plot.width() / static_cast<double>(report.days.size());
        // Dates have to stand at least the widest text plus one line height apart. For 28 days on
        // a plot 700 wide a slot is 25; with a widest date of 60 and a line of 10, 70 / 25 = 2.8
        // becomes 3, so days 0, 3, 6 and so on are labelled. The step is at least 1, which the
        // loop needs to move on.
        const auto step =
            static_cast<std::size_t>(std::max(1.0, std::ceil((widest + line) / slot)));
        for (std::size_t k = 0; k < report.days.size(); k += step) {
            const double centre = plot.left() + (static_cast<double>(k) + 0.5) * slot;
            // The boxes may overlap at their ends; the centred texts in them still keep a line
            // height or more between them.
            pager.Text(QRectF(centre - widest / 2 - line, plot.bottom() + line * 0.2,
                              widest + 2 * line, line),
                       Q(report.days[k].dateText), FontRole::Small, Qt::AlignCenter);
        }
    }
    // The dates end 1.2 lines below the plot. The legend runs from 1.5 to 2.5 and so fills the
    // last line of the chart's height.
    const double legendY = plot.bottom() + line * 1.5;
    const double box = line * 0.7;
    double x = plot.left();
    // Each call moves x past its box and text, so the entries stand side by side in the order of
    // the calls.
    const auto legend = [&](QColor color, const QString& text) {
        pager.Fill(QRectF(x, legendY + (line - box) / 2, box, box), color);
        x += box + line * 0.4;
        const double w = small.horizontalAdvance(text) + line;
        pager.Text(QRectF(x, legendY, w, line), text, FontRole::Small);
        x += w + line;
    };
    legend(kUnderColor, QStringLiteral("kcal of a day under the target"));
    legend(kOverColor, QStringLiteral("at or over the target"));
    pager.Advance(height);
}

// Title and profile come first, then the days, the summary, and last the nutrients and the chart.
// The font keeps its full size here, unlike in the food list; long cells wrap instead.
ReportLayout LayoutLog(const LogReport& report, QPaintDevice& device, const QSizeF& size) {
    Pager pager(device, size, 1.0);
    const QString file = QFileInfo(Q(report.fileName)).fileName();
    pager.TextLine(QStringLiteral("Food log %1").arg(file), FontRole::Title);
    pager.TextLine(DateRangeText(report), FontRole::Body);
    pager.TextLine(QStringLiteral("RDA: %1, %2 kcal a day, %3% of energy from fat")
                       .arg(Q(FieldText(report.profile.description)))
                       .arg(report.profile.targetKcal)
                       .arg(report.profile.fatPercent),
                   FontRole::Body, QColor(60, 60, 60));
    pager.Advance(pager.LineHeight(FontRole::Body));

    if (report.days.empty())
        pager.TextLine(QStringLiteral("No days to print."), FontRole::Body);
    for (const ReportDay& day : report.days)
        LayDay(pager, day, report.profile.targetKcal, report.codes);

    const std::vector<std::string> lines = SummaryLines(SummariseLog(report));
    // The same sum that the lines below use up: the heading with half its height after it, each
    // summary line, and one Body line of space. Five summary lines, for example, ask for 1.5
    // heading lines and six Body lines.
    const double summaryHeight =
        pager.LineHeight(FontRole::Heading) * 1.5 +
        static_cast<double>(lines.size() + 1) * pager.LineHeight(FontRole::Body);
    if (!pager.Fits(summaryHeight) && !pager.AtTop())
        pager.NewPage();
    pager.TextLine(QStringLiteral("Summary"), FontRole::Heading);
    pager.Advance(pager.LineHeight(FontRole::Heading) * 0.5);
    for (const std::string& line : lines)
        pager.TextLine(Q(line), FontRole::Body);
    pager.Advance(pager.LineHeight(FontRole::Body));
    // A mean and a chart need at least one day; without any, the report ends after the summary.
    if (!report.days.empty()) {
        LayNutrients(pager, report);
        LayChart(pager, report);
    }
    return pager.Finish(QStringLiteral("Zeba food log %1").arg(file), DateRangeText(report));
}

// ---- the food list report ----

ReportLayout LayoutFoods(const FoodListReport& report, QPaintDevice& device, const QSizeF& size) {
    // A column is as wide as the grid's, or as its caption where that is wider, and a
    // character of padding.
    const auto widthOf = [](const FoodColumn& column) {
        // A column 6 characters wide with a caption of 10 gets max(6, 10, 1) + 1 = 11.
        const auto caption = static_cast<int>(Q(column.caption).trimmed().size());
        return std::max({column.widthChars, caption, 1}) + 1;
    };
    int chars = 0;
    for (const FoodColumn& column : report.columns)
        chars += widthOf(column);
    // The grid's widths in characters, made to fit the page with a smaller font if need be.
    const double average =
        QFontMetricsF(FontFor(FontRole::Body, 1.0), &device).averageCharWidth() * 1.1;
    // 100 characters at an average of 55 units need 5500; on a page 5000 wide the scale becomes
    // 0.91. 200 characters would give 0.45, so the floor of 0.6 holds and long cells wrap. Without
    // columns the scale is 1, which avoids a division by zero.
    const double scale = chars > 0 ? std::clamp(size.width() / (chars * average), 0.6, 1.0) : 1.0;
    Pager pager(device, size, scale);
    std::vector<TableColumn> columns;
    // The page is shared out by character count, so the columns fill its width whatever the scale:
    // 11 of 100 characters get 0.11 of it.
    for (const FoodColumn& column : report.columns)
        columns.push_back({Q(column.caption).trimmed(), pager.Width() * widthOf(column) / chars,
                           column.alignRight ? int(Qt::AlignRight) : int(Qt::AlignLeft)});
    const QString table = QFileInfo(Q(report.tableName)).fileName();
    const auto count = static_cast<int>(report.rows.size());
    const QString countText = QStringLiteral("%1 %2 in the order of the grid")
                                  .arg(count)
                                  .arg(count == 1 ? "food" : "foods");
    pager.TextLine(QStringLiteral("Ingredients %1").arg(table), FontRole::Title);
    pager.TextLine(countText, FontRole::Body);
    pager.Advance(pager.LineHeight(FontRole::Body));

    Table grid(pager, columns);
    grid.Headings();
    const auto onBreak = [&] {
        pager.NewPage();
        grid.Headings();
    };
    bool stripe = false;
    for (const std::vector<std::string>& cells : report.rows) {
        TableRow row;
        // Blanks around a cell's text would push it off its alignment.
        for (const std::string& cell : cells)
            row.cells << Q(cell).trimmed();
        row.stripe = stripe;
        stripe = !stripe;
        grid.Row(row, onBreak);
    }
    return pager.Finish(QStringLiteral("Zeba ingredients %1").arg(table), countText);
}

} // namespace

// Whatever is not a LogReport is taken for a FoodListReport, and std::get throws if it is neither,
// so a further kind of report needs its own branch here.
ReportLayout LayoutReport(const ReportData& report, QPaintDevice& device, const QSizeF& pageSize) {
    if (const auto* log = std::get_if<LogReport>(&report))
        return LayoutLog(*log, device, pageSize);
    return LayoutFoods(std::get<FoodListReport>(report), device, pageSize);
}

// False when painting cannot begin or end, or at the first page that cannot be started. Earlier
// pages may have gone to the device by then, so the output counts as failed as a whole.
bool PaintLayout(const ReportLayout& layout, QPagedPaintDevice& device) {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    bool first = true;
    for (const ReportPage& page : layout.pages) {
        // Beginning to paint opens the first page, so newPage is asked for only from the second
        // on; otherwise the output would start with a blank page.
        if (!first && !device.newPage()) {
            painter.end();
            return false;
        }
        first = false;
        for (const PageItem& item : page.items) {
            switch (item.kind) {
            case PageItem::Kind::Text: {
                painter.setPen(item.color);
                // Shaped glyphs are drawn at their origin without measuring again. Items without
                // them, such as headings and page headers, go through drawText and need the font
                // at the scale of the layout.
                if (!item.glyphs.isEmpty()) {
                    for (const QGlyphRun& run : item.glyphs)
                        painter.drawGlyphRun(item.origin, run);
                    break;
                }
                if (item.text.isEmpty())
                    break;
                painter.setFont(FontFor(item.font, layout.fontScale));
                painter.drawText(item.rect, item.flags, item.text);
                break;
            }
            case PageItem::Kind::Line: {
                QPen pen(item.color);
                // In device units: at 600 dpi this is 3, a two-hundredth of an inch. At 96 dpi it
                // would be 0.48, where the floor of 1 keeps the line visible.
                pen.setWidthF(std::max(1.0, device.logicalDpiX() / 200.0));
                if (item.dashed)
                    pen.setStyle(Qt::DashLine);
                painter.setPen(pen);
                painter.drawLine(item.rect.topLeft(), item.rect.bottomRight());
                break;
            }
            case PageItem::Kind::Frame: {
                QPen pen(item.color);
                pen.setWidthF(std::max(1.0, device.logicalDpiX() / 300.0));
                painter.setPen(pen);
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(item.rect);
                break;
            }
            case PageItem::Kind::Fill:
                painter.fillRect(item.rect, item.color);
                break;
            }
        }
    }
    return painter.end();
}

// Width and height are those of the area inside the margins, so the page has to be set up first. A
// layout has at least one page, since a Pager starts with one; that leaves 0 free to mean failure.
int PaintReport(QPagedPaintDevice& device, const ReportData& report) {
    const QSizeF size(device.width(), device.height());
    ReportLayout layout = LayoutReport(report, device, size);
    if (!PaintLayout(layout, device))
        return 0;
    return static_cast<int>(layout.pages.size());
}

// The texts come in painting order, so the content is first and the page header and footer are
// last. A wrapped cell gives one text for each of its lines that is not empty.
QStringList PageTexts(const ReportPage& page) {
    QStringList texts;
    for (const PageItem& item : page.items) {
        if (item.kind == PageItem::Kind::Text)
            texts << item.text;
    }
    return texts;
}
