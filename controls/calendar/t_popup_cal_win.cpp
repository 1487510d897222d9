/*
 * Shows one month in a popup window and turns keys or mouse actions into a date for the edit. Open
 * starts from the date the edit's text stands for; after that m_date decides which month is
 * painted. Keys and the two arrows step m_date through Move, while a drag over the days changes
 * m_trackRect alone, so the date itself stays put until the button is released on a day. Both ways
 * of picking end in Choose, which closes the popup and then hands the date to the edit.
 */
#include "controls/calendar/t_popup_cal_win.h"

#include "controls/calendar/core/cal_steps.h"
#include "controls/calendar/t_calendar_edit.h"
#include "base/c_format.h"
#include "resources/shell_images.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

namespace {

// fromRgb ignores the alpha byte, so constants such as 0xC0C0C0, whose alpha is zero, still give
// opaque colours.
QColor Gray(QRgb rgb) {
    return QColor::fromRgb(rgb);
}

// A one-pixel edge: `topLeft` along the top and left, `bottomRight` along the bottom and right.
void DrawEdge(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
    p.setPen(topLeft);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    // Drawn second, so the two corners both pairs of lines share take this colour.
    p.setPen(bottomRight);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

// The length is passed along because a string_view need not end in a null character.
QString Text(std::string_view s) {
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

} // namespace

// The cell size is measured once, from the font the edit has at this moment; a later font change
// in the edit does not reach the popup.
TPopupCalWin::TPopupCalWin(TCalendarEdit* edit)
    : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint)
    , m_edit(edit)
    , m_date(TCalDate::Today())
    , m_font(edit->font()) {
    m_boldFont = m_font;
    m_boldFont.setWeight(QFont::Bold);
    const QFontMetrics metrics(m_font);
    m_cellWidth = metrics.horizontalAdvance(QStringLiteral("Abc"));
    m_cellHeight = metrics.height();
    // Eight rows: the title, the weekday header and six rows of days. The extra 8 pixels leave 4
    // on each side of the seven columns.
    setFixedSize(7 * m_cellWidth + 8, 8 * m_cellHeight + 8);
    // Qt no longer clears the background with this attribute, so paintEvent has to fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
}

TPopupCalWin::~TPopupCalWin() = default;

void TPopupCalWin::SetDate(TCalDate date) {
    if (!date.IsValid())
        return;
    m_date = date;
    // A tracked cell belongs to the month shown before; kept, it would hide the new date's own
    // cell.
    m_trackRect = QRect();
    update();
}

QRect TPopupCalWin::PreviousRect() const {
    const QPixmap bitmap = LoadShellBitmap(32484);
    // Dividing by the pixel ratio gives the size in widget coordinates, the ones mouse positions
    // are compared in.
    return QRect(QPoint(2, 2), bitmap.size() / bitmap.devicePixelRatio());
}

QRect TPopupCalWin::NextRect() const {
    const QPixmap bitmap = LoadShellBitmap(32485);
    const QSize size = bitmap.size() / bitmap.devicePixelRatio();
    return QRect(QPoint(width() - 4 - size.width(), 2), size);
}

QRect TPopupCalWin::CellRect(int column, int row) const {
    return QRect(GridLeft() + (column - 1) * m_cellWidth, GridTop() + (row - 1) * m_cellHeight,
                 m_cellWidth, m_cellHeight);
}

QRect TPopupCalWin::SelectionRect() const {
    if (!m_trackRect.isNull())
        return m_trackRect;
    const CalCell own = CellOfDate(m_date);
    return CellRect(own.column, own.row);
}

bool TPopupCalWin::CellAt(const QPoint& p, int& column, int& row) const {
    const QRect grid(GridLeft(), GridTop(), 7 * m_cellWidth, 6 * m_cellHeight);
    // Tested before dividing, because integer division rounds toward zero: x = 3 with GridLeft 4
    // would give column 1 instead of a miss. On false, column and row are left unset.
    if (!grid.contains(p))
        return false;
    column = (p.x() - GridLeft()) / m_cellWidth + 1;
    row = (p.y() - GridTop()) / m_cellHeight + 1;
    return true;
}

void TPopupCalWin::Open(const QPoint& topLeft) {
    const TCalDate typed = m_edit->TextDate();
    m_date = typed.IsValid() ? typed : TCalDate::Today();
    // Hiding on an outside press or a lost activation leaves the tracking state as it was, so each
    // opening clears it.
    m_tracking = false;
    m_trackRect = QRect();

    // Kept on the desktop: left, then bottom, then right; the top is left as it is.
    QRect r(topLeft, size());
    const QScreen* screen = QGuiApplication::screenAt(topLeft);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect desk = screen->availableGeometry();
        if (r.left() < desk.left())
            r.moveLeft(desk.left());
        if (r.bottom() > desk.bottom())
            r.moveBottom(desk.bottom());
        // Tested last, so on a desktop narrower than the popup the right edge wins over the left.
        if (r.right() > desk.right())
            r.moveRight(desk.right());
    }
    move(r.topLeft());
    show();
    activateWindow();
    setFocus(Qt::PopupFocusReason);
}

