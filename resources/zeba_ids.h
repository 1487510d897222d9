#pragma once

// Every command, control and resource number of the program, in one place so that menus,
// buttons, dialogs and their tests agree. Grouped by where the number is used; a control's
// number is the one its dialog gives it.
namespace zeba::id {

// Menu 1 and the control bar's buttons; each command's hint is the string of its number.
constexpr int CM_ABOUT = 3;
constexpr int CM_HELP_INDEX = 8;
constexpr int CM_VITAE_CODES = 50;
constexpr int CM_CAT_CODES = 51;
constexpr int CM_SORT_FOODS = 80;
constexpr int CM_PRINT = 83;
constexpr int CM_FIND_FIRST = 87; // sent by the find dialog's Find button
constexpr int CM_FIND_NEXT = 90;
constexpr int CM_INSERT_INGREDIENT = 91;
constexpr int CM_FIND_INGREDIENT = 92;
constexpr int CM_TOGGLE_FIXED_SIZING = 96;
constexpr int CM_SWITCH_SPLITTING = 99;
constexpr int CM_OPEN_NEW_LOG = 101;
constexpr int CM_RDA_SETTINGS = 117;
constexpr int CM_ADDENTRY = 118; // also sent when a grid row is dropped onto the log
constexpr int CM_EXIT = 24310;
// The log and the food table out to CSV and back, after Print in the first popup.
constexpr int CM_EXPORT_LOG = 84;
constexpr int CM_EXPORT_FOODS = 85;
constexpr int CM_IMPORT_LOG = 88;
constexpr int CM_IMPORT_FOODS = 89;
// The trends window, last in the Window popup and on the control bar.
constexpr int CM_TRENDS = 260;
// The keyboard's way between the date edit, the log and the grid (Tab starts an insert).
constexpr int CM_NEXT_PANE = 97;
constexpr int CM_PREVIOUS_PANE = 98;
// Quick search of the foods as the user types, in the Search popup after Find Next.
constexpr int CM_QUICK_SEARCH = 263;
// The log's backups, last in the first popup.
constexpr int CM_RESTORE_BACKUP = 274;
constexpr int DLG_RESTORE_BACKUP = 275;
constexpr int LIST_BACKUPS = 276;
// Reads the open log again, as after a change by another copy of the program.
constexpr int CM_RELOAD_LOG = 264;
// A log line kept as a food, a line copied to another date, an entry's grams changed, the
// last change taken back: after Open New Log in the first popup; Save as Food on the bar.
constexpr int CM_SAVE_AS_FOOD = 270;
constexpr int CM_COPY_TO_DATE = 271;
constexpr int CM_CHANGE_QUANTITY = 272;
constexpr int CM_UNDO = 273;
// The Nutrients pane under the log, last in the Window popup and on the control bar; the
// daily nutrients as CSV, after the other exports.
constexpr int CM_NUTRIENTS = 261;
constexpr int CM_EXPORT_NUTRIENTS = 262;

// Resource 1 is both the menu and the accelerator table.
constexpr int MENU_MAIN = 1;
constexpr int ACCEL_MAIN = 1;
// Hint shown while a popup title rather than an item is highlighted.
constexpr int HINT_POPUP = 65535;

// Accelerators bound by control character rather than by key.
constexpr int ACCEL_CHAR_CTRL_A = 1;
constexpr int ACCEL_CHAR_CTRL_F = 6;
constexpr int ACCEL_CHAR_CTRL_I = 9; // the Tab key produces it too
constexpr int ACCEL_CHAR_CTRL_O = 15;

// The help file's context for Help Index.
constexpr int HELP_CONTEXT_INDEX = 105;

// Child windows of the main window.
constexpr int IDC_DATE_EDIT = 4; // in the control bar; its hint is string 4
constexpr int IDC_BROWSE_WIN = 193;
constexpr int IDC_OUTLINER = 194;
constexpr int IDC_BROWSE_LIST = 24500; // the grid's row list within its control
constexpr int IDC_FOOD_SEARCH = 195;   // the quick search box, after the date edit

// Standard dialog buttons.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

// Dialog resources.
constexpr int DLG_FIND = 55;
constexpr int DLG_SORT = 86;
constexpr int DLG_NEW_LOG_ENTRY = 169;
constexpr int DLG_SPLASH = 196;
constexpr int DLG_INGREDIENT = 197;
constexpr int DLG_ABOUT = 200;
constexpr int DLG_RDA = 203;
constexpr int DLG_CATEGORIES = 231;
constexpr int DLG_VITAE_CODES = 233;

// Find Ingredient (dialog 55).
namespace find_dlg {
constexpr int EDIT_TEXT = 103;
constexpr int BTN_FIND = 102;
constexpr int BTN_FIND_NEXT = 82;
} // namespace find_dlg

// Sort Ingredients List (dialog 86): the radios in sort key order 0 to 4.
namespace sort_dlg {
constexpr int GROUP = 66;
constexpr int RADIO_NAME = 61;
constexpr int RADIO_PROTEIN = 63;
constexpr int RADIO_CARB = 60;
constexpr int RADIO_FAT = 62;
constexpr int RADIO_COST = 105;
constexpr int kRadios[] = {RADIO_NAME, RADIO_PROTEIN, RADIO_CARB, RADIO_FAT, RADIO_COST};
} // namespace sort_dlg

// Insert New Log Entry (dialog 169).
namespace new_entry_dlg {
constexpr int GROUP_TYPE = 73;
constexpr int RADIO_FOOD = 119;
constexpr int RADIO_HEADING = 100;
constexpr int TEXT_FOOD = 72;
constexpr int TEXT_QUANTITY = 70;
constexpr int EDIT_GRAMS = 116;
constexpr int GROUP_HEADING = 74;
// Breakfast, Lunch, Tea, Supper, Snack: the heading kind, or the portion for a food.
constexpr int kHeadingRadios[] = {93, 75, 77, 78, 76};
} // namespace new_entry_dlg

// Ingredients Details (dialog 197).
namespace ingredient_dlg {
constexpr int EDIT_NAME = 120;
constexpr int COMBO_CATEGORY = 121;
constexpr int EDIT_PROTEIN = 122;
constexpr int EDIT_CARB = 123;
constexpr int EDIT_FAT = 124;
constexpr int EDIT_COST_PER_KILO = 95;
constexpr int EDIT_PENCE_PER_KCAL = 94;
constexpr int kPortionEdits[] = {125, 126, 127, 128, 129};
// Portion descriptions 1 to 5, shown above the portion edits.
constexpr int kPortionTexts[] = {136, 134, 133, 132, 135};
constexpr int LIST_VITAE_CODES = 138;
constexpr int EDIT_AMOUNT = 139;
constexpr int LIST_VITAE = 140;
constexpr int BTN_ADD = 137;
constexpr int BTN_DELETE = 141;
} // namespace ingredient_dlg

// R.D.A. Settings (dialog 203).
namespace rda_dlg {
constexpr int EDIT_DESCRIPTION = 146;
constexpr int EDIT_ENERGY = 6;
constexpr int SCROLL_ENERGY = 7;
constexpr int EDIT_FAT_SHARE = 142;
constexpr int SCROLL_FAT_SHARE = 143;
constexpr int EDIT_PROTEIN = 144;
constexpr int SCROLL_PROTEIN = 145;
constexpr int GROUP_SEX = 240;
constexpr int kSexRadios[] = {147, 148};
constexpr int GROUP_LIFESTYLE = 242;
constexpr int kLifestyleRadios[] = {155, 149, 150, 151};
constexpr int GROUP_AGE = 241;
constexpr int kAgeRadios[] = {170, 152, 156, 157, 159, 158, 160, 154, 161, 162, 163, 164, 165};
constexpr int BTN_DEFAULT = 153;
// Shown while the sex, lifestyle or age chosen is not the one whose targets were applied.
constexpr int TEXT_DEFAULT_HINT = 2031;
} // namespace rda_dlg

// Maintain Categories (dialog 231).
namespace cat_dlg {
constexpr int COMBO_CODE = 110;
constexpr int kDescriptionEdits[] = {98, 104, 108, 109, 106};
constexpr int BTN_DELETE = 114;
constexpr int BTN_CLEAR = 81;
} // namespace cat_dlg

// Maintain Vitae Codes (dialog 233).
namespace vit_dlg {
constexpr int COMBO_CODE = 111;
constexpr int EDIT_DESCRIPTION = 113;
constexpr int EDIT_UNIT = 112;
constexpr int BTN_DELETE = 115;
constexpr int BTN_CLEAR = 85;
} // namespace vit_dlg

// The print choice dialog (command 83).
namespace print_dlg {
constexpr int RADIO_LOG = 8301;
constexpr int RADIO_FOODS = 8302;
constexpr int TEXT_FROM = 8303;
constexpr int COMBO_TO = 8304;
constexpr int TEXT_COUNT = 8305;
constexpr int BTN_PREVIEW = 8310;
constexpr int BTN_PRINT = 8311;
constexpr int BTN_PDF = 8312;
} // namespace print_dlg

// The trends window (command 260).
namespace trends_wnd {
constexpr int COMBO_RANGE = 2601;
constexpr int EDIT_FROM = 2602;
constexpr int EDIT_TO = 2603;
constexpr int COMBO_MEASURE = 2604;
constexpr int CHECK_MEALS = 2605;
constexpr int BTN_PNG = 2606;
constexpr int BTN_PDF = 2607;
constexpr int CHART = 2608;
} // namespace trends_wnd

// Save as Food (command 270).
namespace recipe_dlg {
constexpr int EDIT_NAME = 2701;
constexpr int COMBO_CATEGORY = 2702;
constexpr int TEXT_STORED = 2703;
} // namespace recipe_dlg

// Copy to Date (command 271).
namespace copy_dlg {
constexpr int TEXT_LINE = 2711;
constexpr int EDIT_DATE = 2712;
} // namespace copy_dlg

// The Nutrients pane (command 261).
namespace nutrients_pane {
constexpr int DOCK = 2611;
constexpr int VIEW = 2612;
} // namespace nutrients_pane

// Bitmaps, icons and cursors. Each control bar button shows the bitmap of its command's
// number; the outline's bitmaps are named ("OLOPEN", "OLCLOSE", "OLNODE").
constexpr int ICON_PROGRAM = 1001;
constexpr int BMP_CALENDAR_BUTTON = 32482;
constexpr int BMP_CALENDAR_BUTTON_DOWN = 32483;
constexpr int BMP_CALENDAR_PREVIOUS = 32484;
constexpr int BMP_CALENDAR_NEXT = 32485;
constexpr int CURSOR_DRAG = 1;
constexpr int CURSOR_NO_DROP = 2;

// The application shell's own numbers.
// The parameter of the user message the control bar posts when the date edit changes.
constexpr int UM_DATE_EDIT = 2;
constexpr int DATE_EDIT_TEXT_LIMIT = 100;
// The help file's topics besides the index: one anchor each.
constexpr int HELP_CONTEXT_GETTING_STARTED = 106;
constexpr int HELP_CONTEXT_LOG = 107;
constexpr int HELP_CONTEXT_FOODS = 108;
constexpr int HELP_CONTEXT_RDA = 109;
constexpr int HELP_CONTEXT_CODE_LISTS = 110;
constexpr int HELP_CONTEXT_PRINTING = 111;
constexpr int HELP_CONTEXT_KEYS = 112;
constexpr int HELP_CONTEXT_WINDOW = 113;
constexpr int HELP_CONTEXT_RECIPES = 114;
constexpr int HELP_CONTEXT_COPY = 115;
constexpr int HELP_CONTEXT_QUANTITY = 116;
constexpr int HELP_CONTEXT_UNDO = 117;

} // namespace zeba::id
