#pragma once

#include "base/reporter.h"
#include "print/print_sources.h"
#include "rda/core/rda_profile.h"

class QWidget;
class ZebaBrowseWin;
class ZebaOutliner;

// The print command's data from the main window's two panes: the outline's open log (read
// from its table) and selected line, the grid's visible columns and rows in their order, and
// the profile. A log that cannot be read is reported, and the food list can still be printed.
// A pane that is absent gives no log or an empty food list.
PrintSources PrintSourcesOfPanes(Reporter& reporter, const ZebaOutliner* outliner,
                                 const ZebaBrowseWin* grid, const RdaProfile& profile);

// Command 83, "Print Log or Ingredients", from the main window: PrintLogOrIngredients on the
// panes' data; its dialogs are owned by owner.
void PrintFromPanes(QWidget* owner, Reporter& reporter, const ZebaOutliner* outliner,
                    const ZebaBrowseWin* grid, const RdaProfile& profile);
