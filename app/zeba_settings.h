#pragma once

#include "app/core/window_placement.h"

#include <QLockFile>
#include <QString>
#include <map>
#include <memory>
#include <optional>

class QWidget;

// Where the shell keeps its files: zeba.ini beside the program, and the per-user lock that
// tells a second copy that the first is running. Tests give their own.
struct ShellPaths {
    QString programPath;
    QString lockPath;

    // The running program's file, and "zeba2.lock" in the user's runtime folder.
    static ShellPaths ForThisProgram();
};

// The lock a running copy holds for its whole run. It lives in the runtime folder and names
// its process, so one left behind by a crash is seen as stale and taken over.
class InstanceLock {
public:
    explicit InstanceLock(const QString& path);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // False when another live copy holds it (or it cannot be made, which counts as none).
    bool AnotherInstanceRunning() const { return m_another; }

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_another = false;
};

// The path of zeba.ini beside the program; throws "Unable to format INI file" when no path
// can be formed from the program's file name.
QString SettingsPath(const QString& programPath);

struct ReadSettingsResult {
    StartPlacement placement;
    QString logName; // [FILE] Current, default "FEATEN.DB", at most 255 characters
};

// Reads [SIZE] (unless another copy runs) and [FILE] of zeba.ini for the screens attached now.
ReadSettingsResult ReadSettings(const QString& settingsPath, bool anotherInstanceRunning,
                                const ScreenLayout& screens);

// The screens attached now, and the frame metrics the defaults use.
ScreenLayout CurrentScreens(const QWidget* window);

// Writes [SIZE] x, y, cx, cy from the window's normal-state geometry and Reopen from its state
// now. False when the file could not be written.
bool WriteSettings(const QString& settingsPath, const QWidget* window);

// Writes [FILE] Current, the log the next run opens. False when the file could not be written.
bool WriteCurrentLog(const QString& settingsPath, const QString& logName);

// The panes as the user left them, in section [PANES]: the split window's split (per cent)
// and arrangement, and the widths of the food grid's columns in characters, by column id.
struct PaneSettings {
    std::optional<int> split;
    std::optional<bool> sideBySide;
    std::map<int, int> columnChars;
};
PaneSettings ReadPaneSettings(const QString& settingsPath);
// False when the file could not be written.
bool WritePaneSettings(const QString& settingsPath, const PaneSettings& panes);

// Where a dock of the main window was and how large, in its own section: Area ("Bottom",
// "Top", "Left" or "Right") and Size, its height under or above the panes and its width beside
// them. Nothing for a key that is missing or out of range.
enum class DockSide { Bottom, Top, Left, Right };
struct DockPlace {
    std::optional<DockSide> side;
    std::optional<int> size;
};
DockPlace ReadDockPlace(const QString& settingsPath, const QString& section);
// False when the file could not be written.
bool WriteDockPlace(const QString& settingsPath, const QString& section, const DockPlace& place);

// The place of another window of the program in its own section of zeba.ini (x, y, cx, cy):
// none when a key is missing, the size is not positive or no screen attached now shows
// enough of it to reach it.
std::optional<PlaceRect> ReadWindowPlace(const QString& settingsPath, const QString& section,
                                         const ScreenLayout& screens);
// False when the file could not be written.
bool WriteWindowPlace(const QString& settingsPath, const QString& section, const QWidget* window);
