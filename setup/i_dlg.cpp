/*
 * Runs the destination dialog and paints its logo and gauge. OK hands the dialog itself to
 * InstallFiles, which reads the path and reports progress through the InstallDialog overrides, all
 * nested inside the click. Because that flow lets events in, m_installing is set around it and
 * makes Ok, reject and closeEvent turn away. However the dialog ends, it posts a close to its
 * parent window.
 */
#include "setup/i_dlg.h"

#include "resources/shell_images.h"
#include "resources/zeba_ids.h"
#include "setup/core/setup_geometry.h"
#include "setup/setup_app.h"
#include "setup/setup_boxes.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

namespace {

const char* const kControlIdProperty = "setupControlId";

} // namespace

void SetSetupControlId(QWidget* control, int id) {
    control->setProperty(kControlIdProperty, id);
}

// Searches nested children too, but not the parent itself. A child without the property reads as
// 0, so ids must not be 0; null when none matches.
QWidget* FindSetupControl(QWidget* parent, int id) {
    for (QWidget* child : parent->findChildren<QWidget*>()) {
        if (child->property(kControlIdProperty).toInt() == id)
            return child;
    }
    return nullptr;
}

TBitmapCtrl::TBitmapCtrl(QWidget* parent)
    : QWidget(parent), m_bitmap(LoadShellIcon(zeba::id::ICON_PROGRAM).pixmap(QSize(32, 32))) {}

void TBitmapCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_bitmap);
}

TGauge::TGauge(QWidget* parent) : QWidget(parent) {}

void TGauge::SetRange(int minimum, int maximum) {
    m_minimum = minimum;
    m_maximum = maximum;
    update();
}

// Kept as given: a value out of range stops the bar at its end, while Text still shows the number.
void TGauge::SetValue(int value) {
    m_value = value;
    update();
}

QString TGauge::Text() const {
    return QString::fromStdString(Format("%d%%", m_value));
}

void TGauge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // drawRect's outline reaches one pixel past the width and height, so both shrink by one to
    // keep the right and bottom edges visible.
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().dark().color());
    painter.drawRect(frame);
    const QRect inside = rect().adjusted(m_margin, m_margin, -m_margin, -m_margin);
    const int span = m_maximum - m_minimum;
    // An empty or reversed range gives an upper bound of 0, which std::clamp needs, and then
    // nothing is filled or divided. At 240 pixels wide with margin 2, the value 50 of 0 to 100
    // fills 236 * 50 / 100 = 118.
    const int done = std::clamp(m_value - m_minimum, 0, span > 0 ? span : 0);
    const int filled = span > 0 ? inside.width() * done / span : 0;
    painter.fillRect(QRect(inside.left(), inside.top(), filled, inside.height()),
                     QColor(0, 0, 160));
    const QString text = Text();
    // The text reads on both parts of the bar.
    painter.setClipRect(QRect(inside.left(), inside.top(), filled, inside.height()));
    // Both passes draw in the same rectangle, so the letters line up where the white part meets
    // the black.
    painter.setPen(Qt::white);
    painter.drawText(inside, Qt::AlignCenter, text);
    painter.setClipRect(
        QRect(inside.left() + filled, inside.top(), inside.width() - filled, inside.height()));
    painter.setPen(Qt::black);
    painter.drawText(inside, Qt::AlignCenter, text);
}