void TPopupCalWin::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Gray(kLightGray));
    DrawEdge(p, rect(), Qt::white, Gray(kDarkGray));
    p.setBackgroundMode(Qt::TransparentMode);

    p.drawPixmap(PreviousRect().topLeft(), LoadShellBitmap(32484));
    p.drawPixmap(NextRect().topLeft(), LoadShellBitmap(32485));

    int day, month, year;
    m_date.ToDayMonthYear(day, month, year);
    p.setPen(Qt::black);
    p.setFont(m_boldFont);
    p.drawText(QRect(0, 0, width(), m_cellHeight), Qt::AlignCenter,
               QString::fromStdString(
                   CFormat("%s %d", std::string(TCalDate::MonthName(month)).c_str(), year)));

    p.setFont(m_font);
    for (int weekday = 1; weekday <= 7; ++weekday) {
        const QRect cell(GridLeft() + (weekday - 1) * m_cellWidth, HeaderTop(), m_cellWidth,
                         m_cellHeight);
        p.drawText(cell, Qt::AlignCenter, Text(TCalDate::WeekdayName(weekday)));
    }
    const int line = HeaderTop() + m_cellHeight;
    p.setPen(Gray(kDarkGray));
    p.drawLine(GridLeft(), line, width() - GridLeft(), line);
    p.setPen(Qt::white);
    p.drawLine(GridLeft(), line + 1, width() - GridLeft(), line + 1);

    const TCalDate today = TCalDate::Today();
    p.setPen(Qt::black);
    // The 1st goes under its weekday and the column wraps after 7. Six rows are enough: with 31
    // days starting in column 7, row 1 holds one day, rows 2 to 5 hold 28, and the last two fall
    // in row 6.
    int column = m_date.WeekdayOf(1);
    int row = 1;
    for (int d = 1; d <= m_date.DaysInMonth(); ++d) {
        const bool isToday = TCalDate(d, month, year) == today;
        p.setFont(isToday ? m_boldFont : m_font);
        p.drawText(CellRect(column, row), Qt::AlignCenter, QString::number(d));
        if (++column > 7) {
            column = 1;
            ++row;
        }
    }

    // Dark above and light below, the reverse of the window's own edge, makes the cell look
    // sunken. The adjustment keeps the last pixel row and column of the cell free.
    DrawEdge(p, SelectionRect().adjusted(0, 0, -1, -1), Gray(kDarkGray), Qt::white);
}

void TPopupCalWin::Move(TCalDate date) {
    if (!date.IsValid() || date == m_date)
        return;
    m_date = date;
    m_trackRect = QRect();
    // The same month only moves the selection; the repaint covers both cases here.
    update();
}

void TPopupCalWin::CloseToEdit() {
    m_tracking = false;
    hide();
    m_edit->setFocus(Qt::OtherFocusReason);
}

// The popup is hidden and the focus is back in the edit before TakeDate reports the date, so
// whatever reacts to the report finds the popup closed.
void TPopupCalWin::Choose(TCalDate date) {
    m_date = date;
    CloseToEdit();
    m_edit->TakeDate(date);
}

void TPopupCalWin::keyPressEvent(QKeyEvent* event) {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    CalKey key;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Takes m_date even during a drag; the cell under the pointer counts only on release.
        Choose(m_date);
        return;
    case Qt::Key_Escape:
        CloseToEdit();
        return;
    case Qt::Key_Left:
        key = CalKey::Left;
        break;
    case Qt::Key_Right:
        key = CalKey::Right;
        break;
    case Qt::Key_Up:
        key = CalKey::Up;
        break;
    case Qt::Key_Down:
        key = CalKey::Down;
        break;
    case Qt::Key_PageUp:
        key = CalKey::PageUp;
        break;
    case Qt::Key_PageDown:
        key = CalKey::PageDown;
        break;
    case Qt::Key_Home:
        key = CalKey::Home;
        break;
    case Qt::Key_End:
        key = CalKey::End;
        break;
    case Qt::Key_Asterisk:
        // The star on the main keyboard is passed on like any key without a meaning here.
        if (!keypad) {
            QWidget::keyPressEvent(event);
            return;
        }
        key = CalKey::KeypadStar;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    Move(StepCalDate(m_date, key, ctrl, TCalDate::Today()));
}

// Off the grid or over a blank cell the last tracked day stays selected on screen, although a
// release there picks nothing.
void TPopupCalWin::TrackAt(const QPoint& p) {
    int column, row;
    if (!CellAt(p, column, row) || DayOfCell(m_date, column, row) == 0)
        return;
    const QRect cell = CellRect(column, row);
    if (cell != m_trackRect) {
        m_trackRect = cell;
        update();
    }
}

void TPopupCalWin::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (!rect().contains(p)) {
        // A press outside a popup closes it, as losing the focus does.
        hide();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // The arrows act on release. Returning before m_tracking is set is what lets mouseReleaseEvent
    // tell an arrow click from a drag over the days.
    if (PreviousRect().contains(p) || NextRect().contains(p))
        return;
    m_tracking = true;
    TrackAt(p);
}

void TPopupCalWin::mouseMoveEvent(QMouseEvent* event) {
    if (m_tracking)
        TrackAt(event->position().toPoint());
}

void TPopupCalWin::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    if (m_tracking) {
        m_tracking = false;
        int column, row;
        // Only a release over the day grid picks a day; elsewhere the column sums mean nothing.
        if (CellAt(p, column, row)) {
            if (const int day = DayOfCell(m_date, column, row)) {
                Choose(TCalDate(day, m_date.Month(), m_date.Year()));
                return;
            }
        }
        // Released off a day: the selection falls back to m_date's cell. Returning here also keeps
        // a drag that ends on an arrow from changing the month.
        m_trackRect = QRect();
        update();
        return;
    }
    if (PreviousRect().contains(p))
        Move(StepCalDate(m_date, CalKey::PageUp, false, TCalDate::Today()));
    else if (NextRect().contains(p))
        Move(StepCalDate(m_date, CalKey::PageDown, false, TCalDate::Today()));
}

// Losing activation hides the popup without giving the edit a date or the focus.
bool TPopupCalWin::event(QEvent* event) {
    if (event->type() == QEvent::WindowDeactivate && isVisible())
        hide();
    return QWidget::event(event);
}
