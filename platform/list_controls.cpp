/*
 * Picks a font that fits a given row height and turns navigation keys into row numbers for lists.
 */
#include "platform/list_controls.h"

#include <QFontMetrics>

QFont CellHeightFont(const QString& face, int cellHeight, QFont::Weight weight) {
    QFont font(face);
    font.setStyleHint(QFont::TypeWriter);
    font.setWeight(weight);
    // Shrinks one pixel at a time from the cell height; size 1 is accepted even if its line is
    // still too tall.
    int size = cellHeight;
    font.setPixelSize(size);
    while (size > 1 && QFontMetrics(font).height() > cellHeight)
        font.setPixelSize(--size);
    return font;
}

std::optional<int> ListKeyTarget(int key, int current, int count, int page) {
    switch (key) {
    case Qt::Key_Up:
        // Without a current row, the arrow and page keys all start at row 0. Otherwise the result
        // may leave the list: row 2 less a page of 10 gives -8.
        return current < 0 ? 0 : current - 1;
    case Qt::Key_Down:
        return current < 0 ? 0 : current + 1;
    case Qt::Key_PageUp:
        return current < 0 ? 0 : current - page;
    case Qt::Key_PageDown:
        return current < 0 ? 0 : current + page;
    case Qt::Key_Home:
        return 0;
    case Qt::Key_End:
        return count - 1;
    default:
        return std::nullopt;
    }
}
