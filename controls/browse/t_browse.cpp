/*
 * Runs a grid made of a header strip painted here and a child list that shows the rows. Row and
 * selection calls work on the list's BrowseRows, while the columns live in m_headers, with their
 * ids repeated in m_cellIds for making new rows. Painting the header lays out the columns, and
 * DrawItem places the cells by the same rectangles. Mouse events on the grid's own surface drag
 * column edges, and signals from the list go out as notify codes. The constructor builds the
 * widgets; Create applies the selection style later, at the first show at the latest.
 */
#include "controls/browse/t_browse.h"

#include "controls/browse/core/column_layout.h"
#include "controls/browse/t_browse_list.h"
#include "platform/control_id.h"
#include "platform/list_controls.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace {

// Red is in the low byte, so 0x00800000 gives red 0, green 0, blue 128.
QColor fromColorRef(quint32 c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// The old text-drawing flags as Qt alignment.
int alignmentOf(quint16 format) {
    // The default 0x24 sets neither 0x01 nor 0x02, so it is left aligned; 0x20 makes it a single
    // line and 0x04 centres it vertically.
    int flags = 0;
    if (format & 0x01)
        flags |= Qt::AlignHCenter;
    else if (format & 0x02)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    if (format & 0x20) {
        flags |= Qt::TextSingleLine;
        if (format & 0x04)
            flags |= Qt::AlignVCenter;
        else if (format & 0x08)
            flags |= Qt::AlignBottom;
        else
            flags |= Qt::AlignTop;
    } else {
        // Several lines break at line ends only, and at word ends too with the word-break flag.
        flags |= Qt::AlignTop;
        if (format & 0x10)
            flags |= Qt::TextWordWrap;
    }
    if (format & 0x100)
        flags |= Qt::TextDontClip;
    return flags;
}

// A column's width runs from what a drag to its left edge leaves to what a 16-bit width holds.
constexpr int kNarrowestColumn = -4;
constexpr int kWidestColumn = 32767;

// QRect takes a width and a height, so right and bottom are exclusive here: left 0 and right 54
// cover x from 0 to 53.
QRect toQRect(const TRect& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

} // namespace

TBrowse::TBrowse(QWidget* parent, int id, int x, int y, int width, int height, unsigned style)
    : QFrame(parent), m_id(id), m_style(style) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setFocusPolicy(Qt::TabFocus);
    setGeometry(x, y, width, height);
    init();
}

TBrowse::TBrowse(QWidget* parent, int id, unsigned style)
    : QFrame(parent), m_id(id), m_style(style) {
    // Leaves the frame, focus policy and geometry as Qt sets them.
    init();
}

TBrowse::~TBrowse() = default;

void TBrowse::init() {
    SetControlId(this, m_id);
    m_cellFont = CellHeightFont(QStringLiteral("Courier New"), 14, QFont::Normal);
    m_headerFont = m_cellFont;
    m_headerFont.setWeight(QFont::Bold);
    const QFontMetrics metrics(m_headerFont);
    // The extra 4 pixels match the 2-pixel inset PaintHeader leaves above and below a title.
    m_headerHeight =
        metrics.boundingRect(QRect(), Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("Abc"))
            .height() +
        4;
    // The pixels one character counts for in column widths, midway between average and widest: 8
    // and 10 give 9, so a 10-character column is 90 wide.
    m_charUnit = (metrics.averageCharWidth() + metrics.maxWidth()) / 2;
    m_headers.reserve(3);

    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);
    setAutoFillBackground(true);
    // Without tracking, moves arrive only while a button is held, and the cursor could not change
    // over a column edge.
    setMouseTracking(true);

    m_list = new TBrowseList(this);
    SetControlId(m_list, TBrowseList::ChildId);
    // The list leaves the drawing of a row to the grid, which knows the columns.
    connect(m_list, &TBrowseList::drawItem, this,
            [this](QPainter& painter, const TBrowseItem& item) { DrawItem(painter, item); });
    connect(m_list, &TBrowseList::selectionChangedByUser, this, [this] { ListNotify(SelChange); });
    connect(m_list, &TBrowseList::rowDoubleClicked, this, [this] { ListNotify(DoubleClick); });
    // The header follows the rows' scroll, and a vertical bar coming or going changes the width
    // the columns must fit in.
    auto updateHeader = [this] { update(HeaderStripRect()); };
    connect(m_list, &TBrowseList::horizontallyScrolled, this, updateHeader);
    connect(m_list, &TBrowseList::scrollBarsUpdated, this, updateHeader);
    m_list->SetItemHeight(MeasureItem());
    // Focus given to the grid goes on to the list.
    setFocusProxy(m_list);
    placeList();
}

