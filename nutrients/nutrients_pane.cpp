/*
 * Shows the nutrients of the line selected in the log as a painted table, set against the daily
 * targets. The pane turns a selection or a log change into a Refresh, which reads the record,
 * builds a panel from it with the code list and the reference intakes, and hands that to the view.
 * The view flattens the panel into lines and paints them in one to three columns. Refresh and the
 * tooltip filter both keep off the log's table while its book is busy.
 */
#include "nutrients/nutrients_pane.h"

#include "base/reporter.h"
#include "base/text_fields.h"
#include "ingredients/core/code_list_files.h"
#include "log/core/log_record.h"
#include "log/core/t_zeba_node.h"
#include "log/log_dates.h"
#include "log/zeba_outliner.h"
#include "platform/file_names.h"
#include "rda/core/rda_profile.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <fstream>

namespace {

const QColor kBarColour(0x3b, 0x8e, 0xd0);
const QColor kReachedColour(0x2e, 0x8b, 0x45);
const QColor kOverColour(0xc0, 0x20, 0x20);
const QColor kTrackColour(0xe4, 0xe8, 0xec);

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// A file that cannot be opened gives an empty list and no message.
std::vector<std::string> ListLines(const char* file) {
    std::ifstream in(ResolveFileName(std::string(file)), std::ios::binary);
    return in ? ReadListLines(in, kLongListLine) : std::vector<std::string>();
}

} // namespace

// --- The view ------------------------------------------------------------------------------

NutrientsView::NutrientsView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("NutrientsView"));
    // Qt no longer clears the background before painting, so paintEvent has to fill the whole
    // exposed rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The lines hold pointers into m_panel, so the panel is moved into place before they are built,
// and they must be rebuilt whenever m_panel changes.
void NutrientsView::Show(QString title, QString note, NutrientPanel panel) {
    m_title = std::move(title);
    m_note = std::move(note);
    m_panel = std::move(panel);
    m_lines.clear();
    // Only the last macro is marked as the share of energy from fat, so the order of the panel's
    // macros matters here.
    for (std::size_t k = 0; k < m_panel.macros.size(); ++k)
        m_lines.push_back({&m_panel.macros[k], {}, k + 1 == m_panel.macros.size()});
    // Starts empty, so the first row differs from it and gets a caption. Rows of groups A, A, B
    // give caption, row, row, caption, row. Rows of one group must stand together, or its caption
    // would be repeated.
    std::optional<NutrientGroup> group;
    for (const NutrientRow& row : m_panel.rows) {
        if (row.group != group)
            m_lines.push_back({nullptr, row.group, false});
        group = row.group;
        m_lines.push_back({&row, row.group, false});
    }
    // The scroll area stretches the view to its own size; this minimum is what makes it scroll
    // when the lines need more height.
    setMinimumHeight(heightFor(width()));
    updateGeometry();
    update();
}

int NutrientsView::rowHeight() const {
    return fontMetrics().height() + 4;
}

// Measured from a sample text in the current font, plus thirty average characters that leave room
// for the bar and the padding.
int NutrientsView::columnWidth() const {
    const QFontMetrics fm = fontMetrics();
    return fm.horizontalAdvance(QStringLiteral("Lutein+zeaxanthin 00000.0 kcal of 00000 kcal "
                                               "0000 %")) +
           fm.averageCharWidth() * 30;
}

int NutrientsView::columnCount(int width) const {
    // With columns of 400 pixels, a width of 1000 gives 2 columns, and 1700 gives 4, cut to 3. A
    // pane narrower than one column still gets one.
    return std::clamp(width / std::max(1, columnWidth()), 1, 3);
}

int NutrientsView::heightFor(int width) const {
    // One row for the title and one more for a note. paintEvent uses the same layout and the same
    // rounding, so a change here must be made there too.
    const int top = m_note.isEmpty() ? 1 : 2;
    const int columns = columnCount(width);
    // Rounds up: 10 lines in 3 columns give (10 + 2) / 3 = 4, so the columns hold 4, 4 and 2.
    const int perColumn = (static_cast<int>(m_lines.size()) + columns - 1) / columns;
    return rowHeight() * (top + perColumn) + 8;
}

void NutrientsView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The width sets the number of columns and through it the height, so the minimum is worked out
    // again.
    setMinimumHeight(heightFor(width()));
}

