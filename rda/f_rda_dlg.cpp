/*
 * Builds and runs the settings dialog on a working copy, m_values, taken from the shared profile.
 * Scrolling and radio clicks update the copy first, and the bars and texts are then redrawn from
 * it. A change of sex, lifestyle or age band does not touch the targets; it only shows a hint
 * until OnDefault applies the standard ones. The profile is written in OnOk alone, so Cancel has
 * nothing to undo.
 */
#include "rda/f_rda_dlg.h"

#include "platform/control_id.h"
#include "platform/message_box.h"
#include "resources/zeba_ids.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace id = zeba::id;
namespace rda = zeba::id::rda_dlg;

namespace {

// Limits the characters typed into the edit; the byte limit of the stored text is applied by
// DescriptionBytes.
constexpr int kDescriptionLimit = 30;

// The constructor's call of ApplySexCaptions replaces the first three, so of these just
// "Lactating" stays.
const std::array<const char*, 4> kLifestyleCaptions = {"Very Active", "Mod Active", "Sedentary",
                                                       "Lactating"};
// Indexed by age band. ApplySexCaptions replaces entries 9 to 11, whose ranges depend on the sex.
const std::array<const char*, 13> kAgeCaptions = {
    "Under 1",   "0-1 yrs",   "2 yrs",     "3-4 yrs",   "5-6 yrs",   "7-8  yrs", "9-11 yrs",
    "12-14 yrs", "15-17 yrs", "18-34 yrs", "35-64 yrs", "65-74 yrs", "75 + yrs"};

// Created without a parent; the layout that takes the bar in gives it one.
QScrollBar* Bar(const RdaBarRange& range, int id) {
    auto* bar = new QScrollBar(Qt::Horizontal);
    bar->setRange(range.minimum, range.maximum);
    bar->setSingleStep(range.step);
    bar->setPageStep(range.step * 5);
    SetControlId(bar, id);
    return bar;
}

QLineEdit* ValueText(int id, int chars) {
    auto* edit = new QLineEdit;
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    // Only the scroll bars change these: the field has the dialog's face, not an edit's.
    QPalette palette = edit->palette();
    palette.setBrush(QPalette::Base, palette.brush(QPalette::Window));
    edit->setPalette(palette);
    // The four extra characters are room for the " max" or " min" that ShowEnergy appends;
    // setMaxLength would cut a longer text.
    edit->setMaxLength(chars + 4);
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (chars + 4) + 8);
    SetControlId(edit, id);
    return edit;
}

QRadioButton* Radio(const char* caption, int id) {
    auto* radio = new QRadioButton(QString::fromLatin1(caption));
    SetControlId(radio, id);
    return radio;
}

// Unchecks a radio of an exclusive group, which the group alone would not allow.
void Uncheck(QRadioButton* radio) {
    // setChecked(false) has no effect on the checked button of an exclusive group, so exclusivity
    // is lifted for that one call. The groups' buttonClicked signal reports clicks alone, so no
    // handler runs.
    QButtonGroup* group = radio->group();
    if (group)
        group->setExclusive(false);
    radio->setChecked(false);
    if (group)
        group->setExclusive(true);
}

// The description as the profile keeps it: at most 29 bytes, never a character cut in two.
std::string DescriptionBytes(const QString& text) {
    // A character takes at least one byte, so nothing past this count could fit. The loop then
    // handles longer characters: 29 letters of two bytes each are 58 bytes and are cut to 14
    // letters, 28 bytes.
    QString kept = text.left(kRdaDescriptionMax);
    QByteArray bytes = kept.toUtf8();
    while (bytes.size() > kRdaDescriptionMax) {
        kept.chop(1);
        bytes = kept.toUtf8();
    }
    return bytes.toStdString();
}

} // namespace

