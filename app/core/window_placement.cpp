/*
 * Decides the main window's starting rectangle and show state from the stored settings and the
 * attached screens, using nothing but its arguments. PlaceAtStart takes the cases in order:
 * placement by the window manager, the first run, then the stored rectangle, which is completed,
 * cut to size and, when out of reach, moved. The far edges of rectangles are formed in 64 bits,
 * because stored numbers can be large enough for position plus size to overflow an int.
 * ReopenValue yields the numbers that PlaceAtStart tests in reopen.
 */
#include "app/core/window_placement.h"

#include <algorithm>
#include <cstdint>

namespace {

// How much of a window must lie on a screen for a user to take hold of its title bar.
constexpr int kReachableWidth = 100;
constexpr int kReachableHeight = 40;

// The length two spans share on one axis, 0 when they are apart or only touch: 0 to 100 and 80 to
// 180 share 20.
int Overlap(int start1, int length1, int start2, int length2) {
    const int64_t lo = std::max<int64_t>(start1, start2);
    const int64_t hi = std::min<int64_t>(int64_t{start1} + length1, int64_t{start2} + length2);
    return hi > lo ? static_cast<int>(std::min<int64_t>(hi - lo, INT32_MAX)) : 0;
}

// The window's top strip lies on the screen, wide enough to grab and drag.
bool Reachable(const PlaceRect& window, const PlaceRect& screen) {
    // The top edge itself has to be on the screen; a window that starts above it fails, however
    // much of it shows below.
    const bool topOnScreen = window.y >= screen.y && window.y < int64_t{screen.y} + screen.height;
    const int across = Overlap(window.x, window.width, screen.x, screen.width);
    const int down = Overlap(window.y, window.height, screen.y, screen.height);
    // A window smaller than these limits has to show its full width or height instead, or it could
    // never count as reachable.
    return topOnScreen && across >= std::min(window.width, kReachableWidth) &&
           down >= std::min(window.height, kReachableHeight);
}

// With no usable areas listed, the whole screen size at the origin stands in for the primary
// screen.
PlaceRect PrimaryScreen(const ScreenLayout& screens) {
    if (!screens.screens.empty())
        return screens.screens.front();
    return {0, 0, screens.screenWidth, screens.screenHeight};
}

// The smallest rectangle around all screens: two of width 1920 at x 0 and x 1920 give a width of
// 3840.
PlaceRect Bounds(const ScreenLayout& screens) {
    if (screens.screens.empty())
        return {0, 0, screens.screenWidth, screens.screenHeight};
    // Starting at the opposite extremes lets the first screen set all four edges.
    int64_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    for (const PlaceRect& s : screens.screens) {
        left = std::min<int64_t>(left, s.x);
        top = std::min<int64_t>(top, s.y);
        right = std::max<int64_t>(right, int64_t{s.x} + s.width);
        bottom = std::max<int64_t>(bottom, int64_t{s.y} + s.height);
    }
    return {static_cast<int>(left), static_cast<int>(top),
            static_cast<int>(std::min<int64_t>(right - left, INT32_MAX)),
            static_cast<int>(std::min<int64_t>(bottom - top, INT32_MAX))};
}

} // namespace

PlaceRect FirstRunRect(const ScreenLayout& screens) {
    const PlaceRect primary = PrimaryScreen(screens);
    return {primary.x, primary.y, std::max(primary.width - screens.frameWidth, 200),
            std::max(primary.height - screens.frameHeight, 150)};
}

PlaceRect DefaultWindowSize(const ScreenLayout& screens) {
    const PlaceRect primary = PrimaryScreen(screens);
    const PlaceRect all = FirstRunRect(screens);
    // With a primary width of 1920, a content width of 1500 and a frame of 10, this picks 1500
    // over 1440, which stays within the 1910 that the frame leaves.
    const int width = std::max({primary.width * 3 / 4, screens.contentWidth, 200});
    return {primary.x, primary.y, std::min(width, all.width),
            std::min(std::max(primary.height * 3 / 4, 150), all.height)};
}

StartPlacement PlaceAtStart(const StoredPlacement& stored, bool anotherInstanceRunning,
                            const ScreenLayout& screens) {
    StartPlacement start;
    // The 2 here and the 1 below are Maximised and Minimised of ReopenState; a missing key counts
    // as Normal. A second instance never starts maximised.
    start.maximised = !anotherInstanceRunning && stored.reopen.value_or(0) == 2;
    if (anotherInstanceRunning || stored.reopen.value_or(0) == 1) {
        start.byWindowManager = true;
        start.rect = DefaultWindowSize(screens);
        return start;
    }

    // All four keys must be absent for a first run; if even one is stored, the others get their
    // defaults below. The maximised flag set above still holds.
    if (!stored.x && !stored.y && !stored.cx && !stored.cy) {
        start.rect = FirstRunRect(screens);
        return start;
    }
    PlaceRect rect{
        stored.x.value_or(0), stored.y.value_or(0), stored.cx.value_or(screens.screenWidth),
        stored.cy.value_or(screens.screenHeight - screens.iconHeight - 2 * screens.captionHeight)};
    const PlaceRect primary = PrimaryScreen(screens);
    const PlaceRect fallback = DefaultWindowSize(screens);
    // Sizes are repaired before the reach test, since a window without width or height overlaps no
    // screen.
    if (rect.width <= 0)
        rect.width = fallback.width;
    if (rect.height <= 0)
        rect.height = fallback.height;
    // No window is larger than all the screens together: an absurd stored size is cut there.
    if (const PlaceRect all = Bounds(screens); all.width > 0 && all.height > 0) {
        rect.width = std::min(rect.width, all.width);
        rect.height = std::min(rect.height, all.height);
    }

    // With an empty screen list any_of is false, so the window is brought onto the fallback
    // primary area.
    const bool reachable = std::any_of(screens.screens.begin(), screens.screens.end(),
                                       [&](const PlaceRect& s) { return Reachable(rect, s); });
    if (!reachable && primary.width > 0 && primary.height > 0) {
        // Brought back whole onto the primary screen, as near to where it was as fits.
        rect.width = std::min(rect.width, primary.width);
        rect.height = std::min(rect.height, primary.height);
        // The size had to be cut first: std::clamp needs an upper limit no lower than its lower
        // one. A window 800 wide at x 3000 lands at x 1120 on a primary screen 1920 wide at x 0.
        rect.x = static_cast<int>(std::clamp<int64_t>(
            rect.x, primary.x, int64_t{primary.x} + primary.width - rect.width));
        rect.y = static_cast<int>(std::clamp<int64_t>(
            rect.y, primary.y, int64_t{primary.y} + primary.height - rect.height));
    }
    start.rect = rect;
    return start;
}

int ReopenValue(bool minimised, bool maximised) {
    if (minimised)
        return static_cast<int>(ReopenState::Minimised);
    return static_cast<int>(maximised ? ReopenState::Maximised : ReopenState::Normal);
}

std::optional<std::string> SettingsPathFor(const std::string& programPath) {
    const std::size_t slash = programPath.find_last_of('/');
    if (slash == std::string::npos)
        return std::nullopt;
    // The slash is kept, so "/opt/zeba/zeba" gives "/opt/zeba/zeba.ini"; a bare program name has
    // no slash and was turned away above.
    return programPath.substr(0, slash + 1) + "zeba.ini";
}