QSize NutrientsView::sizeHint() const {
    return {columnWidth(), heightFor(columnWidth())};
}

void NutrientsView::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.fillRect(event->rect(), palette().color(QPalette::Base));
    const QFontMetrics fm = fontMetrics();
    const int h = rowHeight();
    const int pad = fm.averageCharWidth();
    const int columns = columnCount(width());
    const int columnW = width() / columns;
    const int nameW = std::max(fm.horizontalAdvance(QStringLiteral("Lutein+zeaxanthin")),
                               fm.horizontalAdvance(QStringLiteral("Energy from fat"))) +
                      2 * pad;
    const int amountW = fm.horizontalAdvance(QStringLiteral("00000.0 kcal")) + pad;
    const int targetW = fm.horizontalAdvance(QStringLiteral("of 00000 kcal")) + pad;
    const int percentW = fm.horizontalAdvance(QStringLiteral("0000 %")) + pad;
    QFont bold = font();
    bold.setBold(true);
    const QColor text = palette().color(QPalette::Text);
    // Both lambdas below capture x and y by reference and draw at them without moving them; the
    // code after the lambdas does the moving.
    int x = 0;
    int y = 4;

    auto cell = [&](int left, int w, const QString& s, Qt::Alignment align, const QColor& colour) {
        p.setPen(colour);
        p.drawText(QRect(x + left, y, w, h), static_cast<int>(align | Qt::AlignVCenter), s);
    };
    auto row = [&](const NutrientRow& r, bool share) {
        const bool over = r.OverUpperLimit();
        const QColor colour = over ? kOverColour : text;
        cell(2 * pad, nameW - pad, Q(r.name), Qt::AlignLeft, colour);
        const QString unit = Q(r.unit);
        // Energy and the share are shown without decimals, the target in the same form as the
        // amount.
        const bool whole = share || r.unit == "kcal";
        const QString amount =
            (whole ? QString::number(r.amount, 'f', 0) : Q(ShownAmount(r.amount))) +
            QLatin1Char(' ') + unit;
        cell(pad + nameW, amountW - pad, amount, Qt::AlignRight, colour);
        // With no target there is nothing to measure against: the row ends after its name and
        // amount.
        if (!r.target)
            return;
        const QString target =
            QStringLiteral("of ") +
            (whole ? QString::number(*r.target, 'f', 0) : Q(ShownAmount(*r.target))) +
            QLatin1Char(' ') + unit;
        cell(pad + nameW + amountW, targetW - pad, target, Qt::AlignRight, text);
        const double percent = r.Percent().value_or(0);
        cell(pad + nameW + amountW + targetW, percentW - pad,
             QString::number(percent, 'f', 0) + QStringLiteral(" %"), Qt::AlignRight, colour);
        const int barX = x + pad + nameW + amountW + targetW + percentW;
        // The bar takes what is left of the column, but at least 40 pixels.
        const int barW = std::max(40, x + columnW - barX - 2 * pad);
        const QRect track(barX, y + 3, barW, h - 6);
        p.fillRect(track, kTrackColour);
        // The fill stops at the end of the track: on a bar of 200 pixels, 45 % fills 90 and 150 %
        // fills 200. The figure beside it is not capped.
        const int filled = static_cast<int>(std::min(percent, 100.0) / 100.0 * barW);
        // The upper limit is tested first, so a row above it is never painted as a goal reached.
        p.fillRect(QRect(track.left(), track.top(), filled, track.height()),
                   over                       ? kOverColour
                   : percent >= 100 && !share ? kReachedColour // more fat is no goal reached
                                              : kBarColour);
        if (over) {
            // Colour alone would not tell everyone: the words say it.
            p.setFont(bold);
            p.setPen(Qt::white);
            // The track was cut by 3 pixels above and below; the text gets them back and so has
            // the full row height. Reading upperLimit relies on OverUpperLimit being true only
            // where a limit is set.
            p.drawText(track.adjusted(4, -3, -4, 3), Qt::AlignLeft | Qt::AlignVCenter,
                       QStringLiteral("above UL ") + Q(ShownAmount(*r.upperLimit)) +
                           QLatin1Char(' ') + unit);
            // The painter keeps its font, so without this the following rows would be bold too.
            p.setFont(font());
        }
    };

    p.setFont(bold);
    cell(pad, width() - 2 * pad, m_title, Qt::AlignLeft, text);
    p.setFont(font());
    y += h;
    if (!m_note.isEmpty()) {
        cell(pad, width() - 2 * pad, m_note, Qt::AlignLeft, kOverColour);
        y += h;
    }
    const int top = y;
    // This is 0 when there are no lines, but the loop that divides by it then does not run.
    const int perColumn = (static_cast<int>(m_lines.size()) + columns - 1) / columns;
    for (std::size_t k = 0; k < m_lines.size(); ++k) {
        if (k > 0 && static_cast<int>(k) % perColumn == 0) {
            x += columnW;
            y = top;
        }
        const Line& line = m_lines[k];
        if (line.row) {
            row(*line.row, line.share);
        } else {
            p.setFont(bold);
            p.fillRect(QRect(x, y + 1, columnW - pad, h - 2),
                       palette().color(QPalette::AlternateBase));
            // A string_view need not end in a null character, so its length is passed along.
            const std::string_view caption = GroupCaption(line.group);
            cell(pad, columnW - 2 * pad,
                 QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())),
                 Qt::AlignLeft, text);
            p.setFont(font());
        }
        y += h;
    }
}