IDlg::IDlg(QWidget* parent, const InstallEnvironment& environment)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_environment(environment) {
    setWindowTitle("Select Destination");
    setFont(QFont("MS Sans Serif", 8));
    // Dialog units from the font, as the old dialogs measured them.
    const QFontMetrics metrics(font());
    const QString letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // Average width of the 52 letters, rounded to the nearest pixel: an advance of 338 gives 13,
    // then (13 + 1) / 2 = 7.
    m_baseX = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
    m_baseY = metrics.height();
    setFixedSize(Units(0, 0, 194, 97).size());

    m_ok = new QPushButton("OK", this);
    m_ok->setGeometry(Units(27, 77, 36, 16));
    m_ok->setDefault(true);
    SetSetupControlId(m_ok, kOkId);
    m_cancel = new QPushButton("Cancel", this);
    m_cancel->setGeometry(Units(82, 77, 36, 16));
    SetSetupControlId(m_cancel, kCancelId);
    m_help = new QPushButton("Help", this);
    m_help->setGeometry(Units(134, 77, 36, 16));
    SetSetupControlId(m_help, kHelpId);

    m_logo = new TBitmapCtrl(this);
    m_logo->setGeometry(Units(13, 9, 32, 32));
    SetSetupControlId(m_logo, kLogoId);

    auto* prompt = new QLabel("Specify the Full Path for Installation", this);
    prompt->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    prompt->setGeometry(Units(17, 42, 165, 11));

    m_path = new QLineEdit(QString::fromStdString(DefaultTargetPath(environment.home)), this);
    m_path->setGeometry(Units(30, 57, 140, 12));
    SetSetupControlId(m_path, kPathEditId);

    m_gauge = new TGauge(this);
    m_gauge->setGeometry(80, 15, 240, 34);
    m_gauge->SetRange(0, 100);
    m_gauge->SetValue(0);
    SetSetupControlId(m_gauge, kGaugeId);

    connect(m_ok, &QPushButton::clicked, this, [this] { Ok(); });
    connect(m_cancel, &QPushButton::clicked, this, &IDlg::reject);
    connect(m_help, &QPushButton::clicked, this, &IDlg::Help);

    if (parent) {
        // A dialog is a window of its own, so move needs screen coordinates rather than the
        // parent's.
        const QRect area(parent->mapToGlobal(QPoint(0, 0)), parent->size());
        const Rect place =
            CentredOn(Rect{area.x(), area.y(), area.width(), area.height()}, width(), height());
        move(place.x, place.y);
    }
}

// Horizontal units are quarters of m_baseX, vertical ones eighths of m_baseY. Multiplying first
// loses less to integer division: with a base of 6 by 13, a 36 by 16 button is 54 by 26 pixels.
QRect IDlg::Units(int x, int y, int width, int height) const {
    return QRect(x * m_baseX / 4, y * m_baseY / 8, width * m_baseX / 4, height * m_baseY / 8);
}

// A call during a run returns Stopped without starting another; this covers callers that bypass
// the disabled button. The dialog may be destroyed while the flow handles events, so members are
// touched afterwards only if the pointer still holds.
InstallOutcome IDlg::Ok() {
    if (m_installing)
        return InstallOutcome::Stopped;
    m_installing = true;
    SetControlsEnabled(false);
    QPointer<IDlg> alive = this;
    WindowBoxes boxes(this);
    const InstallOutcome outcome = InstallFiles(*this, boxes, m_environment);
    if (alive) {
        m_installing = false;
        SetControlsEnabled(true);
    }
    return outcome;
}

void IDlg::Help() {
    ShowSetupBox(this, Box{.text = "Enter the Path to Install to, and Press OK to Install\r\n\n"
                                   "\t\tOr\r\n\nPress Cancel to Abort without Installing",
                           .caption = "Help",
                           .icon = BoxIcon::Exclamation});
}

void IDlg::SetControlsEnabled(bool enabled) {
    m_ok->setEnabled(enabled);
    m_cancel->setEnabled(enabled);
    m_help->setEnabled(enabled);
    // Read-only stops typing, yet the flow can still change the text through SetPathText.
    m_path->setReadOnly(!enabled);
}

std::string IDlg::PathText() {
    return m_path->text().toStdString();
}

void IDlg::SetPathText(const std::string& text) {
    m_path->setText(QString::fromStdString(text));
}

void IDlg::SetGauge(int percent) {
    m_gauge->SetValue(percent);
}

// The gauge is painted at once, then waiting events are handled. Clicks and closes can arrive
// here, in the middle of the flow.
void IDlg::ProcessPendingEvents() {
    m_gauge->repaint();
    QCoreApplication::processEvents();
}

// Goes through done because reject would refuse during a run. An IWndw parent ignores a close
// while Installing() holds, so the flow must not process events between this call and its return
// to Ok.
void IDlg::CloseAndEnd() {
    done(QDialog::Accepted);
    PostCloseToParent();
}

// Cancel, Escape and, through QDialog::closeEvent, closing the visible dialog all end here.
void IDlg::reject() {
    if (m_installing)
        return;
    QDialog::reject();
    PostCloseToParent();
}

void IDlg::closeEvent(QCloseEvent* event) {
    if (m_installing) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Queued so that the dialog's own handlers return before the parent starts to close. The parent
// may be gone by then, hence the guarded pointer.
void IDlg::PostCloseToParent() {
    QPointer<QWidget> parent = parentWidget();
    if (parent)
        QMetaObject::invokeMethod(
            parent,
            [parent] {
                if (parent)
                    parent->close();
            },
            Qt::QueuedConnection);
}
