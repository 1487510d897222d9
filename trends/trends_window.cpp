/*
 * Runs the trends window: its controls, its chart view and the export to files. Each change of
 * range, dates, measure, meals or profile edits m_request and ends in Refresh, which reads the log
 * again, rebuilds m_picture and hands the chart view a pointer to it. The view lays the picture
 * out for its own size and turns mouse positions back into days, which its signals carry to the
 * hover label and to the log's selection. Exports write the picture as last built, without another
 * read.
 */
#include "trends/trends_window.h"

#include "controls/calendar/t_calendar_edit.h"
#include "ingredients/core/code_list_files.h"
#include "log/zeba_outliner.h"
#include "platform/control_id.h"
#include "platform/file_dialog.h"
#include "platform/file_names.h"
#include "platform/message_box.h"
#include "rda/core/rda_profile.h"
#include "rda/core/reference_intakes.h"
#include "resources/zeba_ids.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <fstream>

namespace id = zeba::id;

// The targets fit only the profile in force at the time of the call, so they have to be loaded
// again when it changes. Should a code come twice, emplace keeps the first.
CodeTargets LoadCodeTargets() {
    // No file, no targets: the code charts then draw no target line.
    CodeTargets targets;
    const std::optional<ReferenceIntakes> intakes =
        ReferenceIntakes::ReadFile(ResolveFileName(std::string(kReferenceIntakesFile)));
    if (!intakes)
        return targets;
    for (const auto& [code, target] : intakes->For(TheRdaProfile()))
        targets.emplace(code, target.target);
    return targets;
}

TrendsChartView::TrendsChartView(QWidget* parent) : QWidget(parent) {
    // Without tracking, Qt sends move events only while a button is down, and there would be no
    // hover text.
    setMouseTracking(true);
    setMinimumSize(420, 320);
    // Qt no longer clears the background before painting, so paintEvent has to fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetControlId(this, id::trends_wnd::CHART);
}

// Keeps the pointer, not a copy, so the picture must stay alive as long as the view uses it. The
// layout is computed only here and on a resize; whoever changes the picture in place must call
// this again, as Refresh does.
void TrendsChartView::SetPicture(const TrendsPicture* picture) {
    m_picture = picture;
    relayout();
    update();
}

// Used for the layout and for painting alike, which keeps the two in step.
QRectF TrendsChartView::area() const {
    return QRectF(rect()).adjusted(6, 6, -6, -6);
}

void TrendsChartView::relayout() {
    if (m_picture)
        m_layout = LayoutTrendsPicture(*m_picture, area(), QFontMetricsF(font()));
}

void TrendsChartView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void TrendsChartView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (m_picture)
        PaintTrends(p, *m_picture, m_layout, area());
}

// Only the height decides which chart is meant; x is passed on relative to the plot's left edge,
// even when it lies outside, and DateAtX settles the rest. A picture with a message has no charts
// laid out, hence the early return.
std::optional<int32_t> TrendsChartView::DateAt(QPointF point) const {
    if (!m_picture || !m_picture->message.isEmpty())
        return std::nullopt;
    for (const auto& [plot, chart] : {std::pair{m_layout.energyPlot, &m_layout.energy},
                                      std::pair{m_layout.measurePlot, &m_layout.measure}}) {
        if (point.y() >= plot.top() && point.y() <= plot.bottom())
            return DateAtX(*chart, point.x() - plot.left());
    }
    return std::nullopt;
}

// The middle of the day's slot, just above the bottom of the energy plot. With a span from 100 and
// slots 10 wide, day 102 lies (2 + 0.5) * 10 = 25 to the right of the plot's left edge.
QPointF TrendsChartView::PointOfDate(int32_t date) const {
    const TrendChart& chart = m_layout.energy;
    return {m_layout.energyPlot.left() + (date - chart.span.first + 0.5) * chart.slot,
            m_layout.energyPlot.bottom() - 2};
}

void TrendsChartView::mouseMoveEvent(QMouseEvent* event) {
    const std::optional<int32_t> date = DateAt(event->position());
    if (!date || !m_picture) {
        QToolTip::hideText();
        emit hoverText(QString());
        return;
    }
    const QString text = HoverText(*m_picture, *date);
    QToolTip::showText(event->globalPosition().toPoint(), text, this);
    // The label shows one line, so the breaks of the tooltip become semicolons, in a copy because
    // replace changes the string it is called on.
    emit hoverText(QString(text).replace(QLatin1Char('\n'), QStringLiteral("; ")));
}

