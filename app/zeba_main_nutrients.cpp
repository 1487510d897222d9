// The main window's Nutrients pane, docked under the log and the foods, and the offer of a wide
// copy of a log made before.
#include "app/zeba_main_wndw.h"
#include "app/zeba_settings.h"
#include "db/session.h"
#include "log/core/log_limits.h"
#include "log/core/log_record.h"
#include "log/log_widen.h"
#include "log/zeba_outliner.h"
#include "nutrients/daily_export.h"
#include "nutrients/nutrients_pane.h"
#include "platform/control_id.h"
#include "platform/file_dialog.h"
#include "platform/profile_file.h"
#include "resources/zeba_ids.h"

#include <QAction>
#include <QCloseEvent>
#include <QCryptographicHash>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QStatusBar>
#include <QTimer>

namespace id = zeba::id;

namespace {

const QString kNutrientsSection = QStringLiteral("NUTRIENTS");
const QString kShownKey = QStringLiteral("Shown");

// Read in both directions, by AreaOf when the pane is placed and by SideOf when its place is
// saved, so one row per side keeps the two in step.
constexpr std::pair<DockSide, Qt::DockWidgetArea> kDockAreas[] = {
    {DockSide::Bottom, Qt::BottomDockWidgetArea},
    {DockSide::Top, Qt::TopDockWidgetArea},
    {DockSide::Left, Qt::LeftDockWidgetArea},
    {DockSide::Right, Qt::RightDockWidgetArea}};

Qt::DockWidgetArea AreaOf(DockSide side) {
    for (const auto& [each, area] : kDockAreas) {
        if (each == side)
            return area;
    }
    return Qt::BottomDockWidgetArea;
}

std::optional<DockSide> SideOf(Qt::DockWidgetArea area) {
    for (const auto& [side, each] : kDockAreas) {
        if (each == area)
            return side;
    }
    // An area that is not in the table, such as Qt::NoDockWidgetArea, has no side to save.
    return std::nullopt;
}

// Tells which dimension of the dock the user can size: its width at the left or right, its height
// at the top or bottom.
bool Beside(Qt::DockWidgetArea area) {
    return area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea;
}
// The logs made before whose wide copy was offered, by a digest of their full names (a key
// holds no "=" and no line end, which a file name may).
const QString kWideSection = QStringLiteral("WIDE LOGS");

// Keeps the first 16 hex digits, 8 of the 20 bytes of the SHA-1 digest. The digest is taken of the
// name exactly as spelt, so the same file reached by another spelling has another key and is asked
// about again.
QString WideKey(const std::string& fullName) {
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArray::fromStdString(fullName), QCryptographicHash::Sha1)
            .toHex()
            .left(16));
}

} // namespace

// The dock of the pane: its close button is the user hiding the pane, as the command is.
class NutrientsDock : public QDockWidget {
public:
    NutrientsDock(QWidget* parent, std::function<void()> closed)
        : QDockWidget(QStringLiteral("Nutrients"), parent), m_closed(std::move(closed)) {}

protected:
    void closeEvent(QCloseEvent* event) override {
        QDockWidget::closeEvent(event);
        // The callback runs only once the base class has let the close go through. Hiding the dock
        // with setVisible sends no close event, which is why CmNutrients saves the state itself.
        if (event->isAccepted() && m_closed)
            m_closed();
    }

private:
    std::function<void()> m_closed;
};

