#pragma once

#include <optional>
#include <string>
#include <vector>

// Where the main window starts, from what zeba.ini holds and the screens attached now.

struct PlaceRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PlaceRect&, const PlaceRect&) = default;
};

// Show state at the last close, as zeba.ini's Reopen stores it.
enum class ReopenState { Normal = 0, Minimised = 1, Maximised = 2 };

// The SIZE section as read; a key that is absent is nothing.
struct StoredPlacement {
    std::optional<int> x, y, cx, cy, reopen;
};

struct ScreenLayout {
    // The usable area of each screen (without panels), the primary one first.
    std::vector<PlaceRect> screens;
    // The primary screen's whole size, which the defaults of a fresh installation use.
    int screenWidth = 0;
    int screenHeight = 0;
    int iconHeight = 32;
    int captionHeight = 0;
    // What the window manager's frame adds to a window's size, across and down.
    int frameWidth = 0;
    int frameHeight = 0;
    // The width at which the window shows its control bar whole; 0 for no such need.
    int contentWidth = 0;
};

struct StartPlacement {
    // Position and size left to the window manager, with defaultSize as the size.
    bool byWindowManager = false;
    PlaceRect rect;
    bool maximised = false;
};

// A size a user can work with when the window manager places the window: three quarters of
// the primary screen's usable area, and never narrower than the content width, within that
// area with the frame.
PlaceRect DefaultWindowSize(const ScreenLayout& screens);

// The first run's rectangle: the whole usable area of the primary screen with the frame.
PlaceRect FirstRunRect(const ScreenLayout& screens);

// The start: a second copy, and a window closed while minimised, are placed by the window
// manager; with no place stored at all (the first run) the window fills the primary screen's
// usable area; otherwise the stored rectangle (a key that is missing defaults to x 0, y 0, the
// screen width, the screen height less an icon and two captions), moved onto the primary
// screen when no screen attached now shows enough of it to reach it, and given the default
// size when a width or height is not positive. Reopen 2 starts maximised.
StartPlacement PlaceAtStart(const StoredPlacement& stored, bool anotherInstanceRunning,
                            const ScreenLayout& screens);

// The Reopen value for the window's state at close: minimised wins over maximised.
int ReopenValue(bool minimised, bool maximised);

// The settings file beside the program: the directory of programPath (up to and including its
// last "/") followed by "zeba.ini". Nothing when no directory can be formed from it.
std::optional<std::string> SettingsPathFor(const std::string& programPath);
