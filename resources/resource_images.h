#pragma once

#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <QString>

// The program's named bitmaps ("OLOPEN", "OLCLOSE", "OLNODE"), case-insensitive; a null
// pixmap for a name that is not one of them.
QPixmap LoadBitmapResource(const QString& name);

// The program's cursors by number: 1 the drag cursor (hot spot 5, 9), 2 the no-drop cursor
// (hot spot 0, 0). Any other number gives the standard arrow.
QCursor LoadCursorResource(int id);

// The cursor's picture as drawn, for inspection: black, white, transparent and, where the
// cursor inverts the screen, magenta.
QImage CursorResourceImage(int id);
QPoint CursorResourceHotSpot(int id);
