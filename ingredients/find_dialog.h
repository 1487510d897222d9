#pragma once

#include <QDialog>
#include <QPoint>
#include <optional>
#include <string>

class QLineEdit;
class QPushButton;

// "Find Ingredient" (dialog 55), modeless: its edit exchanges the owner's find text; Find and
// Find Next hand the commands 87 and 90 to the owner through `command`, which the main window
// routes as its own menu commands; F3 in it is Find Next, as in the main window. Cancel only
// hides it, so its state lasts for the run.
class FindDialog : public QDialog {
    Q_OBJECT
public:
    FindDialog(QWidget* parent, std::string& findText);

    bool FindDone() const { return m_findDone; }

    // Shows the dialog, or brings it forward, with its text focused and selected so that what
    // the user types replaces it. A dialog shown before comes back where it was left.
    void Bring();
    void setVisible(bool visible) override;

signals:
    void command(int id);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void TextChanged(const QString& text);
    void Find();

    std::string& m_findText;
    QLineEdit* m_edit = nullptr;
    QPushButton* m_findNext = nullptr;
    bool m_findDone = false;
    bool m_settingUp = false;
    std::optional<QPoint> m_place;
};
