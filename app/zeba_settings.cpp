/*
 * Keeps the shell's lasting state in one ini file, reached through ProfileFile, and works out the
 * facts about screens and running copies that go with it. Each reader and writer opens the file by
 * the path it is given, so the calls share nothing but the file and the key names. Readers check
 * what they find and leave out missing or unusable values, so the caller's defaults apply. Window
 * positions are stored as the corner of the frame together with the size of the area inside it,
 * and both window writers follow that rule.
 */
#include "app/zeba_settings.h"

#include "platform/profile_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QWidget>
#include <stdexcept>

namespace {

const QString kSize = QStringLiteral("SIZE");
// Stands for a key that is absent: no line of a profile can hold it.
const QString kAbsent = QStringLiteral("\n");

// GetInt alone could not tell a missing key from a stored 0, so the text is asked for first with a
// default that no line can hold. A line "x=0" gives 0, while a missing x gives nothing.
std::optional<int> ReadKey(const ProfileFile& ini, const QString& key) {
    if (ini.GetString(kSize, key, kAbsent) == kAbsent)
        return std::nullopt;
    return ini.GetInt(kSize, key, 0);
}

PlaceRect ToPlace(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

} // namespace

ShellPaths ShellPaths::ForThisProgram() {
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Without a runtime folder the lock path would become "/zeba2.lock" in the root directory, so
    // the temporary folder stands in.
    if (runtime.isEmpty())
        runtime = QDir::tempPath();
    return {QCoreApplication::applicationFilePath(), runtime + QStringLiteral("/zeba2.lock")};
}

InstanceLock::InstanceLock(const QString& path) : m_lock(std::make_unique<QLockFile>(path)) {
    // Only a lock whose process is gone is stale; a live one is never broken on age.
    m_lock->setStaleLockTime(0);
    // A timeout of 0 asks once and does not wait. Only LockFailedError means that somebody else
    // holds the lock; a folder without write permission, for example, leaves m_another false and
    // this copy goes on as if alone.
    if (!m_lock->tryLock(0))
        m_another = m_lock->error() == QLockFile::LockFailedError;
}

// Destroying the QLockFile releases a lock that was taken, so this object has to live as long as
// the program should be seen as running.
InstanceLock::~InstanceLock() = default;

QString SettingsPath(const QString& programPath) {
    // cleanPath resolves "." and ".." and doubled slashes first: "/opt/a/../b/zeba" becomes
    // "/opt/b/zeba".
    const auto path = SettingsPathFor(QDir::cleanPath(programPath).toStdString());
    if (!path)
        throw std::runtime_error("Unable to format INI file");
    return QString::fromStdString(*path);
}

ScreenLayout CurrentScreens(const QWidget* window) {
    ScreenLayout layout;
    const QScreen* primary = QGuiApplication::primaryScreen();
    // The primary screen goes in first, and the loop below skips it so that it is not listed
    // twice. The list holds the areas left free by panels and docks, while screenWidth and
    // screenHeight are the primary screen's full size.
    if (primary) {
        layout.screens.push_back(ToPlace(primary->availableGeometry()));
        layout.screenWidth = primary->geometry().width();
        layout.screenHeight = primary->geometry().height();
    }
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary)
            layout.screens.push_back(ToPlace(screen->availableGeometry()));
    }
    const QStyle* style = window ? window->style() : nullptr;
    layout.iconHeight = style ? style->pixelMetric(QStyle::PM_LargeIconSize) : 32;
    layout.captionHeight = style ? style->pixelMetric(QStyle::PM_TitleBarHeight) : 0;
    // Before the window is shown its frame is not known: a title bar and thin borders, as the
    // usual window managers draw them.
    const int border = style ? style->pixelMetric(QStyle::PM_DefaultFrameWidth) + 2 : 4;
    // The border counts on both sides. Without a window the border is 4 and the caption 0, which
    // makes frameWidth and frameHeight 8 each.
    layout.frameWidth = 2 * border;
    layout.frameHeight = layout.captionHeight + 2 * border;
    return layout;
}