// Needs the log pane to exist already, since Outliner() is handed to the new pane and asked for
// its book further down. The place and the shown state come from the settings file; without a
// stored side the dock goes to the bottom, and without a stored state it is shown.
void ZebaMainWndw::MakeNutrientsPane() {
    m_nutrientsDock = new NutrientsDock(this, [this] { RememberNutrientsShown(false); });
    m_nutrientsDock->setObjectName(QStringLiteral("NutrientsDock"));
    SetControlId(m_nutrientsDock, id::nutrients_pane::DOCK);
    m_nutrientsDock->setAllowedAreas(Qt::AllDockWidgetAreas);
    // Under, above or beside the split window, never a window of its own.
    m_nutrientsDock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    m_nutrients = new NutrientsPane(Outliner(), m_reporter, m_nutrientsDock);
    SetControlId(m_nutrients->View(), id::nutrients_pane::VIEW);
    m_nutrientsDock->setWidget(m_nutrients);
    const DockPlace place = ReadDockPlace(m_settingsPath, kNutrientsSection);
    const Qt::DockWidgetArea area = AreaOf(place.side.value_or(DockSide::Bottom));
    addDockWidget(area, m_nutrientsDock);
    const bool shown = ProfileFile(m_settingsPath).GetInt(kNutrientsSection, kShownKey, 1) != 0;
    m_nutrientsDock->setVisible(shown);
    // Once the window has its size: the size the pane had, or two fifths of the window for it
    // and the rest for the log and foods.
    QTimer::singleShot(0, this, [this, area, size = place.size] {
        const bool beside = Beside(area);
        resizeDocks({m_nutrientsDock}, {size.value_or((beside ? width() : height()) * 2 / 5)},
                    beside ? Qt::Horizontal : Qt::Vertical);
    });
    if (ZebaOutliner* log = Outliner()) {
        // A total of a log made before that lost codes: after the first box, the status bar.
        log->Book().SetStatusService([this](const std::string& text) {
            statusBar()->showMessage(QString::fromStdString(text));
        });
    }
}

bool ZebaMainWndw::WriteNutrientsPlace() const {
    if (!m_nutrientsDock)
        return true;
    DockPlace place;
    const Qt::DockWidgetArea area = dockWidgetArea(m_nutrientsDock);
    place.side = SideOf(area);
    // A hidden pane keeps the size it was last shown at.
    if (place.side && !m_nutrientsDock->isHidden())
        place.size = Beside(area) ? m_nutrientsDock->width() : m_nutrientsDock->height();
    return WriteDockPlace(m_settingsPath, kNutrientsSection, place);
}

NutrientsPane* ZebaMainWndw::Nutrients() const {
    return m_nutrients;
}

bool ZebaMainWndw::NutrientsShown() const {
    // Tests isHidden and not isVisible, because a dock that was not hidden itself counts as shown
    // even while the main window is not on screen yet.
    return m_nutrientsDock && !m_nutrientsDock->isHidden();
}

// Stores "1" or "0" under the key that MakeNutrientsPane reads back as a number. A failed write is
// only reported; the pane stays as it is.
void ZebaMainWndw::RememberNutrientsShown(bool shown) {
    if (!ProfileFile(m_settingsPath)
             .WriteString(kNutrientsSection, kShownKey,
                          shown ? QStringLiteral("1") : QStringLiteral("0")))
        m_reporter.Tell(QStringLiteral("Whether the Nutrients pane is shown could not be saved to "
                                       "%1.")
                            .arg(QDir::toNativeSeparators(m_settingsPath))
                            .toStdString(),
                        "Zeba", MsgIcon::Warning);
}

void ZebaMainWndw::CmNutrients() {
    if (!m_nutrientsDock)
        return;
    // The command is a toggle: the new state is the opposite of the present one.
    const bool show = m_nutrientsDock->isHidden();
    m_nutrientsDock->setVisible(show);
    if (show)
        m_nutrients->Refresh();
    RememberNutrientsShown(show);
}

// Called after the vitamin code dialog. The lists are reloaded before the refresh, so that the
// totals are worked out with the new codes. It does nothing until MakeNutrientsPane has made the
// pane.
void ZebaMainWndw::ListsChanged() {
    if (!m_nutrients)
        return;
    m_nutrients->ReloadLists();
    m_nutrients->Refresh();
}

