#pragma once

#include <QObject>

class IngredientFolder;

// The code list dialogs operated as a user would.
class CodeListDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void catShowsEditsAndCommits();
    void catNewCodeDeleteAndClear();
    void cancelLeavesTheFile();
    void commasAreRefused();
    void unwritableFileKeepsTheDialogOpen();
    void vitNewCodeKeepsTheShownFields();

private:
    IngredientFolder* m_folder = nullptr;
};
