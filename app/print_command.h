#pragma once

class QWidget;
class ZebaOutliner;
class ZebaBrowseWin;

// Command 83, "Print Log or Ingredients": the log's days or the food list, to the preview,
// the printer or a PDF file, from the main window's panes (either may be absent).
void PrintLogOrIngredients(QWidget* owner, ZebaOutliner* log, ZebaBrowseWin* ingredients);