void TrendsChartView::leaveEvent(QEvent* event) {
    emit hoverText(QString());
    QWidget::leaveEvent(event);
}

void TrendsChartView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    if (const std::optional<int32_t> date = DateAt(event->position()))
        emit dayClicked(*date);
}

namespace {

// A list that cannot be opened gives no lines, which leaves the fixed measures as the only
// choices.
std::vector<std::string> VitaeListLines() {
    std::ifstream in(ResolveFileName(std::string(kVitaeListFile)), std::ios::binary);
    return in ? ReadListLines(in, kLongListLine) : std::vector<std::string>();
}

int32_t Today() {
    return DayOfCalDate(TCalDate::Today());
}

} // namespace

// Builds the controls and the first request but reads nothing from the log; that waits for Open.
// The log may be null, in which case there is no signal to follow and the picture is a message.
TrendsWindow::TrendsWindow(ZebaOutliner* log, QWidget* owner)
    : QWidget(owner, Qt::Window), m_log(log), m_measures(MeasureList(VitaeListLines())) {
    setObjectName(QStringLiteral("TrendsWindow"));
    setWindowTitle(QStringLiteral("Trends"));
    m_request.measure = m_measures.front();
    m_request.codeTargets = LoadCodeTargets();
    m_request.endDate = Today();

    m_range = new QComboBox(this);
    SetControlId(m_range, id::trends_wnd::COMBO_RANGE);
    for (const TrendRange range : kTrendRanges)
        m_range->addItem(QString::fromUtf8(RangeCaption(range).data(),
                                           static_cast<qsizetype>(RangeCaption(range).size())));
    // The rows follow kTrendRanges, which has the order of the enum, so a range's value is also
    // its row. SetRange and SetDates rely on this too.
    m_range->setCurrentIndex(static_cast<int>(TrendRange::Days30));
    m_request.range = TrendRange::Days30;
    m_from = new TCalendarEdit(this, id::trends_wnd::EDIT_FROM, id::DATE_EDIT_TEXT_LIMIT);
    m_to = new TCalendarEdit(this, id::trends_wnd::EDIT_TO, id::DATE_EDIT_TEXT_LIMIT);
    for (TCalendarEdit* edit : {m_from, m_to}) {
        const int digits = edit->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000"));
        edit->setFixedWidth(digits + edit->Button()->sizeHint().width() + 12);
    }
    m_measure = new QComboBox(this);
    SetControlId(m_measure, id::trends_wnd::COMBO_MEASURE);
    for (const Measure& m : m_measures) {
        QString text = QString::fromStdString(m.caption);
        if (!m.unit.empty())
            text += QStringLiteral(" (%1)").arg(QString::fromStdString(m.unit));
        m_measure->addItem(text);
    }
    m_measure->setMaxVisibleItems(20);
    m_meals = new QCheckBox(QStringLiteral("&Meals"), this);
    m_meals->setToolTip(QStringLiteral("Split each day's energy by meal kind"));
    SetControlId(m_meals, id::trends_wnd::CHECK_MEALS);
    auto* png = new QPushButton(QStringLiteral("P&NG..."), this);
    png->setToolTip(QStringLiteral("Save the charts as a PNG picture"));
    SetControlId(png, id::trends_wnd::BTN_PNG);
    auto* pdf = new QPushButton(QStringLiteral("P&DF..."), this);
    pdf->setToolTip(QStringLiteral("Save the charts as a PDF page"));
    SetControlId(pdf, id::trends_wnd::BTN_PDF);

    auto* bar = new QHBoxLayout;
    auto* rangeLabel = new QLabel(QStringLiteral("&Range:"), this);
    rangeLabel->setBuddy(m_range);
    auto* measureLabel = new QLabel(QStringLiteral("Mea&sure:"), this);
    measureLabel->setBuddy(m_measure);
    bar->addWidget(rangeLabel);
    bar->addWidget(m_range);
    bar->addWidget(new QLabel(QStringLiteral("from"), this));
    bar->addWidget(m_from);
    bar->addWidget(new QLabel(QStringLiteral("to"), this));
    bar->addWidget(m_to);
    bar->addSpacing(12);
    bar->addWidget(measureLabel);
    bar->addWidget(m_measure, 1);
    bar->addWidget(m_meals);
    bar->addSpacing(12);
    bar->addWidget(png);
    bar->addWidget(pdf);

    m_chart = new TrendsChartView(this);
    m_hover = new QLabel(this);
    m_hover->setText(QStringLiteral("Point at a day to see its values; click it to select it "
                                    "in the log."));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_chart, 1);
    layout->addWidget(m_hover);

    // QComboBox::activated comes only from the user's choice, so the setCurrentIndex calls in
    // SetRange and SetMeasure do not lead back here.
    connect(m_range, &QComboBox::activated, this,
            [this](int index) { SetRange(kTrendRanges.at(static_cast<std::size_t>(index))); });
    connect(m_measure, &QComboBox::activated, this, [this](int index) { SetMeasure(index); });
    // Unlike activated, toggled also fires when the code sets the box; SetStacked ends that round
    // by returning when nothing changes.
    connect(m_meals, &QCheckBox::toggled, this, [this](bool on) { SetStacked(on); });
    for (TCalendarEdit* edit : {m_from, m_to}) {
        connect(edit, &TCalendarEdit::updateNotified, this, [this] {
            // While showDates fills in the edits, a notification from them must not count as the
            // user's input, or it would switch the range to Between.
            if (!m_settingDates)
                SetDates(DayOfCalDate(m_from->Date()), DayOfCalDate(m_to->Date()));
        });
    }
    connect(png, &QPushButton::clicked, this, [this] { exportAs(false); });
    connect(pdf, &QPushButton::clicked, this, [this] { exportAs(true); });
    connect(m_chart, &TrendsChartView::dayClicked, this, [this](int32_t date) { selectDay(date); });
    // The view sends an empty text when the pointer leaves the charts; dropping it keeps the last
    // day's values, or the opening hint, on the label.
    connect(m_chart, &TrendsChartView::hoverText, this, [this](const QString& text) {
        if (!text.isEmpty())
            m_hover->setText(text);
    });
    if (m_log)
        connect(m_log, &ZebaOutliner::logChanged, this, [this] { scheduleRefresh(); });
    resize(980, 680);
}

