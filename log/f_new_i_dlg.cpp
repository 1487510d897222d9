/*
 * Builds and runs the dialog that adds a food entry or a heading to the log, or changes the
 * quantity of an entry. One set of radio buttons serves both modes: foodMode labels them with the
 * portions of the ingredient's category, headingMode with the heading kinds. The two type radios
 * switch the mode when toggled, and a click on a portion fills in its grams. On OK the input is
 * checked and put into m_choice before the dialog is accepted.
 */
#include "log/f_new_i_dlg.h"

#include "base/text_fields.h"
#include "ingredients/core/code_list_files.h"
#include "ingredients/core/portion_list.h"
#include "log/core/log_keys.h"
#include "log/core/log_limits.h"
#include "platform/control_id.h"
#include "platform/file_names.h"
#include "platform/message_box.h"
#include "resources/zeba_ids.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace new_entry_dlg = zeba::id::new_entry_dlg;

FNewIDlg::FNewIDlg(QWidget* parent, const IngRec& ingredient)
    : QDialog(parent), m_ingredient(ingredient) {
    setWindowTitle(QStringLiteral("Insert New Log Entry"));
    SetControlId(this, zeba::id::DLG_NEW_LOG_ENTRY);

    auto* type = new QGroupBox(QStringLiteral("Type of Log Entry"), this);
    SetControlId(type, new_entry_dlg::GROUP_TYPE);
    m_typeGroup = type;
    m_foodRadio = new QRadioButton(QStringLiteral("Selected Food"), type);
    SetControlId(m_foodRadio, new_entry_dlg::RADIO_FOOD);
    m_headingRadio = new QRadioButton(QStringLiteral("Heading"), type);
    SetControlId(m_headingRadio, new_entry_dlg::RADIO_HEADING);
    auto* typeLayout = new QVBoxLayout(type);
    typeLayout->addWidget(m_foodRadio);
    typeLayout->addWidget(m_headingRadio);

    // This text only stands until foodMode or headingMode replaces it, before the constructor
    // ends.
    m_foodText = new QLabel(QStringLiteral("Selected Food XXXXXXXXX"), this);
    SetControlId(m_foodText, new_entry_dlg::TEXT_FOOD);
    // Wide enough for most food names, so the dialog keeps its size from one mode to the other.
    m_foodText->setMinimumWidth(m_foodText->fontMetrics().horizontalAdvance(QString(28, 'x')));
    m_quantityLabel = new QLabel(QStringLiteral("Quantity Eaten (g)"), this);
    SetControlId(m_quantityLabel, new_entry_dlg::TEXT_QUANTITY);
    m_quantity = new QLineEdit(this);
    // This is more than the five digits of 32767, so too large a number can be typed; ok() is what
    // refuses it.
    m_quantity->setMaxLength(7);
    SetControlId(m_quantity, new_entry_dlg::EDIT_GRAMS);
    m_quantityLabel->setBuddy(m_quantity);

    auto* kinds = new QGroupBox(QStringLiteral("Heading Type"), this);
    m_kindsBox = kinds;
    SetControlId(kinds, new_entry_dlg::GROUP_HEADING);
    m_kinds = new QButtonGroup(this);
    auto* kindsLayout = new QVBoxLayout(kinds);
    for (int i = 0; i < kHeadingKinds; ++i) {
        auto* radio =
            new QRadioButton(QString::fromUtf8(kHeadingNames.at(std::size_t(i)).data(),
                                               int(kHeadingNames.at(std::size_t(i)).size())),
                             kinds);
        SetControlId(radio, new_entry_dlg::kHeadingRadios[i]);
        // The id is the button's index, which portionChosen takes as the portion place and ok() as
        // the heading kind.
        m_kinds->addButton(radio, i);
        kindsLayout->addWidget(radio);
        m_radios.at(std::size_t(i)) = radio;
    }

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    SetControlId(ok, zeba::id::IDOK);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    SetControlId(cancel, zeba::id::IDCANCEL);

    auto* quantityRow = new QHBoxLayout;
    quantityRow->addWidget(m_quantityLabel);
    quantityRow->addWidget(m_quantity);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* left = new QVBoxLayout;
    left->addWidget(type);
    left->addWidget(m_foodText);
    left->addLayout(quantityRow);
    left->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addWidget(kinds);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);

    // Switching the type toggles both radios, so only the one going on acts. These connections
    // must be made before the setChecked calls below, whose signal puts the dialog into its first
    // mode.
    connect(m_foodRadio, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            foodMode();
            focusFirst();
        }
    });
    connect(m_headingRadio, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            headingMode();
            focusFirst();
        }
    });
    // The idClicked signal comes from clicks and not from setChecked, so clearing the buttons in
    // uncheckRadios does not touch the quantity.
    connect(m_kinds, &QButtonGroup::idClicked, this, &FNewIDlg::portionChosen);
    connect(ok, &QPushButton::clicked, this, &FNewIDlg::ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    if (FieldText(m_ingredient.name).empty()) {
        // No food is selected in the grid: a nameless entry with zero values would be all
        // that "Selected Food" could add.
        m_foodRadio->setEnabled(false);
        m_headingRadio->setChecked(true);
    } else {
        m_foodRadio->setChecked(true);
    }
}

void FNewIDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The focusFirst call made while the constructor set the mode returned early, as the dialog
    // was not visible yet, so the focus is set here.
    focusFirst();
}

