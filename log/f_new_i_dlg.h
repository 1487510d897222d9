#pragma once

#include "ingredients/core/ing_rec.h"

#include <QDialog>
#include <array>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// What the user chose in the new-entry dialog: a heading kind (0 Breakfast ... 4 Snack), or
// the grams eaten of the food, as typed (not yet cut to what a record holds).
struct NewEntryChoice {
    bool heading = false;
    int headingIndex = -1;
    long grams = 0;
};

// "Insert New Log Entry" (dialog 169): a food with its quantity, chosen by hand or from its
// category's portions, or a meal heading. With no food selected (an ingredient without a
// name) only a heading can be chosen.
class FNewIDlg : public QDialog {
    Q_OBJECT
public:
    FNewIDlg(QWidget* parent, const IngRec& ingredient);

    NewEntryChoice Choice() const { return m_choice; }
    // The dialog as "Change Quantity": the food mode only, the entry's grams in the quantity,
    // focused and selected.
    void ForChangeOfQuantity(long grams);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The quantity (food mode) or the first heading kind (heading mode) takes the keyboard.
    void focusFirst();
    void foodMode();
    void headingMode();
    void portionChosen(int index);
    void uncheckRadios();
    void ok();

    IngRec m_ingredient;
    NewEntryChoice m_choice;
    QWidget* m_typeGroup = nullptr;
    QRadioButton* m_foodRadio = nullptr;
    QRadioButton* m_headingRadio = nullptr;
    QLabel* m_foodText = nullptr;
    QLabel* m_quantityLabel = nullptr;
    QLineEdit* m_quantity = nullptr;
    QButtonGroup* m_kinds = nullptr;
    QGroupBox* m_kindsBox = nullptr;
    std::array<QRadioButton*, 5> m_radios{};
};