TrendsWindow::~TrendsWindow() = default;

// Ranges of a number of days end on the date of the entry selected in the log, or today when there
// is no log or no selection. The picture is built before the window is shown, so it does not
// appear with old contents.
void TrendsWindow::Open() {
    int32_t end = 0;
    if (m_log) {
        if (const TZebaNode* node = m_log->SelectedZebaNode())
            end = TimestampDate(node->FDateTime);
    }
    m_request.endDate = end > 0 ? end : Today();
    Refresh();
    show();
    raise();
    activateWindow();
}

void TrendsWindow::scheduleRefresh() {
    // Changes come one commit at a time inside a user's action: one read once it is done.
    if (m_pending)
        return;
    m_pending = true;
    // The timer fires once control is back in the event loop, so three commits in one action cause
    // one read. If something else has called Refresh by then, m_pending is already false and the
    // timer does nothing. With this window as its context, the call is dropped if the window is
    // destroyed first.
    QTimer::singleShot(0, this, [this] {
        if (m_pending)
            Refresh();
    });
}

void TrendsWindow::Refresh() {
    m_pending = false;
    ++m_reads;
    m_request.profile = TheRdaProfile();
    LogTable* table = m_log && m_log->IsLogOpen() ? &m_log->Book().Table() : nullptr;
    // Overwrites the picture the chart view points to, so SetPicture has to follow before the view
    // paints or answers the mouse again; until then its layout belongs to the old picture.
    m_picture = BuildTrendsPicture(table, m_request);
    showDates();
    m_chart->SetPicture(&m_picture);
}

// Under Between the dates belong to the user and are not overwritten. For the other ranges the
// edits are locked and show the span drawn; a picture with a message leaves them as they were.
void TrendsWindow::showDates() {
    const bool between = m_request.range == TrendRange::Between;
    m_from->setEnabled(between);
    m_to->setEnabled(between);
    if (between || !m_picture.message.isEmpty())
        return;
    m_settingDates = true;
    m_from->SetDate(CalDateOfDay(m_picture.span.first));
    m_to->SetDate(CalDateOfDay(m_picture.span.last));
    m_settingDates = false;
}

void TrendsWindow::SetRange(TrendRange range) {
    // Choosing Between again while it is in force keeps the dates already entered. When a message
    // is shown there is no span to start from, so both dates become endDate.
    if (range == TrendRange::Between && m_request.range != TrendRange::Between) {
        // Starts from the span shown, so the dates can be moved from there.
        m_request.dateA = m_picture.message.isEmpty() ? m_picture.span.first : m_request.endDate;
        m_request.dateB = m_picture.message.isEmpty() ? m_picture.span.last : m_request.endDate;
    }
    m_request.range = range;
    m_range->setCurrentIndex(static_cast<int>(range));
    Refresh();
}

