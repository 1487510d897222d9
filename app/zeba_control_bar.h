#pragma once

#include <QToolBar>
#include <map>

class QAction;
class QToolButton;
class FoodSearchBox;
class TCalendarEdit;

// The command bar across the top of the main window: the date edit, the quick search box,
// then the twenty command
// buttons with their separators. Each button shows its hint in the status bar as soon as the
// pointer is over it. The date edit's update notification becomes the main window's user
// message, posted so that it is handled after the edit has finished its change.
class ZebaControlBar : public QToolBar {
    Q_OBJECT
public:
    // The actions of the main window, by command number; the buttons trigger them.
    ZebaControlBar(QWidget* parent, const std::map<int, QAction*>& actions);
    ~ZebaControlBar() override;

    TCalendarEdit* DateEdit() const { return m_dateEdit; }
    FoodSearchBox* SearchBox() const { return m_searchBox; }
    // The button of a command, or null.
    QToolButton* Button(int command) const;
    // The commands of the buttons, left to right.
    const std::vector<int>& ButtonCommands() const { return m_commands; }

    // The buttons' layout, left to right: a command number, or a negative separator size.
    static const std::vector<int>& Gadgets();

signals:
    // Posted with the message's parameter (2) for each update notification of the date edit.
    void userMessage(int wParam);

private:
    TCalendarEdit* m_dateEdit = nullptr;
    FoodSearchBox* m_searchBox = nullptr;
    std::map<int, QToolButton*> m_buttons;
    std::vector<int> m_commands;
};