void TBrowse::Create() {
    // Runs the setup once, however often the grid is shown or this is called.
    if (m_setUp)
        return;
    m_setUp = true;
    SetupWindow();
}

void TBrowse::SetupWindow() {
    SelectionStyle style = SelectionStyle::Single;
    // Extended wins when both style bits are set.
    if (m_style & ExtendedSelection)
        style = SelectionStyle::Extended;
    else if (m_style & MultipleSelection)
        style = SelectionStyle::Multiple;
    if (style != m_list->Rows().Style())
        m_list->SetSelectionStyle(style);
    placeList();
}

void TBrowse::showEvent(QShowEvent* event) {
    Create();
    QFrame::showEvent(event);
}

// Gives the list all the space below the header; the height stops at 0 when the grid is shorter
// than its header.
void TBrowse::placeList() {
    const QRect client = contentsRect();
    m_list->setGeometry(client.left(), client.top() + m_headerHeight, client.width(),
                        std::max(0, client.height() - m_headerHeight));
}

QRect TBrowse::HeaderStripRect() const {
    QRect strip = contentsRect();
    strip.setHeight(std::min(strip.height(), m_headerHeight));
    return strip;
}

// The pointer goes into m_headers, so adding a column can make it stale.
THeader* TBrowse::header(int id) {
    for (auto& h : m_headers) {
        if (h.id == id)
            return &h;
    }
    return nullptr;
}

const THeader* TBrowse::header(int id) const {
    return const_cast<TBrowse*>(this)->header(id);
}

// A negative width stands for the title's length. Rows take their cells from m_cellIds when they
// are added, so a column added later has no cell in the rows already there, and setting its text
// in them gives 0.
void TBrowse::AddColumn(int id, const QString& title, int widthInChars, bool visible) {
    if (widthInChars < 0)
        widthInChars = int(title.size());
    m_headers.emplace_back(id, title.toStdString(), widthInChars * m_charUnit, visible);
    m_cellIds.push_back(std::int16_t(id));
}

int TBrowse::SetColumnWidth(int id, int widthInChars) {
    THeader* h = header(id);
    if (!h)
        return 0;
    h->width = std::int16_t(widthInChars * m_charUnit);
    // Painting the header runs LayoutColumns, which brings the new width into the rectangles; the
    // rows are drawn in the list's viewport and need their own update.
    update();
    m_list->viewport()->update();
    return 1;
}

int TBrowse::CellTextWidth(int chars) const {
    // Measured in the cell font, unlike m_charUnit, which comes from the bold header font. A
    // negative count is taken as 0.
    return QFontMetrics(m_cellFont)
        .horizontalAdvance(QString(std::max(0, chars), QLatin1Char('x')));
}

int TBrowse::SetColumnPixelWidth(int id, int pixels) {
    THeader* h = header(id);
    if (!h)
        return 0;
    // Clamped before the cast, so 40000 becomes 32767 and does not wrap to a negative width.
    h->width = std::int16_t(std::clamp(pixels, kNarrowestColumn, kWidestColumn));
    update();
    m_list->viewport()->update();
    return 1;
}

std::vector<int> TBrowse::ColumnWidths() const {
    std::vector<int> widths;
    widths.reserve(m_headers.size());
    for (const THeader& h : m_headers)
        widths.push_back(h.width);
    return widths;
}

