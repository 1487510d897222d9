/*
 * Holds the wording and key bindings of the main window's menu as three constant tables, with no
 * behaviour of their own. ZebaMainWndw::BuildMenu walks the menu table first, making one action
 * per command and filing it under its command number, then walks the shortcut table and adds each
 * key to the action filed under the same number. Hint texts are looked up by that number while the
 * actions are made. The command number is thus the only link between the tables, and that order
 * matters because a shortcut can attach only to an action that already exists.
 */
#include "app/zeba_menu.h"

#include "resources/zeba_ids.h"

#include <map>

namespace id = zeba::id;

// Popups and items appear in the order of the rows here. A new row also needs a case in
// ZebaMainWndw::RunCommand: without one the item shows, but choosing it reaches the default branch
// and does nothing. Keep a command to one row, since BuildMenu files actions by number and a
// second row would replace the first there, leaving the first item without the shortcut keys.
const std::vector<MenuPopupSpec>& ZebaMenu() {
    // The part after the tab is display text only and binds no key, so a changed key must be
    // edited both here and in ZebaShortcuts. BuildMenu also cuts the button tip from this text:
    // "&Open New Log\t{Ctrl+O}" loses everything from the tab on, then the ampersand, and gives
    // "Open New Log".
    static const std::vector<MenuPopupSpec> menu = {
        {QStringLiteral("&Zeba"),
         {{QStringLiteral("&Open New Log\t{Ctrl+O}"), id::CM_OPEN_NEW_LOG},
          {QStringLiteral("Reloa&d Log\t{F5}"), id::CM_RELOAD_LOG},
          {QStringLiteral("Restore from &Backup\u2026\t{Ctrl+Shift+B}"), id::CM_RESTORE_BACKUP},
          {QStringLiteral("Save as &Food…\t{Ctrl+Shift+S}"), id::CM_SAVE_AS_FOOD},
          {QStringLiteral("&Copy to Date…\t{Ctrl+D}"), id::CM_COPY_TO_DATE},
          {QStringLiteral("C&hange Quantity…\t{Enter}"), id::CM_CHANGE_QUANTITY},
          {QStringLiteral("&Undo\t{Ctrl+Z}"), id::CM_UNDO},
          {QStringLiteral("&Add Entry to Log\t{Ctrl+A}"), id::CM_ADDENTRY},
          {QStringLiteral("&Insert New Ingredient\t{Ctrl+I}"), id::CM_INSERT_INGREDIENT},
          {QStringLiteral("&RDA Settings\t{Ctrl+R}"), id::CM_RDA_SETTINGS},
          {QStringLiteral("&Vitae Codes\t{Ctrl+V}"), id::CM_VITAE_CODES},
          {QStringLiteral("&Cat Codes\t{Ctrl+C}"), id::CM_CAT_CODES},
          {QStringLiteral("&Sort Foods Database\t{Ctrl+S}"), id::CM_SORT_FOODS},
          {QStringLiteral("&Print\t{Ctrl+P}"), id::CM_PRINT},
          {QStringLiteral("&Export Log"), id::CM_EXPORT_LOG},
          {QStringLiteral("Export &Foods"), id::CM_EXPORT_FOODS},
          {QStringLiteral("Export &Daily Nutrients"), id::CM_EXPORT_NUTRIENTS},
          {QStringLiteral("I&mport Log"), id::CM_IMPORT_LOG},
          {QStringLiteral("Impor&t Foods"), id::CM_IMPORT_FOODS},
          {QStringLiteral("E&xit\t{Ctrl+X}"), id::CM_EXIT}}},
        {QStringLiteral("&Search"),
         {{QStringLiteral("For &Ingredient\t{Ctrl+F}"), id::CM_FIND_INGREDIENT},
          {QStringLiteral("For &Next Ingredient\t{F3}"), id::CM_FIND_NEXT},
          {QStringLiteral("&Quick Search\t{Ctrl+K}"), id::CM_QUICK_SEARCH}}},
        {QStringLiteral("&Window"),
         {{QStringLiteral("&Switch Horiz / Vert Splitting"), id::CM_SWITCH_SPLITTING},
          {QStringLiteral("Toggle &Fixed Sizing"), id::CM_TOGGLE_FIXED_SIZING},
          {QStringLiteral("&Trends\t{Ctrl+T}"), id::CM_TRENDS},
          {QStringLiteral("Next &Pane\t{F6}"), id::CM_NEXT_PANE},
          {QStringLiteral("Pre&vious Pane\t{Shift+F6}"), id::CM_PREVIOUS_PANE},
          {QStringLiteral("&Nutrients\t{Ctrl+N}"), id::CM_NUTRIENTS}}},
        {QStringLiteral("&Help"),
         {{QStringLiteral("&Index\t{F1}"), id::CM_HELP_INDEX},
          {QString(), 0},
          {QStringLiteral("&About..."), id::CM_ABOUT}}},
    };
    // The table is built once, on the first call, and lives until the program ends, so callers may
    // keep the reference.
    return menu;
}

