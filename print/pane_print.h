#pragma once

#include "print/print_command.h"
#include "rda/core/rda_profile.h"

class QWidget;
class ZebaBrowseWin;
class ZebaOutliner;

// The print command's data from the main window's two panes: the outline's open log (read
// from its table) and selected line, the grid's visible columns and rows in their order, and
// the profile. A log that cannot be read is reported, and the food list can still be printed.
// A pane that is absent gives no log or an empty food list.
PrintSources PrintSourcesOfPanes(QWidget* owner, const ZebaOutliner* outliner,
                                 const ZebaBrowseWin* grid, const RdaProfile& profile);

// Command 83 from the main window: PrintLogOrIngredients on the panes' data.
void PrintFromPanes(QWidget* owner, const ZebaOutliner* outliner, const ZebaBrowseWin* grid,
                    const RdaProfile& profile);
