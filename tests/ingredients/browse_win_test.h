/*
 * Declares a Qt Test class: the test runner calls each private slot as a test, with init before it
 * and cleanup after it. The helpers below are not slots, so they are never run as tests. The
 * pointer members carry the state of one test between these calls.
 */
#pragma once

#include "ingredients/core/ing_rec.h"

#include <QObject>
#include <vector>

// Pointers alone need no full definition, but code that creates or deletes these objects does.
class IngredientFolder;
class MessageBoxRecorder;
class ZebaBrowseWin;

// The ingredient pane against the real engine.
class BrowseWinTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void loadsTheShippedFoods();
    void rowCellsAndRecords();
    void emptyTable();
    // Qt Test calls this before badTables, which then runs once per row added here.
    void badTables_data();
    void badTables();
    void readOnlyTable();
    void sortsByEveryKey();
    void sortKeepsTheSelectedFoodInView();
    void sortIsTheSortOfTheCellTexts();
    void findSeesRowsChangedEveryWay();
    void findsFirstAndNext();
    void findDialog();
    void findDialogKeysFocusAndPlace();
    void noMoreOccurrencesBoxFitsItsCaption();
    void sortDialog();
    void doubleClickEditsTheRow();
    void renamesByCaption();
    void renameOntoAnotherFoodIsRefused();
    void editOfAFoodGoneElsewhereChangesNothing();
    void firstOfTwoRowsOfOneName();
    void clearedPortionKeepsItsPlace();
    void insertsANewFood();
    void insertNeverChangesAFoodNamedLikeItsCaption();
    void emptyNewNameIsNotStored();
    void dialogRules();
    void userSessionOnTheShippedTable();
    void nameColumnShowsAWholeName();

private:
    // Makes the table and the code lists, then a pane that has loaded them.
    void Pane(const std::vector<IngRec>& foods);

    IngredientFolder* m_folder = nullptr;
    ZebaBrowseWin* m_pane = nullptr;
    MessageBoxRecorder* m_boxes = nullptr;
};