ReadSettingsResult ReadSettings(const QString& settingsPath, bool anotherInstanceRunning,
                                const ScreenLayout& screens) {
    const ProfileFile ini(settingsPath);
    StoredPlacement stored;
    // With another copy running, stored stays empty, so the two windows do not start from the same
    // saved place. The log name below is read either way.
    if (!anotherInstanceRunning) {
        stored.x = ReadKey(ini, QStringLiteral("x"));
        stored.y = ReadKey(ini, QStringLiteral("y"));
        stored.cx = ReadKey(ini, QStringLiteral("cx"));
        stored.cy = ReadKey(ini, QStringLiteral("cy"));
        stored.reopen = ReadKey(ini, QStringLiteral("Reopen"));
    }
    ReadSettingsResult result;
    result.placement = PlaceAtStart(stored, anotherInstanceRunning, screens);
    result.logName = ini.GetString(QStringLiteral("FILE"), QStringLiteral("Current"),
                                   QStringLiteral("FEATEN.DB"), 255);
    return result;
}

bool WriteSettings(const QString& settingsPath, const QWidget* window) {
    const ProfileFile ini(settingsPath);
    // The normal-state rectangle: what the window comes back to when it is restored.
    const QRect normal =
        window->normalGeometry().isValid() ? window->normalGeometry() : window->geometry();
    // geometry() and normalGeometry() leave the frame out, so its thickness is taken off to get
    // the frame's corner. With the inside at (104, 130) and the frame at (100, 100) the offset is
    // (4, 30), and a normal corner of (204, 230) is stored as (200, 200).
    const QPoint frameOffset = window->geometry().topLeft() - window->frameGeometry().topLeft();
    const QPoint framePos = normal.topLeft() - frameOffset;
    // The state is saved apart from the rectangle, because the rectangle describes the normal
    // window even while it is maximized or minimized.
    const int reopen = ReopenValue(window->isMinimized(), window->isMaximized());
    // One replacement of the file for the whole section.
    return ini.WriteStrings(kSize, {{QStringLiteral("x"), QString::number(framePos.x())},
                                    {QStringLiteral("y"), QString::number(framePos.y())},
                                    {QStringLiteral("cx"), QString::number(normal.width())},
                                    {QStringLiteral("cy"), QString::number(normal.height())},
                                    {QStringLiteral("Reopen"), QString::number(reopen)}});
}

bool WriteCurrentLog(const QString& settingsPath, const QString& logName) {
    const ProfileFile ini(settingsPath);
    // The cut matches the limit of 255 that ReadSettings passes when it reads the name back.
    return ini.WriteStrings(QStringLiteral("FILE"),
                            {{QStringLiteral("Current"), logName.left(255)}});
}

namespace {
const QString kPanes = QStringLiteral("PANES");
// The column id follows the prefix, so "Column3" holds the width of column 3.
const QString kColumnPrefix = QStringLiteral("Column");
} // namespace

PaneSettings ReadPaneSettings(const QString& settingsPath) {
    const ProfileFile ini(settingsPath);
    PaneSettings panes;
    // Missing and malformed values end the same way: neither the absent marker nor a text such as
    // "12abc" converts, so ok stays false and nothing is returned.
    const auto number = [&](const QString& key) -> std::optional<int> {
        bool ok = false;
        const int value = ini.GetString(kPanes, key, kAbsent).toInt(&ok);
        return ok ? std::optional<int>(value) : std::nullopt;
    };
    // A split that would hide a pane whole is not taken.
    if (const auto split = number(QStringLiteral("Split")); split && *split >= 5 && *split <= 95)
        panes.split = split;
    if (const auto side = number(QStringLiteral("SideBySide")); side && (*side == 0 || *side == 1))
        panes.sideBySide = *side == 1;
    // Ids are probed one by one from 0 to 63; a column with an id outside that range would not be
    // read back. Columns without a usable width get no entry in the map.
    for (int id = 0; id < 64; ++id) {
        if (const auto chars = number(kColumnPrefix + QString::number(id));
            chars && *chars >= 1 && *chars <= 500)
            panes.columnChars[id] = *chars;
    }
    return panes;
}

