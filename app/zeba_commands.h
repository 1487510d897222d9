#pragma once

// Command numbers of the main window: its menu items, shortcuts and control bar buttons, and
// the commands the find dialog and the grid send it.
namespace cmd {
inline constexpr int HelpAbout = 3;
inline constexpr int DateEdit = 4; // the date edit's control number and hint
inline constexpr int HelpIndex = 8;
inline constexpr int VitaeCodes = 50;
inline constexpr int CatCodes = 51;
inline constexpr int SortFoods = 80;
inline constexpr int Print = 83;
inline constexpr int FindFirst = 87;
inline constexpr int FindNext = 90;
inline constexpr int InsertIngredient = 91;
inline constexpr int FindIngredient = 92;
inline constexpr int ToggleFixed = 96;
inline constexpr int SwitchSplit = 99;
inline constexpr int OpenNewLog = 101;
inline constexpr int RdaSettings = 117;
inline constexpr int AddEntry = 118;
inline constexpr int Exit = 24310;
// The hint shown while a menu title rather than an item is highlighted.
inline constexpr int PopupHint = 65535;
} // namespace cmd

// The outline's control number inside the split window.
inline constexpr int kOutlinerId = 194;
// The program's icon and the dialogs the shell opens itself.
inline constexpr int kZebaIcon = 1001;
inline constexpr int kAboutDialog = 200;
inline constexpr int kRdaDialog = 203;
// The help file's index topic.
inline constexpr int kHelpIndexContext = 105;
// The parameter of the user message the control bar posts for the date edit.
inline constexpr int kDateEditMessage = 2;
