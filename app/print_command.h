#pragma once

class QWidget;
class ZebaOutliner;
class ZebaBrowseWin;

// Command 83, "Print Log or Ingredients": prints the log or the ingredient list for the main
// window. Until printing is built it says so instead of doing nothing.
void PrintLogOrIngredients(QWidget* owner, ZebaOutliner* log, ZebaBrowseWin* ingredients);
