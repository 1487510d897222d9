/*
 * Edits one ingredient through a form of texts that the caller owns. The constructor builds the
 * controls, fills them from the form and derives the cost from the stored pence per kcal;
 * afterwards the pence follow from the cost and nutrients whenever one of those edits loses the
 * focus. The vitamin entries are changed in m_vitae, a copy of the form's list. OK copies
 * everything back, checks the numbers and calls the store callback, and the dialog closes only
 * when that returns true.
 */
#include "ingredients/ing_dlg.h"

#include "base/parse_number.h"
#include "base/text_fields.h"
#include "ingredients/core/code_list_files.h"
#include "ingredients/core/ingredient_values.h"
#include "ingredients/field_validator.h"
#include "platform/control_id.h"
#include "platform/file_names.h"
#include "platform/message_box.h"
#include "resources/zeba_ids.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace ingredient_dlg = zeba::id::ingredient_dlg;

namespace {

QLineEdit* MakeEdit(QWidget* parent, int id, int maxChars, bool centred = false) {
    auto* edit = new QLineEdit(parent);
    SetControlId(edit, id);
    // The limit holds for texts set by the program too: QLineEdit cuts off what is too long.
    edit->setMaxLength(maxChars);
    if (centred)
        edit->setAlignment(Qt::AlignCenter);
    return edit;
}

std::string Std(const QString& text) {
    return text.toStdString();
}

// Only six characters count, though the cost and pence edits hold seven: "123.456" is read as
// 123.45, and "0.01234" as 0.0123.
double FirstSix(const QLineEdit* edit) {
    return ParseNumber(Std(edit->text().left(6)));
}

} // namespace