void TBrowse::SetColumnWidths(const std::vector<int>& pixels) {
    // Widths are matched by position, hidden columns included; extra values are ignored and
    // columns without a value keep theirs.
    const std::size_t n = std::min(pixels.size(), m_headers.size());
    for (std::size_t i = 0; i < n; ++i)
        m_headers[i].width = std::int16_t(std::clamp(pixels[i], kNarrowestColumn, kWidestColumn));
    LayoutColumns();
    update();
    m_list->viewport()->update();
}

int TBrowse::SetColumnVisible(int id, bool visible) {
    THeader* h = header(id);
    if (!h)
        return 0;
    // The rows keep the column's cells, so their texts are there when it is shown again.
    h->visible = visible ? 1 : 0;
    update();
    m_list->viewport()->update();
    return 1;
}

int TBrowse::SetColumnColor(int id, quint32 colour) {
    THeader* h = header(id);
    if (!h)
        return 0;
    // The viewport needs no update: DrawItem takes its text colour from the palette, and this one
    // is used for the header only.
    h->color = colour;
    update();
    return 1;
}

int TBrowse::SetColumnFormat(int id, quint16 flags) {
    THeader* h = header(id);
    if (!h)
        return 0;
    h->format = flags;
    update();
    return 1;
}

int TBrowse::GetColumnColor(int id, quint32& colour) const {
    const THeader* h = header(id);
    if (!h)
        return 0;
    // `colour` is written only when the column exists.
    colour = h->color;
    return 1;
}

int TBrowse::IsColumnVisible(int id) const {
    const THeader* h = header(id);
    return h ? h->visible : 0;
}

void TBrowse::SetHeaderHeight(int pixels) {
    m_headerHeight = pixels;
    update();
}

int TBrowse::AddRow() {
    int index = -1;
    try {
        // The new row gets one empty cell per column known now. Building it can throw on too many
        // cells or no memory, which ends up as the same -1 as a full list.
        index = m_list->Rows().AddRow(BrowseRow(m_cellIds));
    } catch (const std::exception&) {
        return -1;
    }
    if (index >= 0)
        m_list->RowsChanged();
    return index;
}

void TBrowse::ClearRows() {
    m_list->Rows().Clear();
    m_list->RowsChanged();
}

void TBrowse::DeleteRow(int row) {
    // 0 is a success here: the last row has gone.
    if (m_list->Rows().DeleteRow(row) >= 0)
        m_list->RowsChanged();
}

int TBrowse::GetRowCount() const {
    return m_list->Rows().Count();
}

int TBrowse::resolveRow(int row) const {
    // -1 means the last row. Without rows the result is -1 again, for which Row() gives null.
    return row == -1 ? GetRowCount() - 1 : row;
}

int TBrowse::SetCellText(int id, const QString& text, int row) {
    BrowseRow* cells = m_list->Rows().Row(resolveRow(row));
    if (!cells)
        return 0;
    const int cell = cells->Find(id);
    if (cell < 0)
        return 0;
    // Cells are mostly short plain text: spare them a conversion buffer of their own.
    char ascii[128];
    // Characters below 0x80 are one byte each in UTF-8, so up to 128 of them are copied as they
    // are. The first other character ends the loop, and the whole text is then converted by
    // toUtf8.
    const qsizetype n = text.size();
    bool plain = n <= qsizetype(sizeof ascii);
    for (qsizetype i = 0; plain && i < n; ++i) {
        const char16_t c = text[i].unicode();
        plain = c < 0x80;
        ascii[i] = char(c);
    }
    if (plain) {
        cells->SetText(cell, std::string_view(ascii, std::size_t(n)));
    } else {
        const QByteArray utf8 = text.toUtf8();
        cells->SetText(cell, std::string_view(utf8.constData(), std::size_t(utf8.size())));
    }
    return 1;
}

int TBrowse::UpdateCellText(int id, const QString& text, int row) {
    // SetCellText alone does not repaint, so many cells can be filled before one refresh.
    if (!SetCellText(id, text, row))
        return 0;
    m_list->viewport()->update();
    return 1;
}

