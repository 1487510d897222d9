#pragma once

// The installer window's arithmetic: the frame's size and place on the screen, the bands of its
// gradient, and the dialog centred on its parent.

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};

// Each side the screen's divided by 1.05 (truncated), centred with integer division.
Rect FrameRect(int screenWidth, int screenHeight);

inline constexpr int kBands = 64;

// (height / 64) + 1: the last bands may run past the bottom edge.
int BandHeight(int clientHeight);

// Blue of band i (0 at the top, the brightest): trunc((64 - i) * 2.5 + 82).
int BandBlue(int band);

// Blue of palette entry i: trunc(i * 2.5 + 82).
int PaletteBlue(int entry);

// The dialog's place centred on its parent, each division truncating toward zero.
Rect CentredOn(const Rect& parent, int width, int height);