// The form is kept by reference and written to by Ok, so it must outlive the dialog.
IngDlg::IngDlg(QWidget* parent, const QString& caption, IngredientForm& form, StoreRequest store)
    : QDialog(parent), m_caption(caption), m_form(form), m_store(std::move(store)) {
    SetControlId(this, zeba::id::DLG_INGREDIENT);
    setWindowTitle(caption);

    auto* layout = new QVBoxLayout(this);

    auto* top = new QGridLayout;
    m_name = MakeEdit(this, ingredient_dlg::EDIT_NAME, 40);
    m_name->setMinimumWidth(m_name->fontMetrics().averageCharWidth() * 34);
    top->addWidget(new QLabel(QStringLiteral("Name:"), this), 0, 0);
    top->addWidget(m_name, 0, 1, 1, 2);
    m_category = new QComboBox(this);
    SetControlId(m_category, ingredient_dlg::COMBO_CATEGORY);
    m_category->setEditable(true);
    m_category->setInsertPolicy(QComboBox::NoInsert);
    m_category->lineEdit()->setMaxLength(7);
    // An editable combo box takes its typed text through its line edit, so the limit and the
    // validator are set there.
    m_category->lineEdit()->setValidator(new ListFieldValidator(false, m_category));
    top->addWidget(new QLabel(QStringLiteral("Category:"), this), 1, 0);
    top->addWidget(m_category, 1, 1);
    top->addWidget(new QLabel(QStringLiteral("(Defines Portion Descriptions)"), this), 1, 2);
    layout->addLayout(top);

    auto* middle = new QHBoxLayout;
    auto* breakdown = new QGroupBox(QStringLiteral("Calorific Breakdown g/100g"), this);
    auto* breakdownGrid = new QGridLayout(breakdown);
    m_protein = MakeEdit(breakdown, ingredient_dlg::EDIT_PROTEIN, 6);
    m_carb = MakeEdit(breakdown, ingredient_dlg::EDIT_CARB, 6);
    m_fat = MakeEdit(breakdown, ingredient_dlg::EDIT_FAT, 6);
    breakdownGrid->addWidget(new QLabel(QStringLiteral("Protein:"), breakdown), 0, 0);
    breakdownGrid->addWidget(m_protein, 0, 1);
    breakdownGrid->addWidget(new QLabel(QStringLiteral("Carbohydrate:"), breakdown), 1, 0);
    breakdownGrid->addWidget(m_carb, 1, 1);
    breakdownGrid->addWidget(new QLabel(QStringLiteral("Fat:"), breakdown), 2, 0);
    breakdownGrid->addWidget(m_fat, 2, 1);
    middle->addWidget(breakdown);

    auto* cost = new QGroupBox(QStringLiteral("Cost Details"), this);
    auto* costGrid = new QGridLayout(cost);
    m_costPerKilo = MakeEdit(cost, ingredient_dlg::EDIT_COST_PER_KILO, 7, true);
    m_pencePerKcal = MakeEdit(cost, ingredient_dlg::EDIT_PENCE_PER_KCAL, 7, true);
    // The pence are worked out, not typed, but their text still goes back to the form with the
    // others.
    m_pencePerKcal->setEnabled(false);
    costGrid->addWidget(new QLabel(QStringLiteral("Cost per Kilo (\u00a3):"), cost), 0, 0);
    costGrid->addWidget(m_costPerKilo, 0, 1);
    costGrid->addWidget(new QLabel(QStringLiteral("Pence per Calorie :"), cost), 1, 0);
    costGrid->addWidget(m_pencePerKcal, 1, 1);
    middle->addWidget(cost);
    layout->addLayout(middle);

    auto* portions = new QGroupBox(QStringLiteral("Portion Sizes"), this);
    auto* portionGrid = new QGridLayout(portions);
    // One grid column per portion, with the description above its edit; the index also picks the
    // control ids and the form's portion.
    for (std::size_t i = 0; i < m_portions.size(); ++i) {
        m_descriptions[i] = new QLabel(portions);
        SetControlId(m_descriptions[i], ingredient_dlg::kPortionTexts[i]);
        m_descriptions[i]->setAlignment(Qt::AlignCenter);
        m_portions[i] = MakeEdit(portions, ingredient_dlg::kPortionEdits[i], 7, true);
        m_portions[i]->setValidator(new ListFieldValidator(false, m_portions[i]));
        portionGrid->addWidget(m_descriptions[i], 0, static_cast<int>(i));
        portionGrid->addWidget(m_portions[i], 1, static_cast<int>(i));
    }
    layout->addWidget(portions);

    auto* vitae = new QGroupBox(QStringLiteral("Vitamins, Minerals, Amino Acids etc."), this);
    auto* vitaeGrid = new QGridLayout(vitae);
    m_vitaeCodes = new QComboBox(vitae);
    SetControlId(m_vitaeCodes, ingredient_dlg::LIST_VITAE_CODES);
    m_amount = MakeEdit(vitae, ingredient_dlg::EDIT_AMOUNT, 6);
    m_amount->setValidator(new ListFieldValidator(false, m_amount));
    m_vitaeList = new QListWidget(vitae);
    SetControlId(m_vitaeList, ingredient_dlg::LIST_VITAE);
    QPushButton* add = MakeButton(vitae, ingredient_dlg::BTN_ADD, QStringLiteral("Add"));
    QPushButton* remove = MakeButton(vitae, ingredient_dlg::BTN_DELETE, QStringLiteral("Delete"));
    vitaeGrid->addWidget(new QLabel(QStringLiteral("Code"), vitae), 0, 0);
    vitaeGrid->addWidget(new QLabel(QStringLiteral("Amount/100g"), vitae), 0, 1);
    vitaeGrid->addWidget(m_vitaeCodes, 1, 0);
    vitaeGrid->addWidget(m_amount, 1, 1);
    vitaeGrid->addWidget(add, 2, 0);
    vitaeGrid->addWidget(remove, 2, 1);
    vitaeGrid->addWidget(m_vitaeList, 0, 2, 4, 1);
    layout->addWidget(vitae);

    auto* buttons = new QHBoxLayout;
    QPushButton* ok = MakeButton(this, zeba::id::IDOK, QStringLiteral("OK"));
    ok->setDefault(true);
    QPushButton* cancel = MakeButton(this, zeba::id::IDCANCEL, QStringLiteral("Cancel"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    // OK goes through Ok() and not straight to accept(), because a bad number or a refused store
    // has to keep the dialog open.
    connect(ok, &QPushButton::clicked, this, &IngDlg::Ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(add, &QPushButton::clicked, this, &IngDlg::AddVitae);
    connect(remove, &QPushButton::clicked, this, &IngDlg::DeleteVitae);
    // Index -1 means that no list entry is selected, and the empty text then clears the
    // descriptions.
    connect(m_category, &QComboBox::currentIndexChanged, this, [this](int index) {
        ShowPortionDescriptions(index < 0 ? QString() : m_category->itemText(index));
    });
    // The category is watched twice, as the focus of an editable combo box can be reported for the
    // box or for its line edit.
    for (QObject* watched :
         {static_cast<QObject*>(m_costPerKilo), static_cast<QObject*>(m_fat),
          static_cast<QObject*>(m_carb), static_cast<QObject*>(m_protein),
          static_cast<QObject*>(m_category), static_cast<QObject*>(m_category->lineEdit())})
        watched->installEventFilter(this);

    // The fill comes first because the next two calls read the controls. It blocks the category's
    // signals, so the descriptions have to be shown here by hand; a category text that is not a
    // list entry gets none.
    CopyFormToControls();
    ShowPortionDescriptions(m_form.categorySelected >= 0 ? m_category->currentText() : QString());
    // The form's costPerKilo is not shown: the cost is worked out from the pence, nutrients and
    // alcohol just filled in, and shown with two decimals.
    m_costPerKilo->setText(QString::fromStdString(DialogCostPerKiloText(
        CostPerKilo(FirstSix(m_pencePerKcal), FirstSix(m_carb), FirstSix(m_fat),
                    FirstSix(m_protein), FormAlcohol(m_vitae)))));
}

void IngDlg::CopyFormToControls() {
    m_name->setText(QString::fromStdString(m_form.name));
    // Clearing, adding and selecting each can change the current index, and every change would
    // read the descriptions file again. The block lasts to the end of the function.
    const QSignalBlocker block(m_category);
    m_category->clear();
    for (const std::string& code : m_form.categories)
        m_category->addItem(QString::fromStdString(code));
    m_category->setCurrentIndex(m_form.categorySelected);
    // Has to follow setCurrentIndex, which puts the selected entry's text into the edit and would
    // overwrite a typed category.
    m_category->setEditText(QString::fromStdString(m_form.categoryText));
    m_protein->setText(QString::fromStdString(m_form.protein));
    m_carb->setText(QString::fromStdString(m_form.carb));
    m_fat->setText(QString::fromStdString(m_form.fat));
    m_pencePerKcal->setText(QString::fromStdString(m_form.pencePerKcal));
    for (std::size_t i = 0; i < m_portions.size(); ++i)
        m_portions[i]->setText(QString::fromStdString(m_form.portions[i]));
    m_vitaeCodes->clear();
    for (const std::string& code : m_form.vitaeCodes)
        m_vitaeCodes->addItem(QString::fromStdString(code));
    // No code is preselected, so the user has to choose one; until then AddVitae passes an empty
    // code.
    m_vitaeCodes->setCurrentIndex(-1);
    m_amount->setText(QString::fromStdString(m_form.amount));
    // Add and Delete work on this copy, so the form's own list stays as it was until OK is
    // pressed.
    m_vitae = m_form.vitae;
    ShowVitae();
}

// The category entries go back as well, since CategoryTyped may have added one. The vitamin codes
// do not, because nothing in the dialog changes them.
void IngDlg::CopyControlsToForm() {
    m_form.name = Std(m_name->text());
    m_form.categories.clear();
    for (int i = 0; i < m_category->count(); ++i)
        m_form.categories.push_back(Std(m_category->itemText(i)));
    m_form.categorySelected = m_category->currentIndex();
    m_form.categoryText = Std(m_category->currentText());
    m_form.protein = Std(m_protein->text());
    m_form.carb = Std(m_carb->text());
    m_form.fat = Std(m_fat->text());
    m_form.costPerKilo = Std(m_costPerKilo->text());
    m_form.pencePerKcal = Std(m_pencePerKcal->text());
    for (std::size_t i = 0; i < m_portions.size(); ++i)
        m_form.portions[i] = Std(m_portions[i]->text());
    m_form.amount = Std(m_amount->text());
    // Ok calls this before its checks, so the form holds the typed values even when OK is refused
    // and the user then cancels.
    m_form.vitae = m_vitae;
}

// Only watches: the event is passed on to the base class, so that the control still handles its
// loss of focus.
bool IngDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // All watched objects other than these two are the cost and nutrient edits; a further one
        // would fall into the recalculation below.
        if (watched == m_category || watched == m_category->lineEdit())
            CategoryTyped();
        else
            UpdatePencePerKcal();
    }
    return QDialog::eventFilter(watched, event);
}

void IngDlg::UpdatePencePerKcal() {
    // A cost of 0 or less, or no positive nutrient, gives 0, shown as "0.00000". That fills the
    // seven characters of the edit exactly; a value of 10 or more loses its last decimals there.
    const float pence = PencePerKcal(FirstSix(m_costPerKilo), FirstSix(m_carb), FirstSix(m_fat),
                                     FirstSix(m_protein), FormAlcohol(m_vitae));
    m_pencePerKcal->setText(QString::fromStdString(DialogPencePerKcalText(pence)));
}

void IngDlg::CategoryTyped() {
    const std::string text = Std(m_category->currentText().left(7));
    // A blank text is neither added to the list nor rewritten.
    if (IsBlank(text))
        return;
    const QString upper = QString::fromStdString(ToUpperAscii(text));
    const QSignalBlocker block(m_category);
    // MatchFixedString ignores case, so an entry "Meat" counts as a match for "MEAT" and no second
    // one is added.
    if (m_category->findText(upper, Qt::MatchFixedString) < 0) {
        // Kept in order, as the box sorts its entries.
        int at = 0;
        // Stops at the first entry that is not smaller: "GAME" goes to index 1 between "FISH" and
        // "MEAT", and to the end when all entries are smaller. This relies on the entries being in
        // order already.
        while (at < m_category->count() && m_category->itemText(at) < upper)
            ++at;
        m_category->insertItem(at, upper);
        m_category->setCurrentIndex(at);
    }
    // Shows the upper-case form also when the category was in the list. It does not move the
    // selection, which is why the form takes both the index and the text.
    m_category->setEditText(upper);
    // Shows the text from its first letter again when it is wider than the box.
    m_category->lineEdit()->setCursorPosition(0);
}

void IngDlg::ShowPortionDescriptions(const QString& category) {
    std::vector<std::string> pieces;
    // A blank category skips the file; then, as when the read gives no result, pieces stays empty
    // and the loop below clears the labels.
    if (!IsBlank(Std(category))) {
        if (auto found = ReadPortionDescriptionsFile(
                ResolveFileName(std::string(kCategoryListFile)), Std(category)))
            pieces = std::move(*found);
    }
    // With three pieces the first three labels are filled and the last two emptied, so nothing
    // remains from the category shown before. Pieces beyond the labels are ignored.
    for (std::size_t i = 0; i < m_descriptions.size(); ++i)
        m_descriptions[i]->setText(i < pieces.size() ? QString::fromStdString(pieces[i])
                                                     : QString());
}

void IngDlg::AddVitae() {
    const std::string code = Std(m_vitaeCodes->currentText());
    // AddVitaeEntry decides and changes m_vitae itself, so only Added needs the list drawn again.
    switch (AddVitaeEntry(m_vitae, code, Std(m_amount->text()))) {
    case VitaeAdd::Added:
        ShowVitae();
        break;
    case VitaeAdd::Ignored:
        break;
    case VitaeAdd::NotANumber:
        ShowMessageBox(this,
                       QStringLiteral("\"%1\" is not an amount: type a number from 0 to 999999.")
                           .arg(m_amount->text()),
                       QStringLiteral("Add Vitamin"), MsgIcon::Information);
        // Puts the user back at the amount that has to be corrected.
        m_amount->setFocus();
        break;
    case VitaeAdd::Repeated:
        // The message names the first four characters of the chosen entry; substr takes a shorter
        // text whole.
        ShowMessageBox(this,
                       QStringLiteral("%1 is in the list already: delete its entry first to "
                                      "give it another amount.")
                           .arg(QString::fromStdString(code.substr(0, 4))),
                       QStringLiteral("Add Vitamin"), MsgIcon::Information);
        break;
    case VitaeAdd::TooLong:
        ShowMessageBox(this,
                       QStringLiteral("The list is full: a food holds at most 255 characters "
                                      "of vitamins, minerals and amino acids."),
                       QStringLiteral("Add Vitamin"), MsgIcon::Information);
        break;
    }
}

void IngDlg::DeleteVitae() {
    const int row = m_vitaeList->currentRow();
    // A list widget can have a current row with nothing selected, so the selection is checked too;
    // otherwise Delete could remove an entry that is not highlighted.
    if (row < 0 || row >= static_cast<int>(m_vitae.size()) ||
        m_vitaeList->selectedItems().isEmpty())
        return;
    // The row serves as the index into m_vitae because ShowVitae adds the entries in that order;
    // sorting the widget would delete the wrong one.
    m_vitae.erase(m_vitae.begin() + row);
    ShowVitae();
}

// Builds the whole list anew, which also drops the selection, so another Delete needs a new
// choice.
void IngDlg::ShowVitae() {
    m_vitaeList->clear();
    for (const std::string& entry : m_vitae)
        m_vitaeList->addItem(QString::fromStdString(entry));
}

// The copy comes first because both the check and the store work from the form; the store callback
// itself is given only the caption.
void IngDlg::Ok() {
    CopyControlsToForm();
    if (const std::optional<FormNumberProblem> problem = CheckFormNumbers(m_form)) {
        ShowMessageBox(this, QString::fromStdString(problem->message), m_caption, MsgIcon::Stop);
        // Indexed by the problem's field, so the order has to match that enumeration: protein,
        // carbohydrate, fat, cost.
        QLineEdit* const edits[] = {m_protein, m_carb, m_fat, m_costPerKilo};
        edits[static_cast<std::size_t>(problem->field)]->setFocus();
        edits[static_cast<std::size_t>(problem->field)]->selectAll();
        return;
    }
    // When the store returns false the dialog stays open with everything the user typed.
    if (m_store(m_caption))
        accept();
}
