#pragma once

#include <QKeySequence>
#include <QString>
#include <vector>

// The main window's menu, shortcuts and hint texts as data, in one place, so a new command is
// one more row. A row with command 0 is a separator.

struct MenuItemSpec {
    QString text; // exact, "\t" before the shortcut shown at the right
    int command;
};

struct MenuPopupSpec {
    QString title;
    std::vector<MenuItemSpec> items;
};

// Menu 1.
const std::vector<MenuPopupSpec>& ZebaMenu();

struct ShortcutSpec {
    QKeySequence keys;
    int command;
};

// Accelerator table 1. The control-character shortcuts (Ctrl+O, Ctrl+A, Ctrl+I, Ctrl+F) also
// answer with Shift held, as any key giving the same character did; Tab's character 9 is
// caught by the main window itself.
const std::vector<ShortcutSpec>& ZebaShortcuts();

// The status bar hint of a command, button or gadget; empty when it has none.
QString HintText(int id);
