#pragma once

#include "rda/core/rda_dialog_values.h"

#include <QDialog>
#include <array>
#include <cstdint>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollBar;

// Dialog 203, "R.D.A. Settings": the description, three scroll bars for the energy target,
// the fat share and the protein target, and sex, lifestyle and age band, from which "Default"
// fills in the standard targets. OK writes the shared profile and saves zeba.rda; Cancel
// changes nothing.
class FRDADlg : public QDialog {
    Q_OBJECT
public:
    FRDADlg(QWidget* parent, RdaProfile& profile, QString fileName = QStringLiteral("zeba.rda"));
    ~FRDADlg() override;

    const RdaDialogValues& Values() const { return m_values; }

private:
    void ApplySexCaptions();
    void OnSexNotified();
    void OnLifestyleNotified();
    void OnAgeNotified();
    void OnScrolled();
    void OnDefault();
    void OnOk();
    void ShowValues();
    void SetBars();
    void ShowEnergy(bool heldAtLimit);
    // Sex, lifestyle and age band as chosen now.
    std::array<int16_t, 3> Choice() const;
    void ShowDefaultHint();

    RdaProfile& m_profile;
    QString m_fileName;
    RdaDialogValues m_values;
    QLineEdit* m_description;
    QLineEdit* m_energyText;
    QLineEdit* m_fatText;
    QLineEdit* m_proteinText;
    QScrollBar* m_energyBar;
    QScrollBar* m_fatBar;
    QScrollBar* m_proteinBar;
    QRadioButton* m_male;
    QRadioButton* m_female;
    std::array<QRadioButton*, 4> m_lifestyles{};
    std::array<QRadioButton*, 13> m_ages{};
    QLabel* m_defaultHint = nullptr;
    // The choice whose targets the dialog shows: the profile's, or the last one Default applied.
    std::array<int16_t, 3> m_appliedChoice{};
};
