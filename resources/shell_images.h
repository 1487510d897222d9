#pragma once

#include <QIcon>
#include <QPixmap>

// The shell's numbered bitmaps: the control bar's buttons by command number (118, 91, 117,
// 50, 51, 92, 90, 101, 80, 83), the date edit's button (32482 up, 32483 pressed) and the popup
// month's arrows (32484 previous, 32485 next). A null pixmap for any other number.
QPixmap LoadShellBitmap(int id);

// Icon 1001, the program's icon, in all the sizes drawn for it; a null icon for any other.
QIcon LoadShellIcon(int id);