bool WritePaneSettings(const QString& settingsPath, const PaneSettings& panes) {
    const ProfileFile ini(settingsPath);
    std::vector<std::pair<QString, QString>> values;
    if (panes.split)
        values.emplace_back(QStringLiteral("Split"), QString::number(*panes.split));
    // The bool is written as 0 or 1, the two values ReadPaneSettings accepts.
    if (panes.sideBySide)
        values.emplace_back(QStringLiteral("SideBySide"), QString::number(*panes.sideBySide));
    for (const auto& [id, chars] : panes.columnChars)
        values.emplace_back(kColumnPrefix + QString::number(id), QString::number(chars));
    // Having nothing to store counts as success, and the file is not written then.
    return values.empty() || ini.WriteStrings(kPanes, values);
}

namespace {
const QString kDockArea = QStringLiteral("Area");
const QString kDockSize = QStringLiteral("Size");
// Reading and writing share this table, so the two directions cannot drift apart. The names are
// what stands in users' files: changing one makes places stored earlier unreadable.
constexpr std::pair<DockSide, const char*> kDockSides[] = {{DockSide::Bottom, "Bottom"},
                                                           {DockSide::Top, "Top"},
                                                           {DockSide::Left, "Left"},
                                                           {DockSide::Right, "Right"}};
} // namespace

DockPlace ReadDockPlace(const QString& settingsPath, const QString& section) {
    const ProfileFile ini(settingsPath);
    DockPlace place;
    // A missing key yields the absent marker, which equals none of the names, so side stays empty.
    const QString area = ini.GetString(section, kDockArea, kAbsent);
    for (const auto& [side, name] : kDockSides) {
        if (area.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            place.side = side;
    }
    bool ok = false;
    // A size no screen has is not taken; the window's layout bounds the rest.
    const int size = ini.GetString(section, kDockSize, kAbsent).toInt(&ok);
    if (ok && size >= 1 && size <= 20000)
        place.size = size;
    return place;
}

bool WriteDockPlace(const QString& settingsPath, const QString& section, const DockPlace& place) {
    std::vector<std::pair<QString, QString>> values;
    for (const auto& [side, name] : kDockSides) {
        // An empty side equals no entry of the table, so no Area is written for it.
        if (place.side == side)
            values.emplace_back(kDockArea, QString::fromLatin1(name));
    }
    if (place.size)
        values.emplace_back(kDockSize, QString::number(*place.size));
    return values.empty() || ProfileFile(settingsPath).WriteStrings(section, values);
}

std::optional<PlaceRect> ReadWindowPlace(const QString& settingsPath, const QString& section,
                                         const ScreenLayout& screens) {
    const ProfileFile ini(settingsPath);
    PlaceRect place;
    // Each key is paired with the field it fills. One missing key gives up the whole place, since
    // half a rectangle is of no use.
    for (const auto& [key, value] :
         {std::pair{QStringLiteral("x"), &place.x}, std::pair{QStringLiteral("y"), &place.y},
          std::pair{QStringLiteral("cx"), &place.width},
          std::pair{QStringLiteral("cy"), &place.height}}) {
        if (ini.GetString(section, key, kAbsent) == kAbsent)
            return std::nullopt;
        *value = ini.GetInt(section, key, 0);
    }
    if (place.width <= 0 || place.height <= 0)
        return std::nullopt;
    // The caption must lie on a screen, so that the window can be moved back.
    for (const PlaceRect& screen : screens.screens) {
        // On a screen of 1920 by 1080 at (0, 0) this takes x from -39 to 1879 and y from 0 to
        // 1059. The window's own width plays no part in the test.
        if (place.x + 40 > screen.x && place.x < screen.x + screen.width - 40 &&
            place.y >= screen.y && place.y < screen.y + screen.height - 20)
            return place;
    }
    return std::nullopt;
}

bool WriteWindowPlace(const QString& settingsPath, const QString& section, const QWidget* window) {
    const ProfileFile ini(settingsPath);
    const QRect normal =
        window->normalGeometry().isValid() ? window->normalGeometry() : window->geometry();
    // The same conversion to the frame's corner as in WriteSettings; ReadWindowPlace tests this
    // corner against the screens.
    const QPoint frameOffset = window->geometry().topLeft() - window->frameGeometry().topLeft();
    const QPoint framePos = normal.topLeft() - frameOffset;
    return ini.WriteStrings(section, {{QStringLiteral("x"), QString::number(framePos.x())},
                                      {QStringLiteral("y"), QString::number(framePos.y())},
                                      {QStringLiteral("cx"), QString::number(normal.width())},
                                      {QStringLiteral("cy"), QString::number(normal.height())}});
}
