#pragma once

#include "log/log_editor.h"

#include <QDialog>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;

// "Save as Food": the new food's name and category, and what will be stored for them: the
// line's values per 100 g, its vitae and the portion its grams make.
class FRecipeDlg : public QDialog {
    Q_OBJECT
public:
    FRecipeDlg(QWidget* parent, const LogEditor& editor, const LogEditor::RecipeSource& line,
               const std::vector<std::string>& categories);

    std::string Name() const;
    std::string Category() const;

private:
    void showStored();
    void ok();

    const LogEditor& m_editor;
    LogEditor::RecipeSource m_line;
    QLineEdit* m_name = nullptr;
    QComboBox* m_category = nullptr;
    QLabel* m_stored = nullptr;
};