// A command may have several rows. BuildMenu appends each key to those the action already has, so
// Ctrl+O comes first and Ctrl+Shift+O second on the one Open New Log action. A row whose command
// has no menu item is skipped without a message.
const std::vector<ShortcutSpec>& ZebaShortcuts() {
    // Each key sequence may stand here only once. The actions share the window's shortcut context,
    // and Qt treats a sequence bound to two enabled actions as ambiguous and triggers neither.
    static const std::vector<ShortcutSpec> shortcuts = {
        {QKeySequence(Qt::Key_F1), id::CM_HELP_INDEX},
        {QKeySequence(Qt::CTRL | Qt::Key_O), id::CM_OPEN_NEW_LOG},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), id::CM_OPEN_NEW_LOG},
        {QKeySequence(Qt::CTRL | Qt::Key_A), id::CM_ADDENTRY},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A), id::CM_ADDENTRY},
        {QKeySequence(Qt::CTRL | Qt::Key_I), id::CM_INSERT_INGREDIENT},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I), id::CM_INSERT_INGREDIENT},
        {QKeySequence(Qt::CTRL | Qt::Key_R), id::CM_RDA_SETTINGS},
        {QKeySequence(Qt::CTRL | Qt::Key_V), id::CM_VITAE_CODES},
        {QKeySequence(Qt::CTRL | Qt::Key_C), id::CM_CAT_CODES},
        {QKeySequence(Qt::CTRL | Qt::Key_S), id::CM_SORT_FOODS},
        {QKeySequence(Qt::CTRL | Qt::Key_P), id::CM_PRINT},
        {QKeySequence(Qt::CTRL | Qt::Key_X), id::CM_EXIT},
        {QKeySequence(Qt::Key_F3), id::CM_FIND_NEXT},
        {QKeySequence(Qt::CTRL | Qt::Key_F), id::CM_FIND_INGREDIENT},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), id::CM_FIND_INGREDIENT},
        {QKeySequence(Qt::CTRL | Qt::Key_T), id::CM_TRENDS},
        {QKeySequence(Qt::Key_F6), id::CM_NEXT_PANE},
        {QKeySequence(Qt::SHIFT | Qt::Key_F6), id::CM_PREVIOUS_PANE},
        {QKeySequence(Qt::CTRL | Qt::Key_K), id::CM_QUICK_SEARCH},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B), id::CM_RESTORE_BACKUP},
        {QKeySequence(Qt::Key_F5), id::CM_RELOAD_LOG},
        // Change Quantity's Enter is the log's own key: elsewhere Enter keeps its meaning.
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), id::CM_SAVE_AS_FOOD},
        {QKeySequence(Qt::CTRL | Qt::Key_D), id::CM_COPY_TO_DATE},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), id::CM_UNDO},
        {QKeySequence(Qt::CTRL | Qt::Key_N), id::CM_NUTRIENTS},
    };
    return shortcuts;
}

