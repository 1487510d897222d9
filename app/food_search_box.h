#pragma once

#include "ingredients/core/food_search.h"

#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <functional>

class QTreeWidget;
class ZebaBrowseWin;
class ZebaOutliner;

// The quick search on the control bar: as the user types, a drop-down lists the foods whose
// names hold every typed word, best first, with their category and energy; empty and
// focused, it lists the foods logged most in the last 30 days. Up and Down move, Enter (or a
// click) selects the food in the grid and asks for a new entry of it, Ctrl+Enter (or
// Ctrl+click) only selects it, Esc gives the focus back to where it was.
class FoodSearchBox : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int kTextLimit = 100;

    explicit FoodSearchBox(QWidget* parent);
    ~FoodSearchBox() override;

    // The grid whose foods are searched and selected, and the log whose entries count.
    void Attach(ZebaBrowseWin* foods, ZebaOutliner* log);
    // Ctrl+K: the focus comes here with the text selected.
    void Activate();

    const FoodSearchIndex& Index() const { return m_index; }
    bool IndexBuilt() const { return m_built; }
    // Builds the index now if the grid changed wholly since it was last built.
    void BuildIndex();
    QTreeWidget* DropDown() const { return m_dropDown; }
    // The names listed in the drop-down, in order ("No food matches" when nothing matches).
    QStringList Listed() const;

signals:
    // Enter or a click chose a food while a line of the log is selected (an entry stands for
    // its day or heading): the main window's Add Entry is to run on it.
    void addEntryRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void showFoods(const std::vector<int>& foods, bool nothingMatches);
    void hideDropDown();
    void choose(int item, bool addEntry);
    void moveCurrent(int step);
    void giveFocusBack();
    void countUse();
    void placeDropDown();
    void foodShown(int row, const QString& previousName);
    void buildSome(int rows);
    void buildNextSlice();
    void restartBuild();
    void sortChanged();

    FoodSearchIndex m_index;
    bool m_built = false;
    int m_builtRows = 0;
    bool m_buildQueued = false;
    QPointer<ZebaBrowseWin> m_foods;
    QPointer<ZebaOutliner> m_log;
    // Whether the use counts are those of the log as it is.
    bool m_useCounted = false;
    QPointer<QWidget> m_returnTo;
    QTreeWidget* m_dropDown = nullptr;
    std::vector<int> m_listed;
};