int TBrowse::GetCellText(int id, QString& text, int row) const {
    // The row is used as given: -1 is no row here, and `text` stays untouched on a 0 result.
    const BrowseRow* cells = m_list->Rows().Row(row);
    if (!cells)
        return 0;
    const int cell = cells->Find(id);
    if (cell < 0)
        return 0;
    const std::string_view stored = cells->TextAt(cell);
    text = QString::fromUtf8(stored.data(), qsizetype(stored.size()));
    return 1;
}

int TBrowse::GetSelIndex() const {
    return m_list->Rows().GetSelIndex();
}

int TBrowse::SetSelIndex(int row) {
    const int selected = m_list->Rows().SetSelIndex(row);
    m_list->EnsureVisible(selected);
    m_list->RowsChanged();
    return selected;
}

bool TBrowse::GetSel(int row) const {
    return m_list->Rows().GetSel(row);
}

// Gives 0 for success and -1 for failure, unlike the column and cell calls, where 0 is the
// failure.
int TBrowse::SetSel(int row, bool selected) {
    const bool ok = m_list->Rows().SetSel(row, selected);
    m_list->RowsChanged();
    return ok ? 0 : -1;
}

int TBrowse::GetSelCount() const {
    return m_list->Rows().GetSelCount();
}

int TBrowse::GetSelIndexes(std::vector<int>& indexes, int maximum) const {
    indexes = m_list->Rows().GetSelIndexes(maximum);
    return int(indexes.size());
}

int TBrowse::GetTopIndex() const {
    return m_list->GetTopIndex();
}

int TBrowse::SetTopIndex(int row) {
    // A row out of range is refused, and the list is left as it was.
    if (!m_list->Rows().IsRow(row))
        return -1;
    m_list->SetTopIndex(row);
    return 0;
}

// Get copies the grid into `content`; the other direction replaces the grid's rows with it. The
// result is the fixed size of the record type, whatever it holds.
int TBrowse::Transfer(TBrowseData& content, TransferDirection direction) {
    BrowseRows& rows = m_list->Rows();
    if (direction == TransferDirection::Get) {
        content.Clear();
        for (int i = 0; i < rows.Count(); ++i) {
            content.AddRow();
            const BrowseRow& row = *rows.Row(i);
            for (int c = 0; c < row.Count(); ++c)
                content.SetCell(row.IdAt(c), std::string(row.TextAt(c)));
        }
        if (rows.Style() != SelectionStyle::Single) {
            const int count = rows.GetSelCount();
            if (count > 0) {
                for (int index : rows.GetSelIndexes(count))
                    content.Select(index);
            }
        } else {
            // With nothing selected this passes -1, which Select ignores.
            content.Select(rows.GetSelIndex());
        }
        return int(sizeof(TBrowseData));
    }

    ClearRows();
    int remembered = -1;
    for (std::size_t r = 0; r < content.rows.size(); ++r) {
        // The grid has just been cleared, so idx equals r; the load stops at the first row that
        // cannot be added.
        const int idx = AddRow();
        if (idx < 0)
            break;
        // Fetched for each new row, since adding one can move the rows before it.
        BrowseRow* cells = rows.Row(idx);
        for (const TColumn& in : content.rows[r]) {
            // A cell whose id has no column is dropped, and a column the record does not mention
            // stays empty.
            const int cell = cells->Find(in.id);
            if (cell >= 0)
                cells->SetText(cell, in.text);
        }
        const bool listed = std::find(content.selIndices.begin(), content.selIndices.end(),
                                      int(r)) != content.selIndices.end();
        if (rows.Style() != SelectionStyle::Single) {
            if (listed)
                rows.SetSel(idx, true);
        } else if (!content.selIndices.empty() && content.selIndices.front() == int(r)) {
            // The single style uses only the first listed index.
            remembered = idx;
        }
    }
    // Selects once all rows are in, through the call that also moves the caret and brings the row
    // into view.
    if (rows.Style() == SelectionStyle::Single && remembered >= 0)
        SetSelIndex(remembered);
    m_list->RowsChanged();
    return int(sizeof(TBrowseData));
}