void ZebaMainWndw::OfferWideCopy() {
    ZebaOutliner* log = Outliner();
    if (!log || !log->IsLogOpen())
        return;
    const std::size_t size = log->Book().Table().VitaeSize();
    // Only a field size from 1 to kLogVitaeSize - 1 leads to the question. Zero gives no size to
    // judge by, and kLogVitaeSize or more is already wide enough.
    if (size == 0 || size >= kLogVitaeSize)
        return;
    const std::string full = log->LogFileName();
    const ProfileFile ini(m_settingsPath);
    const QString key = WideKey(full);
    // Any text stored under the key counts as asked; its content is not compared.
    if (!ini.GetString(kWideSection, key, QString()).isEmpty())
        return; // asked once for each log
    const std::string wide = WideLogName(full);
    Report question;
    question.text = full +
                    " was made by an earlier Zeba: a line of it holds at most 255 characters of "
                    "vitamins and minerals, so a day's total can leave some out.\n\nCopy it into "
                    "a new log " +
                    wide +
                    " that holds them all, and open that? The old file is not changed; this is "
                    "asked once for this log.";
    question.caption = "Log Made Before";
    question.icon = MsgIcon::Question;
    question.buttons = MsgButtons::YesNo;
    const MsgButton answer = m_reporter.Tell(question);
    // Written whatever the answer is and before the copy starts, so neither a No nor a failed copy
    // brings the question back for this log.
    if (!ini.WriteString(kWideSection, key, QString::fromStdString(full)))
        m_reporter.Tell(QStringLiteral("That the wide copy of the log was offered could not be "
                                       "saved to %1.")
                            .arg(QDir::toNativeSeparators(m_settingsPath))
                            .toStdString(),
                        "Zeba", MsgIcon::Warning);
    if (answer != MsgButton::Yes)
        return;
    const WideCopy copy = CopyIntoWideLog(TheDbSession().database, full, wide);
    // The open log has not been touched at this point, so a failed copy needs no undoing.
    if (!copy.ok) {
        m_reporter.Tell(copy.error + "\nThe log " + full + " stays open as it was.",
                        "Log Made Before", MsgIcon::Warning);
        return;
    }
    // The window changes over to the wide log only here, after the whole copy has succeeded, and
    // the count is shown only if that log opens.
    if (log->OpenLog(wide))
        statusBar()->showMessage(QStringLiteral("%1 records copied into the wide log %2")
                                     .arg(copy.records)
                                     .arg(QString::fromStdString(wide)));
}

void ZebaMainWndw::CmExportNutrients() {
    const std::string caption = "Export Daily Nutrients";
    ZebaOutliner* log = Outliner();
    if (!log || !log->IsLogOpen()) {
        m_reporter.Tell("Need to have a Log already open to do this....", caption,
                        MsgIcon::Warning);
        return;
    }
    const std::string full = log->LogFileName();
    SaveFileRequest request;
    request.owner = this;
    request.caption = QString::fromStdString(caption);
    request.filter = QStringLiteral("CSV Files (*.csv)");
    request.defaultSuffix = QStringLiteral("csv");
    // completeBaseName drops just the last suffix: MARCH.DB is offered as MARCH-DAILY.csv, and
    // A.B.DB as A.B-DAILY.csv.
    request.fileName =
        QFileInfo(QString::fromStdString(full)).completeBaseName() + QStringLiteral("-DAILY.csv");
    const std::optional<QString> chosen = GetSaveFileName(request);
    if (!chosen)
        return;
    // The conditional yields a temporary vector, which the reference keeps alive to the end of the
    // method. It is empty when there is no Nutrients pane.
    const std::vector<VitaeCode>& codes =
        m_nutrients ? m_nutrients->Codes() : std::vector<VitaeCode>();
    const DailyExport outcome =
        ExportDailyNutrientsCsv(TheDbSession().database, full, codes, chosen->toStdString());
    if (!outcome.ok) {
        m_reporter.Tell(outcome.error, caption, MsgIcon::Stop);
        return;
    }
    // The two names go into one arg call, so a "%3" inside the log's file name is not taken for
    // the place of the path.
    statusBar()->showMessage(QStringLiteral("Exported the nutrients of %1 days of %2 to %3")
                                 .arg(outcome.days)
                                 .arg(QFileInfo(QString::fromStdString(full)).fileName(), *chosen));
}
