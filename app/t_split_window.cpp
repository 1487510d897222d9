/*
 * Places two panes with a draggable bar between them. LayOut is the full layout: it takes the
 * fixed extent anew when sizing is fixed, then calls ApplyGeometry, which a resize calls alone. A
 * drag runs from a press on the bar through moves that shift only a rubber-band line; the release
 * turns its position into a new split and lays the panes out. Most calculations work along one
 * axis, x when side by side and y otherwise, chosen by Across and Extent.
 */
#include "app/t_split_window.h"

#include "app/core/split_layout.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

TSplitWindow::TSplitWindow(QWidget* parent, QWidget* pane1, QWidget* pane2, int split,
                           bool sideBySide, bool fixed)
    : QWidget(parent)
    , m_pane1(pane1)
    , m_pane2(pane2)
    , m_sideBySide(sideBySide)
    , m_fixed(fixed)
    , m_split(split) {
    for (QWidget* pane : {pane1, pane2}) {
        if (pane)
            pane->setParent(this);
    }
    m_dragLine = new QRubberBand(QRubberBand::Line, this);
    m_dragLine->hide();
    UpdateCursor();
    LayOut();
}

TSplitWindow::~TSplitWindow() = default;

void TSplitWindow::SetSplit(int percent) {
    // Values out of range are pulled in: 120 becomes 100, -5 becomes 0.
    m_split = std::clamp(percent, 0, 100);
    LayOut();
}

QWidget* TSplitWindow::Pane(int number) const {
    if (number == 1)
        return m_pane1;
    if (number == 2)
        return m_pane2;
    return nullptr;
}

int TSplitWindow::BarThickness() const {
    return style()->pixelMetric(QStyle::PM_SplitterWidth, nullptr, this);
}

int TSplitWindow::Pane1Extent() const {
    // The proportional extent is worked out from the current size at each call, while the fixed
    // one is the value LayOut last stored.
    return m_fixed ? m_fixedExtent : ProportionalExtent(m_split, Extent());
}

int TSplitWindow::ParentClientExtent() const {
    // Without a parent the window measures itself.
    const QWidget* parent = parentWidget() ? parentWidget() : this;
    return m_sideBySide ? parent->width() : parent->height();
}

void TSplitWindow::ToggleOrientation() {
    m_sideBySide = !m_sideBySide;
    UpdateCursor();
    // Fixed sizing needs the full layout here, because its extent must now be measured along the
    // other axis.
    LayOut();
}

void TSplitWindow::SetFixed(bool fixed) {
    m_fixed = fixed;
    LayOut();
}

void TSplitWindow::LayOut() {
    if (m_fixed)
        m_fixedExtent = FixedExtent(m_split, ParentClientExtent());
    ApplyGeometry();
}

void TSplitWindow::ApplyGeometry() {
    const SplitPanes panes =
        LayOutSplitPanes(m_sideBySide, Pane1Extent(), width(), height(), BarThickness());
    auto place = [](QWidget* pane, const SplitRect& r) {
        // The panes are held by QPointer, so one that was deleted or never given is simply
        // skipped.
        if (pane)
            pane->setGeometry(r.x, r.y, r.width, r.height);
    };
    place(m_pane1, panes.pane1);
    place(m_pane2, panes.pane2);
    update();
}

void TSplitWindow::UpdateCursor() {
    setCursor(m_sideBySide ? Qt::SizeHorCursor : Qt::SizeVerCursor);
}

void TSplitWindow::resizeEvent(QResizeEvent*) {
    // Not LayOut: that would take the fixed extent again and pane 1 would no longer keep its size.
    ApplyGeometry();
}

void TSplitWindow::paintEvent(QPaintEvent*) {
    // The bar: the window's own surface between the panes, with a grip in the style's look.
    QPainter painter(this);
    const int at = Pane1Extent();
    const int g = BarThickness();
    QStyleOption option;
    option.initFrom(this);
    option.rect = m_sideBySide ? QRect(at, 0, g, height()) : QRect(0, at, width(), g);
    if (m_sideBySide)
        option.state |= QStyle::State_Horizontal;
    painter.fillRect(rect(), palette().window());
    style()->drawControl(QStyle::CE_Splitter, &option, &painter, this);
}

void TSplitWindow::ShowDragLine(int coordinate) {
    // Half the bar but at least 2 pixels, centred on the coordinate: a bar of 8 gives a line of 4,
    // which at coordinate 100 starts at 98.
    const int thickness = std::max(BarThickness() / 2, 2);
    if (m_sideBySide)
        m_dragLine->setGeometry(coordinate - thickness / 2, 0, thickness, m_clientHeight);
    else
        m_dragLine->setGeometry(0, coordinate - thickness / 2, m_clientWidth, thickness);
    m_dragLine->show();
    // The panes are siblings of the line and would otherwise cover it.
    m_dragLine->raise();
}

void TSplitWindow::mousePressEvent(QMouseEvent* event) {
    // Only the bar moves the bar: a press a pane passed on is not a drag.
    const int across = Across(event->position().toPoint());
    const int bar = std::max(0, Pane1Extent());
    // The far edge is excluded: a bar at 200 that is 5 thick takes presses from 200 to 204.
    if (event->button() != Qt::LeftButton || across < bar || across >= bar + BarThickness()) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_outside = false;
    m_dragging = true;
    // The size is stored before ShowDragLine, which draws the line to this length.
    m_clientWidth = width();
    m_clientHeight = height();
    m_dragPoint = event->position().toPoint();
    ShowDragLine(Across(m_dragPoint));
}

void TSplitWindow::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging)
        return;
    const QPoint p = event->position().toPoint();
    const bool outside = p.x() < 0 || p.x() > m_clientWidth || p.y() < 0 || p.y() > m_clientHeight;
    // Outside the window the line stays at its last place and the arrow cursor shows; coming back
    // in restores the bar's cursor.
    if (outside) {
        if (!m_outside)
            setCursor(Qt::ArrowCursor);
        m_outside = true;
        return;
    }
    if (m_outside)
        UpdateCursor();
    m_outside = false;
    const int coordinate = ClampSplitCoordinate(Across(p), Extent());
    ShowDragLine(coordinate);
    m_dragPoint = m_sideBySide ? QPoint(coordinate, p.y()) : QPoint(p.x(), coordinate);
}

void TSplitWindow::mouseReleaseEvent(QMouseEvent* event) {
    // A release that no press on the bar began moves nothing.
    if (!m_dragging || event->button() != Qt::LeftButton)
        return;
    EndDrag();
    // The split comes from where the button was released, not from where the line was last drawn.
    m_split = SplitFromRelease(Across(event->position().toPoint()), Extent());
    LayOut();
}

void TSplitWindow::EndDrag() {
    m_dragging = false;
    m_dragLine->hide();
    if (m_outside)
        UpdateCursor();
    m_outside = false;
}

bool TSplitWindow::event(QEvent* event) {
    // The mouse taken away during a drag (a popup, another window): the bar stays put.
    switch (event->type()) {
    case QEvent::UngrabMouse:
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
        // m_split is left alone, and with m_dragging cleared a later release does nothing.
        if (m_dragging)
            EndDrag();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}