// --- The pane ------------------------------------------------------------------------------

NutrientsPane::NutrientsPane(ZebaOutliner* log, Reporter& reporter, QWidget* parent)
    : QScrollArea(parent), m_log(log), m_reporter(reporter) {
    setObjectName(QStringLiteral("NutrientsPane"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    m_view = new NutrientsView(this);
    setWidget(m_view);
    // Comes before the first Refresh, which builds its panel from these lists.
    ReloadLists();
    if (m_log) {
        connect(m_log, &TOutTree::selectionChanged, this, [this] { Refresh(); });
        // Told while the action that changed the log still holds it: read once it is over.
        connect(m_log, &ZebaOutliner::logChanged, this, [this] { RefreshLater(); });
        // Tooltip events of a scrolling widget go to its viewport, so the filter sits there and
        // not on the log itself.
        m_log->viewport()->installEventFilter(this);
    }
    Refresh();
}

// Leaves the view as it is; the new lists show at the next Refresh or ShowLine.
void NutrientsPane::ReloadLists() {
    m_codes = ReadVitaeCodes(ListLines(kVitaeListFile));
    m_intakes = ReferenceIntakes::ReadFile(ResolveFileName(std::string(kReferenceIntakesFile)));
    if (m_intakes && !m_intakes->Skipped().empty() && !m_skippedTold) {
        // Once a run, and after the window is up: the lines stay skipped until the file is
        // mended.
        m_skippedTold = true;
        // Made now and copied into the timer's function, so a reload before the timer fires cannot
        // change it.
        const std::string text = SkippedLinesMessage(kReferenceIntakesFile, m_intakes->Skipped());
        QTimer::singleShot(
            0, this, [this, text] { m_reporter.Tell(text, "Daily Targets", MsgIcon::Warning); });
    }
}

// The first case that applies wins: no file, no targets for the profile, skipped lines. An empty
// result makes the view leave out the note row.
QString NutrientsPane::targetsNote() const {
    if (!m_intakes)
        return QStringLiteral("%1 was not found: no daily targets are shown.")
            .arg(QString::fromLatin1(kReferenceIntakesFile));
    if (m_intakes->For(TheRdaProfile()).empty())
        return QStringLiteral("%1 has no targets for the profile's sex and age.")
            .arg(QString::fromLatin1(kReferenceIntakesFile));
    if (!m_intakes->Skipped().empty())
        return QStringLiteral("%1: %2 skipped; see the first box of this run.")
            .arg(QString::fromLatin1(kReferenceIntakesFile),
                 m_intakes->Skipped().size() == 1
                     ? QStringLiteral("a line was")
                     : QStringLiteral("%1 lines were").arg(m_intakes->Skipped().size()));
    return {};
}

QString NutrientsPane::lineTitle(const LogRecord& line) const {
    const QString date = Q(DateTextOfStamp(line.FDateTime, m_reporter));
    if (line.level == kLevelDay)
        return QStringLiteral("The day of %1: %2").arg(date, Q(std::string(FieldText(line.name))));
    if (IsEntryLevel(line.level))
        return QStringLiteral("%1, %2 g, of %3")
            .arg(Q(std::string(FieldText(line.name))))
            .arg(line.grams)
            .arg(date);
    return QStringLiteral("%1 of %2").arg(Q(std::string(FieldText(line.name))), date);
}

void NutrientsPane::ShowLine(const LogRecord& line, const QString& title) {
    // Null when the intakes file could not be read; the panel is then built without targets.
    const GroupTargets* targets = m_intakes ? &m_intakes->For(TheRdaProfile()) : nullptr;
    m_view->Show(title, targetsNote(), BuildNutrientPanel(line, m_codes, targets, TheRdaProfile()));
}

// Requests made while one is waiting are dropped, so a burst of log changes costs one read. The
// first delay stands, even if a later request asks for a shorter one.
void NutrientsPane::RefreshLater(int milliseconds) {
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QTimer::singleShot(milliseconds, this, [this] {
        // Cleared before Refresh, which may call RefreshLater again when the log is busy; with the
        // flag still set that retry would be dropped and the pane would stay out of date.
        m_refreshPending = false;
        Refresh();
    });
}

void NutrientsPane::Refresh() {
    // m_log is a QPointer, so it also turns null once the outliner is destroyed.
    if (!m_log || !m_log->IsLogOpen()) {
        m_view->Show(QStringLiteral("No log is open."), {}, {});
        return;
    }
    // An action in flight holds the table; the pane reads once it is over.
    if (m_log->Book().Busy()) {
        // Tries again at this interval until the book is free; the previous contents stay in view
        // meanwhile.
        RefreshLater(100); // its boxes may be waiting for the user
        return;
    }
    const TZebaNode* node = m_log->SelectedZebaNode();
    if (!node) {
        m_view->Show(QStringLiteral("Select a day, a meal or a food in the log."), {}, {});
        return;
    }
    LogRecord line;
    // The record is read anew by the node's FDateTime; a result other than 0 means the read
    // failed.
    if (m_log->Book().Table().ReadLogRecord(node->FDateTime, line) != 0) {
        m_view->Show(QStringLiteral("The selected line could not be read."), {}, {});
        return;
    }
    ShowLine(line, lineTitle(line));
}

QString NutrientsPane::VitaeToolTip(const LogRecord& line) const {
    return Q(NamedVitae(FieldText(line.vitae), m_codes, "\n"));
}

// Takes over the tooltip events of the log's viewport and passes on the rest. Returning true, even
// with nothing to show, keeps the viewport from handling the event as well.
bool NutrientsPane::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ToolTip || !m_log || watched != m_log->viewport())
        return QScrollArea::eventFilter(watched, event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const int row = m_log->RowAt(help->pos());
    const auto* node = static_cast<const TZebaNode*>(m_log->NodeOfRow(row));
    if (!node || !m_log->IsLogOpen() || m_log->Book().Busy()) {
        QToolTip::hideText();
        return true;
    }
    // The vitae are the row's last column: the text after its last tab.
    const QString text = Q(m_log->Book().RowText(*node));
    // Gives -1 when there is no tab; the measuring below then works on an empty text, and the test
    // after it hides the tooltip.
    const qsizetype tab = text.lastIndexOf(QLatin1Char('\t'));
    const QFontMetrics fm(m_log->TreeFont());
    const int tabStop = 2 * fm.averageCharWidth();
    const int bitmap = m_log->RowHeight(row);
    // Adds up the row's left edge, one indent per level, the bitmap, taken to be as wide as the
    // row is high, and the text up to the last tab. With left 0, depth 2, indent 20, height 16 and
    // text 150 wide, the vitae start at 206. This has to match how the log paints its rows.
    const int vitaeLeft = m_log->RowRect(row).left() + node->depth * m_log->Indent() + bitmap +
                          fm.size(Qt::TextExpandTabs, text.left(tab + 1), tabStop).width();
    LogRecord line;
    // The order matters: the table is read only when the mouse is over the vitae, and line.vitae
    // is looked at only after a successful read.
    if (tab < 0 || help->pos().x() < vitaeLeft ||
        m_log->Book().Table().ReadLogRecord(node->FDateTime, line) != 0 || line.vitae[0] == '\0') {
        QToolTip::hideText();
        return true;
    }
    QToolTip::showText(help->globalPos(), VitaeToolTip(line), m_log->viewport());
    return true;
}