void TBrowse::LayoutColumns() {
    const int total = column_layout::LayoutColumns(m_headers, m_headerHeight);
    // Measured against the viewport, so a vertical scroll bar takes its share of the width.
    const auto u =
        column_layout::UpdateExtent(m_list->HorizontalExtent(), m_list->viewport()->width(), total);
    m_extent = u.extent;
    if (u.setExtent)
        m_list->SetHorizontalExtent(total);
    if (u.resetScroll) {
        m_list->SetHorizontalPosition(0);
        m_list->HideHorizontalScrollBar();
    }
}

void TBrowse::DrawHeaderFrame(QPainter& painter, const TRect& r) {
    painter.save();
    // White on the top and left and dark grey on the right and bottom make the cell look raised;
    // the white lines stop short to leave the corners dark.
    painter.fillRect(QRect(r.left, r.top, r.right - r.left - 1, 1), Qt::white);
    painter.fillRect(QRect(r.left, r.top, 1, r.bottom - r.top - 1), Qt::white);
    painter.fillRect(QRect(r.right - 1, r.top, 1, r.bottom - r.top), Qt::darkGray);
    painter.fillRect(QRect(r.left, r.bottom - 1, r.right - r.left, 1), Qt::darkGray);
    painter.restore();
}

void TBrowse::PaintHeader(QPainter& painter) {
    // Must come before the offset is read, because it can set the scroll position back to 0.
    LayoutColumns();
    // Kept for the mouse handlers, so edges are found where they were last painted.
    m_scrollOffset = m_list->ScrollOffset();
    const QRect strip = HeaderStripRect();
    painter.save();
    painter.setClipRect(strip);
    // Moves the origin so that the unscrolled header rectangles can be drawn as they are; the clip
    // set before it keeps scrolled columns inside the strip.
    painter.translate(strip.left() - m_scrollOffset, strip.top());
    painter.setFont(m_headerFont);
    for (const auto& h : m_headers) {
        if (!h.visible)
            continue;
        painter.setPen(fromColorRef(h.color));
        DrawHeaderFrame(painter, h.rect);
        const QRect text = toQRect(h.rect).adjusted(2, 2, -2, -2);
        painter.drawText(text, alignmentOf(h.format), QString::fromStdString(h.title));
    }
    painter.restore();
}

void TBrowse::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    PaintHeader(painter);
}

void TBrowse::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    placeList();
    update();
}

// The height follows the application's font, not m_cellFont.
int TBrowse::MeasureItem() const {
    const QFontMetrics metrics(QApplication::font());
    return metrics.height() + metrics.leading();
}