// The profile is held by reference until OnOk writes it, so it must outlive the dialog.
FRDADlg::FRDADlg(QWidget* parent, RdaProfile& profile, QString fileName)
    : QDialog(parent)
    , m_profile(profile)
    , m_fileName(std::move(fileName))
    , m_values(DialogValuesOf(profile)) {
    setObjectName(QStringLiteral("FRDADlg"));
    SetControlId(this, id::DLG_RDA);
    setWindowTitle(QStringLiteral("R.D.A. Settings"));

    m_description = new QLineEdit;
    m_description->setMaxLength(kDescriptionLimit);
    SetControlId(m_description, rda::EDIT_DESCRIPTION);
    m_energyText = ValueText(rda::EDIT_ENERGY, 6);
    m_energyText->setToolTip(QStringLiteral("The energy target is kept within 500 to 5000 kcal"));
    m_fatText = ValueText(rda::EDIT_FAT_SHARE, 6);
    m_proteinText = ValueText(rda::EDIT_PROTEIN, 6);
    m_energyBar = Bar(kEnergyBar, rda::SCROLL_ENERGY);
    m_fatBar = Bar(kFatBar, rda::SCROLL_FAT_SHARE);
    m_proteinBar = Bar(kProteinBar, rda::SCROLL_PROTEIN);

    auto* values = new QGridLayout;
    values->addWidget(new QLabel(QStringLiteral("Description")), 0, 0);
    values->addWidget(m_description, 0, 1, 1, 2);
    const std::array<std::tuple<const char*, QLineEdit*, QScrollBar*>, 3> rows = {
        std::tuple{"Energy (kcal)", m_energyText, m_energyBar},
        std::tuple{"Fat (% of energy)", m_fatText, m_fatBar},
        std::tuple{"Protein (g)", m_proteinText, m_proteinBar}};
    for (int i = 0; i < 3; ++i) {
        const auto& [label, text, bar] = rows[i];
        values->addWidget(new QLabel(QString::fromLatin1(label)), i + 1, 0);
        values->addWidget(text, i + 1, 1);
        values->addWidget(bar, i + 1, 2);
        bar->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 28);
    }
    values->setColumnStretch(2, 1);

    auto* sexBox = new QGroupBox(QStringLiteral("Sex"));
    SetControlId(sexBox, rda::GROUP_SEX);
    // A button group is no widget and no layout adopts it, so the dialog is made its parent.
    auto* sexGroup = new QButtonGroup(this);
    m_male = Radio("Male", rda::kSexRadios[0]);
    m_female = Radio("Female", rda::kSexRadios[1]);
    auto* sexLayout = new QVBoxLayout(sexBox);
    for (QRadioButton* radio : {m_male, m_female}) {
        sexGroup->addButton(radio);
        sexLayout->addWidget(radio);
    }
    sexLayout->addStretch();

    auto* lifeBox = new QGroupBox(QStringLiteral("LifeStyle"));
    SetControlId(lifeBox, rda::GROUP_LIFESTYLE);
    auto* lifeGroup = new QButtonGroup(this);
    auto* lifeLayout = new QVBoxLayout(lifeBox);
    // The position in m_lifestyles is the lifestyle number kept in m_values, so the order of the
    // radios must not change.
    for (int i = 0; i < 4; ++i) {
        m_lifestyles[i] = Radio(kLifestyleCaptions[i], rda::kLifestyleRadios[i]);
        lifeGroup->addButton(m_lifestyles[i]);
        lifeLayout->addWidget(m_lifestyles[i]);
    }
    lifeLayout->addStretch();

    auto* ageBox = new QGroupBox(QStringLiteral("Age"));
    SetControlId(ageBox, rda::GROUP_AGE);
    auto* ageGroup = new QButtonGroup(this);
    auto* ageLayout = new QGridLayout(ageBox);
    for (int i = 0; i < 13; ++i) {
        m_ages[i] = Radio(kAgeCaptions[i], rda::kAgeRadios[i]);
        ageGroup->addButton(m_ages[i]);
        // Fills two columns of up to seven rows: band 6 ends the first column, and band 9 lands in
        // row 2 of the second.
        ageLayout->addWidget(m_ages[i], i % 7, i / 7);
    }

    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    // The reset role does not close the dialog, so the user can look at the standard targets
    // before choosing OK.
    QPushButton* standard =
        buttons->addButton(QStringLiteral("Default"), QDialogButtonBox::ResetRole);
    SetControlId(ok, id::IDOK);
    SetControlId(cancel, id::IDCANCEL);
    SetControlId(standard, rda::BTN_DEFAULT);
    ok->setDefault(true);

    auto* groups = new QHBoxLayout;
    groups->addWidget(sexBox);
    groups->addWidget(lifeBox);
    groups->addWidget(ageBox, 1);
    m_defaultHint = new QLabel(QStringLiteral("The targets stay as they are until Default "
                                              "applies the standard targets of this choice."));
    SetControlId(m_defaultHint, rda::TEXT_DEFAULT_HINT);
    m_defaultHint->setWordWrap(true);
    // The hidden hint keeps its space, so the buttons below do not jump when it appears.
    QSizePolicy keepRoom = m_defaultHint->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    m_defaultHint->setSizePolicy(keepRoom);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(values);
    layout->addLayout(groups);
    layout->addWidget(m_defaultHint);
    layout->addWidget(buttons);

    // Set-up: bars, texts, description, the radios of the indices, the sex's captions.
    SetBars();
    ShowEnergy(false);
    ShowValues();
    m_description->setText(QString::fromUtf8(m_values.description.c_str()));
    // Each index is checked before a radio is picked. One out of range leaves its group with
    // nothing checked, and with no sex checked ApplySexCaptions uses the female captions.
    if (m_values.sex == 0 || m_values.sex == 1)
        (m_values.sex == 0 ? m_male : m_female)->setChecked(true);
    if (m_values.lifestyle >= 0 && m_values.lifestyle <= 3)
        m_lifestyles[m_values.lifestyle]->setChecked(true);
    if (m_values.ageBand >= 0 && m_values.ageBand <= 12)
        m_ages[m_values.ageBand]->setChecked(true);
    ApplySexCaptions();
    // The targets loaded from the profile count as belonging to its choice, so the hint starts
    // hidden.
    m_appliedChoice = Choice();
    m_defaultHint->hide();

    // Connected after the set-up, so no handler runs while the controls are being filled.
    connect(sexGroup, &QButtonGroup::buttonClicked, this, &FRDADlg::OnSexNotified);
    connect(lifeGroup, &QButtonGroup::buttonClicked, this, &FRDADlg::OnLifestyleNotified);
    connect(ageGroup, &QButtonGroup::buttonClicked, this, &FRDADlg::OnAgeNotified);
    for (QScrollBar* bar : {m_energyBar, m_fatBar, m_proteinBar})
        connect(bar, &QScrollBar::valueChanged, this, &FRDADlg::OnScrolled);
    connect(standard, &QPushButton::clicked, this, &FRDADlg::OnDefault);
    connect(ok, &QPushButton::clicked, this, &FRDADlg::OnOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

FRDADlg::~FRDADlg() = default;

// Fits captions and available radios to the checked sex. It changes just the controls; the
// lifestyle and age band in m_values are left as they are.
void FRDADlg::ApplySexCaptions() {
    const bool male = m_male->isChecked();
    const std::array<const char*, 3> lifeMale = {"Sedentary", "Mod. Active", "Very Active"};
    const std::array<const char*, 3> lifeFemale = {"Average", "Very Active", "Pregnant"};
    // One index means different things by sex: 1 is "Mod. Active" for a male and "Very Active" for
    // a female, matching the rows of the standard targets.
    for (int i = 0; i < 3; ++i)
        m_lifestyles[i]->setText(QString::fromLatin1(male ? lifeMale[i] : lifeFemale[i]));
    const std::array<const char*, 3> ageMale = {"18-34 yrs", "35-64 yrs", "65-74 yrs"};
    const std::array<const char*, 3> ageFemale = {"18-54 yrs", "55-74 yrs", "75 + yrs"};
    // Females have one adult band fewer, so "75 + yrs" is band 11 for them and band 12 for males.
    for (int i = 0; i < 3; ++i)
        m_ages[9 + i]->setText(QString::fromLatin1(male ? ageMale[i] : ageFemale[i]));

    QRadioButton* lactating = m_lifestyles[3];
    QRadioButton* oldest = m_ages[12];
    // The radio about to be hidden is unchecked first, so that a button the user cannot see does
    // not remain the group's selection.
    if (male)
        Uncheck(lactating);
    else
        Uncheck(oldest);
    lactating->setEnabled(!male);
    lactating->setVisible(!male);
    oldest->setEnabled(male);
    oldest->setVisible(male);
}

std::array<int16_t, 3> FRDADlg::Choice() const {
    return {m_values.sex, m_values.lifestyle, m_values.ageBand};
}

void FRDADlg::ShowDefaultHint() {
    // Compares with the last applied choice, so clicking back to that choice hides the hint again.
    m_defaultHint->setVisible(Choice() != m_appliedChoice);
}

void FRDADlg::OnSexNotified() {
    // The copy is updated first, because ShowDefaultHint reads the choice from m_values and not
    // from the radios.
    m_values.sex = m_male->isChecked() ? 0 : 1;
    ApplySexCaptions();
    ShowDefaultHint();
}

void FRDADlg::OnLifestyleNotified() {
    // Lactating, index 3, is not offered to a male and is left out of the search.
    const int count = m_male->isChecked() ? 3 : 4;
    // Stands when no radio in the search is checked.
    m_values.lifestyle = 0;
    for (int i = 0; i < count; ++i) {
        if (m_lifestyles[i]->isChecked()) {
            m_values.lifestyle = static_cast<int16_t>(i);
            break;
        }
    }
    ShowDefaultHint();
}

void FRDADlg::OnAgeNotified() {
    // Band 8 stands when no age radio is checked.
    m_values.ageBand = 8;
    for (int i = 0; i < 13; ++i) {
        if (m_ages[i]->isChecked()) {
            m_values.ageBand = static_cast<int16_t>(i);
            break;
        }
    }
    ShowDefaultHint();
}

void FRDADlg::OnScrolled() {
    // All three positions are passed on whichever bar moved. The values in m_values afterwards may
    // differ from the positions, so the bars are set back from them.
    const bool held = TakeScrollPositions(m_values, m_energyBar->value(), m_fatBar->value(),
                                          m_proteinBar->value());
    SetBars();
    ShowEnergy(held);
    ShowValues();
}

void FRDADlg::SetBars() {
    // Without the blockers the first setValue would emit valueChanged and enter OnScrolled, which
    // would read the other two bars at their old positions and pass them to TakeScrollPositions
    // before they were set.
    const QSignalBlocker e(m_energyBar), f(m_fatBar), p(m_proteinBar);
    m_energyBar->setValue(m_values.targetKcal);
    m_fatBar->setValue(m_values.fatPercent);
    m_proteinBar->setValue(m_values.proteinGrams);
}

void FRDADlg::ShowEnergy(bool heldAtLimit) {
    QString text = QString::number(m_values.targetKcal);
    if (heldAtLimit)
        text += m_values.targetKcal >= kEnergyBar.maximum ? QStringLiteral(" max")
                                                          : QStringLiteral(" min");
    m_energyText->setText(text);
}

// Energy is left to ShowEnergy, since its text also depends on whether the value was held at a
// limit.
void FRDADlg::ShowValues() {
    m_fatText->setText(QString::number(m_values.fatPercent));
    m_proteinText->setText(QString::number(m_values.proteinGrams));
}

// Applies the standard targets of the current choice to the working copy. The controls are
// refreshed whether or not a message came back.
void FRDADlg::OnDefault() {
    const std::string message = ApplyStandardTargets(m_values);
    if (!message.empty())
        ShowMessageBox(this, QString::fromStdString(message), QString(), MsgIcon::None,
                       MsgButtons::Ok);
    SetBars();
    m_description->setText(QString::fromUtf8(m_values.description.c_str()));
    ShowEnergy(false);
    ShowValues();
    // After a message the applied choice stays the old one, so the hint remains if the current
    // choice differs from it.
    if (message.empty())
        m_appliedChoice = Choice();
    ShowDefaultHint();
}

void FRDADlg::OnOk() {
    // The targets come from the bars, so what is stored lies within their ranges; sex, lifestyle
    // and age band come from m_values. This must precede the save, which writes m_profile.
    WriteDialogValues(m_profile, m_energyBar->value(), m_fatBar->value(), m_proteinBar->value(),
                      DescriptionBytes(m_description->text()), m_values.sex, m_values.lifestyle,
                      m_values.ageBand);
    // A relative file name is resolved against the working directory at this moment, not the one
    // at the dialog's opening; an absolute name is used as it is.
    if (const ReplaceResult saved =
            SaveRdaProfile(m_profile, QDir::current().absoluteFilePath(m_fileName).toStdString());
        !saved)
        ShowMessageBox(this,
                       QStringLiteral("The RDA settings could not be saved: %1. They stay in use "
                                      "until Zeba is closed.")
                           .arg(QString::fromStdString(saved.error)),
                       QStringLiteral("R.D.A. Settings"), MsgIcon::Warning, MsgButtons::Ok);
    // Closes with success even when saving failed, since the profile in memory already has the new
    // values.
    accept();
}
