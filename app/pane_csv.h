#pragma once

#include "csv/csv_commands.h"

#include <QString>

class QWidget;
class ZebaBrowseWin;
class ZebaOutliner;

// The export and import commands from the main window's panes; each gives the status line.
// The file dialogs are owned by owner, and the questions and failures go to the reporter.

// "Export Log": the outline's open log.
QString ExportLogOfOutliner(QWidget* owner, Reporter& reporter, const ZebaOutliner& outliner);

// "Import Log": a new log with the open log's fields; opened in the outline when the user
// says so.
QString ImportLogForOutliner(QWidget* owner, Reporter& reporter, ZebaOutliner& outliner);

// "Import Foods": into the food table, and into the grid: new foods as rows at its end (the
// grid's order is then no longer a sorted one), replaced foods shown anew in their rows.
QString ImportFoodsIntoGrid(QWidget* owner, Reporter& reporter, ZebaBrowseWin& grid);
