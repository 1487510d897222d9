#include "app/zeba_menu.h"

#include "app/zeba_commands.h"

#include <map>

const std::vector<MenuPopupSpec>& ZebaMenu() {
    static const std::vector<MenuPopupSpec> menu = {
        {QStringLiteral("&Zeba"),
         {{QStringLiteral("&Open New Log\t{Ctrl+O}"), cmd::OpenNewLog},
          {QStringLiteral("&Add Entry to Log\t{Ctrl+A}"), cmd::AddEntry},
          {QStringLiteral("&Insert New Ingredient\t{Ctrl+I}"), cmd::InsertIngredient},
          {QStringLiteral("&RDA Settings\t{Ctrl+R}"), cmd::RdaSettings},
          {QStringLiteral("&Vitae Codes\t{Ctrl+V}"), cmd::VitaeCodes},
          {QStringLiteral("&Cat Codes\t{Ctrl+C}"), cmd::CatCodes},
          {QStringLiteral("&Sort Foods Database\t{Ctrl+S}"), cmd::SortFoods},
          {QStringLiteral("&Print\t{Ctrl+P}"), cmd::Print},
          {QStringLiteral("E&xit\t{Ctrl+X}"), cmd::Exit}}},
        {QStringLiteral("&Search"),
         {{QStringLiteral("For &Ingredient\t{Ctrl+F}"), cmd::FindIngredient},
          {QStringLiteral("For &Next Ingredient\t{F3}"), cmd::FindNext}}},
        {QStringLiteral("&Window"),
         {{QStringLiteral("&Switch Horiz / Vert Splitting"), cmd::SwitchSplit},
          {QStringLiteral("Toggle &Fixed Sizing"), cmd::ToggleFixed}}},
        {QStringLiteral("&Help"),
         {{QStringLiteral("&Index\t{F1}"), cmd::HelpIndex},
          {QString(), 0},
          {QStringLiteral("&About..."), cmd::HelpAbout}}},
    };
    return menu;
}

const std::vector<ShortcutSpec>& ZebaShortcuts() {
    static const std::vector<ShortcutSpec> shortcuts = {
        {QKeySequence(Qt::Key_F1), cmd::HelpIndex},
        {QKeySequence(Qt::CTRL | Qt::Key_O), cmd::OpenNewLog},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), cmd::OpenNewLog},
        {QKeySequence(Qt::CTRL | Qt::Key_A), cmd::AddEntry},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A), cmd::AddEntry},
        {QKeySequence(Qt::CTRL | Qt::Key_I), cmd::InsertIngredient},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I), cmd::InsertIngredient},
        {QKeySequence(Qt::CTRL | Qt::Key_R), cmd::RdaSettings},
        {QKeySequence(Qt::CTRL | Qt::Key_V), cmd::VitaeCodes},
        {QKeySequence(Qt::CTRL | Qt::Key_C), cmd::CatCodes},
        {QKeySequence(Qt::CTRL | Qt::Key_S), cmd::SortFoods},
        {QKeySequence(Qt::CTRL | Qt::Key_P), cmd::Print},
        {QKeySequence(Qt::CTRL | Qt::Key_X), cmd::Exit},
        {QKeySequence(Qt::Key_F3), cmd::FindNext},
        {QKeySequence(Qt::CTRL | Qt::Key_F), cmd::FindIngredient},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), cmd::FindIngredient},
    };
    return shortcuts;
}

QString HintText(int id) {
    static const std::map<int, QString> hints = {
        {cmd::HelpAbout, QStringLiteral("More about Zeba")},
        {cmd::DateEdit, QStringLiteral("Add New Date to Outliner")},
        {cmd::VitaeCodes, QStringLiteral("Maintain Codes for Vitamins Minerals Fats etc.")},
        {cmd::CatCodes,
         QStringLiteral("Maintain Food Category Codes (to modify portion descriptions)")},
        {cmd::SortFoods, QStringLiteral("Sort Foods Database Options")},
        {cmd::Print, QStringLiteral("Print Log or Ingredients")},
        {cmd::FindNext, QStringLiteral("Search for Next Ingredient containing selection")},
        {cmd::InsertIngredient, QStringLiteral("Insert New Ingredient")},
        {cmd::FindIngredient, QStringLiteral("Find First Ingredient containing selection")},
        {cmd::ToggleFixed, QStringLiteral("Fix Left Window Size")},
        {cmd::SwitchSplit, QStringLiteral("Change Horizontal / Vertical Split")},
        {cmd::OpenNewLog, QStringLiteral("Open or Create different log on disk")},
        {cmd::RdaSettings, QStringLiteral("Customise Recommended Daily Allowances")},
        {cmd::AddEntry, QStringLiteral("Add new entry for selected Day/Group")},
        {cmd::PopupHint, QStringLiteral("File / Document Operations")},
    };
    const auto it = hints.find(id);
    return it == hints.end() ? QString() : it->second;
}
