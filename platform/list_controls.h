#pragma once

#include <QFont>
#include <QString>
#include <optional>

// A font requested by its cell height in pixels, as the old font requests gave it: the
// largest pixel size whose line height does not exceed that height.
QFont CellHeightFont(const QString& face, int cellHeight, QFont::Weight weight);

// The row a list's navigation key moves to from current (-1: none yet) in a list of count
// rows with page rows to a page, not yet clamped to the list; nullopt for any other key.
std::optional<int> ListKeyTarget(int key, int current, int count, int page);