void TBrowse::DrawItem(QPainter& painter, const TBrowseItem& item) {
    const BrowseRow* cells = m_list->Rows().Row(item.row);
    if (!cells)
        return;
    const QPalette& pal = m_list->palette();
    const QColor background = pal.color(item.selected ? QPalette::Highlight : QPalette::Base);
    const QColor text = pal.color(item.selected ? QPalette::HighlightedText : QPalette::Text);
    painter.fillRect(item.rect, background);
    painter.setFont(m_cellFont);
    painter.setPen(text);
    for (const auto& h : m_headers) {
        if (!h.visible)
            continue;
        // Cells are looked up by id, so their order in the row need not match the columns.
        const int cell = cells->Find(h.id);
        if (cell < 0)
            continue;
        const std::string_view stored = cells->TextAt(cell);
        if (stored.empty())
            continue;
        // A QRect made from two points includes both: left 0 and right 54 give x from 1 to 52, 52
        // pixels.
        const QRect r(QPoint(h.rect.left + 1, item.rect.top()),
                      QPoint(h.rect.right - 2, item.rect.bottom()));
        // The text area is the column's width plus 2, so a width of -2 or less leaves no room.
        if (r.width() <= 0)
            continue;
        painter.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         QString::fromUtf8(stored.data(), qsizetype(stored.size())));
    }
    if (item.focused) {
        painter.save();
        painter.setPen(QPen(text, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // A one-pixel pen draws the right and bottom lines just outside the rectangle, hence one
        // less each way.
        painter.drawRect(item.rect.adjusted(0, 0, -1, -1));
        painter.restore();
    }
}

THeader* TBrowse::HitTestColumnEdge(const QPoint& point) {
    const int i = column_layout::HitTestColumnEdge(m_headers, m_scrollOffset, point.x(), point.y());
    return i >= 0 ? &m_headers[i] : nullptr;
}

void TBrowse::StartResizeLine(const QPoint& point) {
    const QRect area = m_list->viewport()->rect();
    m_lastLine = QLine(point.x(), area.top(), point.x(), area.bottom());
    m_list->ToggleResizeLine(m_lastLine);
}

void TBrowse::MoveResizeLine(const QPoint& point) {
    // Toggling the old line again removes it, so m_lastLine must be the line now showing when this
    // runs.
    m_list->ToggleResizeLine(m_lastLine);
    StartResizeLine(point);
}

void TBrowse::EraseResizeLine() {
    m_list->ToggleResizeLine(m_lastLine);
}

QPoint TBrowse::clientPoint(const QPointF& widgetPoint) const {
    // Takes off the frame, giving the coordinates the header rectangles use, with 0,0 at the
    // header's top left.
    return widgetPoint.toPoint() - contentsRect().topLeft();
}

void TBrowse::forwardToParent(QMouseEvent* event) {
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    const QPointF local = mapTo(parent, event->position().toPoint());
    QMouseEvent forwarded(event->type(), local, event->scenePosition(), event->globalPosition(),
                          event->button(), event->buttons(), event->modifiers());
    // The event is delivered before sendEvent returns, so it can live on the stack.
    QCoreApplication::sendEvent(parent, &forwarded);
}

void TBrowse::mousePressEvent(QMouseEvent* event) {
    const QPoint p = clientPoint(event->position());
    if (event->button() == Qt::RightButton) {
        if (p.y() < m_headerHeight)
            forwardToParent(event);
        // Accepted even when forwarded; otherwise Qt would pass the press to the parent a second
        // time.
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        THeader* h = HitTestColumnEdge(p);
        // Keeps an index, which stays usable if m_headers reallocates during the drag.
        m_grabbed = h ? int(h - m_headers.data()) : -1;
        if (h) {
            // The press itself keeps the pointer with this window until the release.
            m_dragging = true;
            StartResizeLine(p);
        }
    }
    // The grid's own surface ends here: a press passed on would reach whatever holds the grid
    // (the main window's split bar starts a drag on a press).
    event->accept();
}

void TBrowse::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = clientPoint(event->position());
    // With no edge grabbed a move only sets the cursor; during a drag the cursor stays and the
    // line follows the pointer.
    if (m_grabbed < 0) {
        setCursor(HitTestColumnEdge(p) ? Qt::SizeHorCursor : Qt::ArrowCursor);
    } else if (m_dragging) {
        MoveResizeLine(p);
    }
    event->accept();
}

void TBrowse::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = clientPoint(event->position());
    if (event->button() == Qt::RightButton) {
        // Forwarded under the same test as the press, by the pointer's height at release.
        if (p.y() < m_headerHeight)
            forwardToParent(event);
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton && m_grabbed >= 0) {
        if (m_dragging)
            EraseResizeLine();
        THeader& h = m_headers[m_grabbed];
        // Gives nothing when the edge was just clicked. With left 0, right 54 and no scrolling, a
        // release at 84 gives a width of 84 - 4 = 80.
        if (const auto width = column_layout::ResizedWidth(h, m_scrollOffset, p.x())) {
            h.width = std::int16_t(*width);
            // Lays out at once, so the edges can be hit at their new places before the next paint.
            LayoutColumns();
            update();
            m_list->viewport()->update();
        }
        // Cleared even when the width did not change, so later moves go back to testing for edges.
        m_grabbed = -1;
        m_dragging = false;
        setCursor(Qt::ArrowCursor);
    }
    event->accept();
}

void TBrowse::ListNotify(int code) {
    emit notify(code);
}
