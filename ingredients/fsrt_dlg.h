#pragma once

#include <QDialog>
#include <array>

class QRadioButton;

// "Sort Ingredients List" (dialog 86): five radio buttons, one per sort key. The caller sets
// the current key before running it and reads the chosen one after OK.
class FSrtDlg : public QDialog {
    Q_OBJECT
public:
    explicit FSrtDlg(QWidget* parent);

    // 0 to 4, or 5 when no button is checked.
    int SortKey() const { return m_key; }
    // Checks the button of the key (none for a key that is not 0 to 4).
    void SetSortKey(int key);

private:
    void ReadButtons();

    std::array<QRadioButton*, 5> m_radios{};
    int m_key = 0;
};
