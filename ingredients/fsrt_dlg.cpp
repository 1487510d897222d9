/*
 * Offers the sort keys as radio buttons and keeps the chosen one in m_key. A click reaches m_key
 * through ReadButtons, a call from the owner through SetSortKey, and in both cases a button's
 * index in m_radios is its key.
 */
#include "ingredients/fsrt_dlg.h"

#include "ingredients/core/ingredient_sort.h"
#include "platform/control_id.h"
#include "resources/zeba_ids.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace sort_dlg = zeba::id::sort_dlg;

FSrtDlg::FSrtDlg(QWidget* parent) : QDialog(parent) {
    SetControlId(this, zeba::id::DLG_SORT);
    setWindowTitle(QStringLiteral("Sort Ingredients List"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(this);
    SetControlId(group, sort_dlg::GROUP);
    auto* radios = new QVBoxLayout(group);
    static constexpr const char* kCaptions[] = {"Name Order", "Protein Order", "Carbohydrate Order",
                                                "Fat Order", "Cost per Calorie Order"};
    // Captions, control ids and buttons share the index, so a new order has to be made in all of
    // them together.
    for (std::size_t i = 0; i < m_radios.size(); ++i) {
        m_radios[i] = new QRadioButton(QString::fromLatin1(kCaptions[i]), group);
        SetControlId(m_radios[i], sort_dlg::kRadios[i]);
        radios->addWidget(m_radios[i]);
        // clicked comes from the user and not from setChecked, so SetSortKey does not set off
        // ReadButtons.
        connect(m_radios[i], &QRadioButton::clicked, this, &FSrtDlg::ReadButtons);
    }
    layout->addWidget(group);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    SetControlId(ok, zeba::id::IDOK);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    SetControlId(cancel, zeba::id::IDCANCEL);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // Cancel does not put m_key back: a button clicked before it still shows in SortKey(), so the
    // key counts only after OK.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    SetSortKey(0);
}

void FSrtDlg::SetSortKey(int key) {
    // Unchecking every button needs the group's exclusivity off for a moment.
    for (QRadioButton* radio : m_radios) {
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        radio->setAutoExclusive(true);
    }
    // Key 3 checks "Fat Order"; -1 leaves all buttons unchecked and is stored as kNoSortKey.
    if (key >= 0 && key < kSortKeyCount)
        m_radios[key]->setChecked(true);
    m_key = key >= 0 && key < kSortKeyCount ? key : kNoSortKey;
}

void FSrtDlg::ReadButtons() {
    // Set first, so that it stands when the loop finds no checked button.
    m_key = kNoSortKey;
    for (std::size_t i = 0; i < m_radios.size(); ++i) {
        if (m_radios[i]->isChecked()) {
            m_key = static_cast<int>(i);
            return;
        }
    }
}