void FNewIDlg::focusFirst() {
    if (!isVisible())
        return;
    if (m_foodRadio->isChecked()) {
        m_quantity->setFocus(Qt::OtherFocusReason);
        m_quantity->selectAll();
    } else {
        m_radios.front()->setFocus(Qt::OtherFocusReason);
    }
}

// Called on a finished dialog to reuse it for an existing entry. Hiding the type box leaves the
// user no way to switch to a heading. If the food radio is already checked, setChecked sends no
// signal, but the constructor has then run foodMode. The old grams are selected so that typing
// replaces them.
void FNewIDlg::ForChangeOfQuantity(long grams) {
    setWindowTitle(QStringLiteral("Change Quantity"));
    m_foodRadio->setChecked(true);
    m_typeGroup->hide();
    m_quantity->setText(QString::number(grams));
    m_quantity->selectAll();
    m_quantity->setFocus();
}

void FNewIDlg::uncheckRadios() {
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // while they are cleared. Afterwards checkedId() gives -1, which ok() reads as no heading
    // chosen.
    m_kinds->setExclusive(false);
    for (QRadioButton* radio : m_radios)
        radio->setChecked(false);
    m_kinds->setExclusive(true);
}

void FNewIDlg::foodMode() {
    m_quantityLabel->setEnabled(true);
    m_quantityLabel->show();
    m_quantity->setEnabled(true);
    m_quantity->show();
    m_kindsBox->setTitle(QStringLiteral("Portion"));
    m_foodText->setText(QString::fromUtf8(FieldText(m_ingredient.name).data(),
                                          int(FieldText(m_ingredient.name).size())));
    // The grams are what is left to type for a food.
    m_quantity->setFocus();
    std::vector<std::string> captions;
    const std::string_view category = FieldText(m_ingredient.category);
    if (!IsBlank(category)) {
        // When no descriptions are found the captions stay empty and all the radios are hidden;
        // the grams can still be typed.
        if (auto found = ReadPortionDescriptionsFile(
                ResolveFileName(std::string(kCategoryListFile)), category))
            captions = std::move(*found);
    }
    for (std::size_t i = 0; i < m_radios.size(); ++i) {
        // With three captions the first three radios are shown and the rest hidden; captions
        // beyond the last radio are ignored.
        const bool has = i < captions.size();
        if (has)
            m_radios.at(i)->setText(QString::fromStdString(captions[i]));
        m_radios.at(i)->setVisible(has);
    }
    // A button checked as a heading kind would otherwise stay checked as a portion nobody chose.
    uncheckRadios();
}

void FNewIDlg::headingMode() {
    for (std::size_t i = 0; i < m_radios.size(); ++i) {
        m_radios.at(i)->setText(
            QString::fromUtf8(kHeadingNames.at(i).data(), int(kHeadingNames.at(i).size())));
        // A food with fewer portions than there are radios has left some of them hidden.
        m_radios.at(i)->setVisible(true);
    }
    m_quantityLabel->setEnabled(false);
    m_quantityLabel->hide();
    m_quantity->setEnabled(false);
    m_quantity->hide();
    m_kindsBox->setTitle(QStringLiteral("Heading Type"));
    m_foodText->setText(QStringLiteral("Select Heading Type"));
    uncheckRadios();
}

void FNewIDlg::portionChosen(int index) {
    // In heading mode the same buttons are heading kinds, and a click on them must leave the
    // hidden quantity alone.
    if (!m_foodRadio->isChecked() || index < 0)
        return;
    const PortionSizes sizes = ReadPortionList(FieldText(m_ingredient.pqList));
    // A portion may have a caption but no size for this food; the quantity already typed is then
    // kept.
    if (std::size_t(index) >= sizes.size() || sizes.at(std::size_t(index)).empty())
        return;
    // The size goes in as text, so ok() parses it and checks its range as if it had been typed.
    m_quantity->setText(QString::fromStdString(sizes.at(std::size_t(index))));
    m_quantity->setFocus(Qt::OtherFocusReason);
    m_quantity->selectAll();
}

void FNewIDlg::ok() {
    if (m_headingRadio->isChecked()) {
        const int index = m_kinds->checkedId();
        if (index < 0) {
            ShowMessageBox(this, QStringLiteral("Select a Heading Type or Cancel"),
                           QStringLiteral("Add new Log Entry"), MsgIcon::Warning);
            return;
        }
        // A heading carries its index and 0 g, while a food carries -1 and its grams.
        m_choice = NewEntryChoice{true, index, 0};
    } else {
        // An empty, zero or negative quantity would be stored as an entry of nothing, or one
        // that takes energy off its day.
        const std::optional<int16_t> grams = ParseGramsEaten(m_quantity->text().toStdString());
        // On refusal the dialog stays open with the text selected for retyping, and m_choice is
        // not changed.
        if (!grams) {
            ShowMessageBox(this,
                           QStringLiteral("The quantity eaten must be a whole number of grams "
                                          "from %1 to %2; \"%3\" is not one.")
                               .arg(kMinGramsEaten)
                               .arg(kMaxGramsEaten)
                               .arg(m_quantity->text()),
                           QStringLiteral("Add new Log Entry"), MsgIcon::Warning);
            m_quantity->setFocus(Qt::OtherFocusReason);
            m_quantity->selectAll();
            return;
        }
        m_choice = NewEntryChoice{false, -1, *grams};
    }
    // Both refusals return before this point, so an accepted dialog has its m_choice set.
    accept();
}
