#pragma once

#include "ingredients/core/ingredient_form.h"

#include <QDialog>
#include <array>
#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

// "Ingredients Details" (dialog 197): one ingredient with every field of the table. It is
// filled from and copied back into the form; OK asks the store to write it, named by the
// caption (the food's name when opened, or "Add new Item"), and closes when it was stored.
class IngDlg : public QDialog {
    Q_OBJECT
public:
    using StoreRequest = std::function<bool(const QString& caption)>;

    IngDlg(QWidget* parent, const QString& caption, IngredientForm& form, StoreRequest store);

    QString Caption() const { return m_caption; }

    // The dialog's reactions, also run by the focus leaving the fields they belong to.
    void UpdatePencePerKcal();
    void CategoryTyped();
    void ShowPortionDescriptions(const QString& category);
    void AddVitae();
    void DeleteVitae();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CopyFormToControls();
    void CopyControlsToForm();
    void Ok();
    void ShowVitae();

    QString m_caption;
    IngredientForm& m_form;
    StoreRequest m_store;
    std::vector<std::string> m_vitae;

    QLineEdit* m_name = nullptr;
    QComboBox* m_category = nullptr;
    QLineEdit* m_protein = nullptr;
    QLineEdit* m_carb = nullptr;
    QLineEdit* m_fat = nullptr;
    QLineEdit* m_costPerKilo = nullptr;
    QLineEdit* m_pencePerKcal = nullptr;
    std::array<QLineEdit*, 5> m_portions{};
    std::array<QLabel*, 5> m_descriptions{};
    QComboBox* m_vitaeCodes = nullptr;
    QLineEdit* m_amount = nullptr;
    QListWidget* m_vitaeList = nullptr;
};