// The dates may come in either order, as RangeSpan sorts them. An edit without a valid date
// arrives as 0, and 0 with 100 gives the span from 1 to 100.
void TrendsWindow::SetDates(int32_t dateA, int32_t dateB) {
    m_request.dateA = dateA;
    m_request.dateB = dateB;
    m_request.range = TrendRange::Between;
    m_range->setCurrentIndex(static_cast<int>(TrendRange::Between));
    Refresh();
}

void TrendsWindow::SetMeasure(int index) {
    if (index < 0 || index >= static_cast<int>(m_measures.size()))
        return;
    m_request.measure = m_measures[static_cast<std::size_t>(index)];
    m_measure->setCurrentIndex(index);
    Refresh();
}

void TrendsWindow::SetStacked(bool stacked) {
    if (m_request.stacked == stacked)
        return;
    // Set before the check box, because setChecked emits toggled and calls back into this
    // function. The inner call then finds the value unchanged and returns, and the log is read
    // once instead of twice.
    m_request.stacked = stacked;
    m_meals->setChecked(stacked);
    Refresh();
}

// A gap in the chart can be clicked as well, so the day may have nothing to select; the label then
// says so.
void TrendsWindow::selectDay(int32_t date) {
    if (!m_log)
        return;
    if (!m_log->SelectTimestamp(MakeTimestamp(date, 0)))
        m_hover->setText(
            QStringLiteral("%1 is not in the log.").arg(QString::fromStdString(DayText(date))));
}

// The PNG takes the chart's size on screen, so a larger window gives a larger picture. A failure
// is shown to the user here, and the caller needs no message of its own.
bool TrendsWindow::ExportPng(const QString& fileName) {
    QString error;
    if (WriteTrendsPng(m_picture, fileName, m_chart->size(), &error))
        return true;
    ShowMessageBox(this,
                   QStringLiteral("The charts could not be saved as %1: %2.").arg(fileName, error),
                   QStringLiteral("Save Trends as PNG"), MsgIcon::Stop);
    return false;
}

bool TrendsWindow::ExportPdf(const QString& fileName) {
    QString error;
    if (WriteTrendsPdf(m_picture, fileName, &error))
        return true;
    ShowMessageBox(this,
                   QStringLiteral("The charts could not be saved as %1: %2.").arg(fileName, error),
                   QStringLiteral("Save Trends as PDF"), MsgIcon::Stop);
    return false;
}

void TrendsWindow::exportAs(bool pdf) {
    const QString suffix = pdf ? QStringLiteral("pdf") : QStringLiteral("png");
    const QString caption =
        pdf ? QStringLiteral("Save Trends as PDF") : QStringLiteral("Save Trends as PNG");
    OpenFileRequest request;
    request.owner = this;
    request.caption = caption;
    request.filter =
        pdf ? QStringLiteral("PDF Files (*.pdf)") : QStringLiteral("PNG Files (*.png)");
    request.defaultSuffix = suffix;
    request.fileName = QStringLiteral("trends.") + suffix;
    // The open dialog doubles as the save dialog, so it has to accept a name that does not exist
    // yet.
    request.mustExist = false;
    std::optional<QString> path = GetOpenFileName(request);
    if (!path)
        return;
    // Completed before the check below, so the question about replacing concerns the name really
    // written. "march" becomes "march.png", while "march.v2" already has a suffix and stays as it
    // is.
    if (QFileInfo(*path).suffix().isEmpty())
        *path += QLatin1Char('.') + suffix;
    // Every answer but Yes leaves the existing file alone.
    if (QFileInfo::exists(*path) &&
        ShowMessageBox(this, QStringLiteral("%1 exists already. Replace it?").arg(*path), caption,
                       MsgIcon::Question, MsgButtons::YesNo, MsgButton::No) != MsgButton::Yes)
        return;
    if (pdf)
        ExportPdf(*path);
    else
        ExportPng(*path);
}

// Closing the window hides it too, so the signal is sent in both cases.
void TrendsWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    emit hidden();
}

// Refresh fetches the profile itself but not the code targets, so they are loaded first.
void TrendsWindow::ProfileChanged() {
    // Another sex or age band has other targets.
    m_request.codeTargets = LoadCodeTargets();
    Refresh();
}