// Takes more than menu commands: HINT_POPUP serves every popup title, and the date edit and food
// search box have hints under their own control ids. All these numbers share one key space.
QString HintText(int id) {
    // The map keeps the first row for a key and silently drops later ones, so two ids of equal
    // value would both show the earlier text.
    static const std::map<int, QString> hints = {
        {id::CM_ABOUT, QStringLiteral("More about Zeba")},
        {id::IDC_DATE_EDIT, QStringLiteral("Add New Date to Outliner")},
        {id::CM_VITAE_CODES, QStringLiteral("Maintain Codes for Vitamins Minerals Fats etc.")},
        {id::CM_CAT_CODES,
         QStringLiteral("Maintain Food Category Codes (to modify portion descriptions)")},
        {id::CM_SORT_FOODS, QStringLiteral("Sort Foods Database Options")},
        {id::CM_PRINT, QStringLiteral("Print Log or Ingredients")},
        {id::CM_EXPORT_LOG, QStringLiteral("Export the Log to a CSV file")},
        {id::CM_EXPORT_FOODS, QStringLiteral("Export the Foods Database to a CSV file")},
        {id::CM_IMPORT_LOG, QStringLiteral("Import a CSV file as a new Log")},
        {id::CM_IMPORT_FOODS, QStringLiteral("Import Foods from a CSV file")},
        {id::CM_FIND_NEXT, QStringLiteral("Search for Next Ingredient containing selection")},
        {id::CM_INSERT_INGREDIENT, QStringLiteral("Insert New Ingredient")},
        {id::CM_FIND_INGREDIENT, QStringLiteral("Find First Ingredient containing selection")},
        {id::CM_TOGGLE_FIXED_SIZING, QStringLiteral("Fix Left Window Size")},
        {id::CM_SWITCH_SPLITTING, QStringLiteral("Change Horizontal / Vertical Split")},
        {id::CM_OPEN_NEW_LOG, QStringLiteral("Open or Create different log on disk")},
        {id::CM_RDA_SETTINGS, QStringLiteral("Customise Recommended Daily Allowances")},
        {id::CM_ADDENTRY, QStringLiteral("Add new entry for selected Day/Group")},
        {id::HINT_POPUP, QStringLiteral("File / Document Operations")},
        {id::CM_TRENDS, QStringLiteral("Show the Log over time against its targets")},
        {id::CM_NEXT_PANE, QStringLiteral("Move to the next of Date, Log and Foods")},
        {id::CM_PREVIOUS_PANE, QStringLiteral("Move to the previous of Date, Log and Foods")},
        {id::CM_QUICK_SEARCH, QStringLiteral("Find a food as you type words of its name")},
        {id::IDC_FOOD_SEARCH,
         QStringLiteral("Type words of a food: Enter adds it to the selected day, Ctrl+Enter "
                        "selects it, Esc goes back")},
        {id::CM_RESTORE_BACKUP, QStringLiteral("Open a daily backup of the Log as a new Log")},
        {id::CM_RELOAD_LOG, QStringLiteral("Read the Log again from its file")},
        {id::CM_SAVE_AS_FOOD,
         QStringLiteral("Save the selected Day, Meal or Entry as a new Food (a recipe)")},
        {id::CM_COPY_TO_DATE, QStringLiteral("Copy the selected Day or Meal to another Date")},
        {id::CM_CHANGE_QUANTITY, QStringLiteral("Change the grams of the selected Entry")},
        {id::CM_UNDO, QStringLiteral("Take back the last change to the Log")},
        {id::CM_NUTRIENTS,
         QStringLiteral("Show or hide every nutrient of the selected line against its target")},
        {id::CM_EXPORT_NUTRIENTS,
         QStringLiteral("Export each day's nutrients, a column per code, to a CSV file")},
    };
    // Uses find because the map is const and a miss is a normal result: CM_EXIT and CM_HELP_INDEX
    // have no row, so their actions get an empty status tip.
    const auto it = hints.find(id);
    return it == hints.end() ? QString() : it->second;
}
