/*
 * Asks for the name and category of a food to be made from a log line, and shows beforehand what
 * would be stored. Each edit of either input has the editor plan the recipe anew from the kept
 * line, and the preview text is built from that plan. OK closes the dialog only when the editor
 * has no objection to the name. Nothing is saved here: the name and category are read from the
 * widgets through the two getters.
 */
#include "log/f_recipe_dlg.h"

#include "base/c_format.h"
#include "base/text_fields.h"
#include "ingredients/core/vitae_text.h"
#include "ingredients/field_validator.h"
#include "log/core/entry_values.h"
#include "log/core/recipe.h"
#include "log/log_editor.h"
#include "platform/control_id.h"
#include "platform/message_box.h"
#include "resources/zeba_ids.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace recipe_dlg = zeba::id::recipe_dlg;

// The editor is kept by reference and must outlive the dialog, as each preview and the check at OK
// call it; the source line is copied.
FRecipeDlg::FRecipeDlg(QWidget* parent, const LogEditor& editor,
                       const LogEditor::RecipeSource& source,
                       const std::vector<std::string>& categories)
    : QDialog(parent), m_editor(editor), m_line(source) {
    const LogRecord& line = source.line;
    setWindowTitle(QStringLiteral("Save as Food"));
    m_name = new QLineEdit(this);
    m_name->setMaxLength(int(kFoodNameMax));
    // A comma would split the name in the lists that hold it, as in the details dialog.
    m_name->setValidator(new ListFieldValidator(false, m_name));
    SetControlId(m_name, recipe_dlg::EDIT_NAME);
    // A heading's own name is a start; a day's name is its RDA text.
    if (line.level != kLevelDay)
        m_name->setText(
            QString::fromUtf8(FieldText(line.name).data(), int(FieldText(line.name).size())));
    // Selected whole, so that typing replaces the proposed name.
    m_name->selectAll();
    m_category = new QComboBox(this);
    SetControlId(m_category, recipe_dlg::COMBO_CATEGORY);
    // The empty first item is the one selected at the start, so Category() is an empty string
    // until a code is picked.
    m_category->addItem(QString());
    for (const std::string& code : categories)
        m_category->addItem(QString::fromStdString(code));
    m_stored = new QLabel(this);
    SetControlId(m_stored, recipe_dlg::TEXT_STORED);
    // The text holds names and codes from records; left to detect the format itself, the label
    // could take some of them for markup.
    m_stored->setTextFormat(Qt::PlainText);
    m_stored->setWordWrap(true);
    m_stored->setMinimumWidth(m_stored->fontMetrics().horizontalAdvance(QString(52, 'x')));
    m_stored->setFrameShape(QFrame::StyledPanel);
    m_stored->setMargin(6);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Name:"), m_name);
    form->addRow(QStringLiteral("&Category:"), m_category);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    SetControlId(buttons->button(QDialogButtonBox::Ok), zeba::id::IDOK);
    SetControlId(buttons->button(QDialogButtonBox::Cancel), zeba::id::IDCANCEL);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("Stored for the food:"), this));
    layout->addWidget(m_stored);
    layout->addWidget(buttons);

    // Connected only now: filling the combo box already changes its index, and showStored() needs
    // m_stored. Hence also the explicit first call below.
    connect(m_name, &QLineEdit::textChanged, this, &FRecipeDlg::showStored);
    connect(m_category, &QComboBox::currentIndexChanged, this, &FRecipeDlg::showStored);
    // Goes through ok() rather than straight to accept(), so that a refused name keeps the dialog
    // open.
    connect(buttons, &QDialogButtonBox::accepted, this, &FRecipeDlg::ok);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    showStored();
}

std::string FRecipeDlg::Name() const {
    return m_name->text().toStdString();
}

std::string FRecipeDlg::Category() const {
    return m_category->currentText().toStdString();
}

void FRecipeDlg::showStored() {
    const Recipe recipe = m_editor.PlanRecipe(m_line, Name(), Category());
    const IngRec& food = recipe.food;
    LogRecord per100;
    // Only the kcal are taken from this record, worked out for 100 g; the other three values come
    // from the planned food itself.
    EntryValues(food, 100, per100);
    std::string text = CFormat("Per 100 g: protein %.2f g, carbohydrate %.2f g, fat %.2f g "
                               "(%d kcal)\n",
                               food.protein, food.carb, food.fat, per100.kcal);
    // A view into the local recipe, valid only until this method returns.
    const std::string_view vitae = FieldText(food.vitae);
    text += vitae.empty() ? std::string("No vitamins or minerals") : std::string(vitae);
    text += "\n" + RecipePortionText(recipe, m_line.line.grams);
    if (!recipe.leftOut.empty()) {
        std::string codes;
        // The separator goes before each code but the first: two codes X and Y give "X, Y".
        for (const std::string& code : recipe.leftOut)
            codes += (codes.empty() ? "" : ", ") + code;
        text += "\nLeft out, as the food's vitae text holds no more: " + codes;
    }
    m_stored->setText(QString::fromStdString(text));
}

void FRecipeDlg::ok() {
    // An empty refusal means the name can be used. Only the name is checked, so an empty category
    // passes.
    const std::string refusal = m_editor.RecipeNameRefusal(Name());
    if (!refusal.empty()) {
        ShowMessageBox(this, QString::fromStdString(refusal), QStringLiteral("Save as Food"),
                       MsgIcon::Warning);
        m_name->setFocus();
        m_name->selectAll();
        return;
    }
    accept();
}
