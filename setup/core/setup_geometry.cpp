/*
 * Computes the window and dialog rectangles and the gradient's band height and blue values in
 * whole numbers, from the arguments and the band count alone.
 */
#include "setup/core/setup_geometry.h"

Rect FrameRect(int screenWidth, int screenHeight) {
    const int width = static_cast<int>(screenWidth / 1.05);
    const int height = static_cast<int>(screenHeight / 1.05);
    return {(screenWidth - width) / 2, (screenHeight - height) / 2, width, height};
}

int BandHeight(int clientHeight) {
    return clientHeight / kBands + 1;
}

int BandBlue(int band) {
    return static_cast<int>((kBands - band) * 2.5 + 82);
}

int PaletteBlue(int entry) {
    return static_cast<int>(entry * 2.5 + 82);
}

Rect CentredOn(const Rect& parent, int width, int height) {
    // Both sizes are halved before subtracting: 100 and 51 give 50 - 25 = 25, not 49 / 2 = 24.
    return {parent.x + (parent.width / 2 - width / 2), parent.y + (parent.height / 2 - height / 2),
            width, height};
}
