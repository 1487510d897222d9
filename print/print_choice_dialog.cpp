/*
 * Asks whether to print the log or the food list, over which days, and where to. The selected day
 * is one fixed end of the range and the combo box chooses the other, on either side of it. The
 * output buttons close the dialog with their own result codes, and the caller then asks LogChosen,
 * FirstDay and DayCount for the choice. The day arithmetic depends on combo indexes being the same
 * as indexes into the days.
 */
#include "print/print_choice_dialog.h"

#include "platform/control_id.h"
#include "print/core/report_summary.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

PrintChoiceDialog::PrintChoiceDialog(QWidget* owner, const std::vector<ReportDay>& days,
                                     std::optional<std::size_t> selected)
    : QDialog(owner), m_days(days) {
    setWindowTitle(QStringLiteral("Print Log or Ingredients"));
    // No selection means the last day, and an index past the end is pulled back to it. Without
    // days the index is not used to look one up.
    if (!days.empty())
        m_selected = std::min(selected.value_or(days.size() - 1), days.size() - 1);

    auto* layout = new QVBoxLayout(this);
    m_log = new QRadioButton(QStringLiteral("The &log, from the selected day"), this);
    SetControlId(m_log, zeba::id::print_dlg::RADIO_LOG);
    layout->addWidget(m_log);

    auto* range = new QWidget(this);
    auto* form = new QFormLayout(range);
    form->setContentsMargins(24, 0, 0, 0);
    auto* from = new QLabel(days.empty() ? QStringLiteral("(no log open)")
                                         : QString::fromStdString(days[m_selected].dateText),
                            range);
    SetControlId(from, zeba::id::print_dlg::TEXT_FROM);
    form->addRow(QStringLiteral("From:"), from);
    m_to = new QComboBox(range);
    SetControlId(m_to, zeba::id::print_dlg::COMBO_TO);
    // One item per day in the same order: this is what lets the current index serve as a day
    // index.
    for (const ReportDay& day : days)
        m_to->addItem(QString::fromStdString(day.dateText));
    form->addRow(QStringLiteral("&To:"), m_to);
    m_count = new QLabel(range);
    SetControlId(m_count, zeba::id::print_dlg::TEXT_COUNT);
    form->addRow(QString(), m_count);
    layout->addWidget(range);

    // Has the same parent as the log button, which is what makes Qt treat the two as exclusive.
    m_foods = new QRadioButton(QStringLiteral("The &food list, in the grid's order"), this);
    SetControlId(m_foods, zeba::id::print_dlg::RADIO_FOODS);
    layout->addWidget(m_foods);

    auto* buttons = new QDialogButtonBox(this);
    const auto addButton = [&](const QString& text, int id, int code) {
        // The action role makes the button box neither accept nor reject by itself, so the click
        // must be connected to close the dialog with the code.
        auto* button = buttons->addButton(text, QDialogButtonBox::ActionRole);
        SetControlId(button, id);
        connect(button, &QPushButton::clicked, this, [this, code] { done(code); });
        return button;
    };
    addButton(QStringLiteral("Pre&view..."), zeba::id::print_dlg::BTN_PREVIEW, Preview)
        ->setDefault(true);
    addButton(QStringLiteral("&Print..."), zeba::id::print_dlg::BTN_PRINT, Printer);
    addButton(QStringLiteral("Save as P&DF..."), zeba::id::print_dlg::BTN_PDF, Pdf);
    auto* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    SetControlId(cancel, IDCANCEL);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);

    // The starting state is set before the signals are connected, so the range is disabled by hand
    // here and the count is filled in by the explicit call at the end.
    if (days.empty()) {
        m_log->setEnabled(false);
        range->setEnabled(false);
        m_foods->setChecked(true);
    } else {
        m_log->setChecked(true);
        // Offers up to a week ending on the selected day.
        m_to->setCurrentIndex(static_cast<int>(DefaultRangeStart(days, m_selected)));
    }
    connect(m_log, &QRadioButton::toggled, range, &QWidget::setEnabled);
    connect(m_to, &QComboBox::currentIndexChanged, this, [this] { UpdateCount(); });
    UpdateCount();
}

bool PrintChoiceDialog::LogChosen() const {
    // The food list is the answer whenever this is false.
    return m_log->isChecked() && !m_days.empty();
}

std::size_t PrintChoiceDialog::FirstDay() const {
    // An empty combo box has index -1, which is raised to 0 before the cast to an unsigned type.
    const auto to = static_cast<std::size_t>(std::max(m_to->currentIndex(), 0));
    // The other end may be earlier or later than the selected day, so the smaller index comes
    // first.
    return std::min(to, m_selected);
}

std::size_t PrintChoiceDialog::DayCount() const {
    // Without this an empty log would count as one day, since both ends are then 0.
    if (m_days.empty())
        return 0;
    const auto to = static_cast<std::size_t>(std::max(m_to->currentIndex(), 0));
    // Both ends are included: selected day 9 with 3 in the combo box gives first day 3 and a count
    // of 7.
    return std::max(to, m_selected) - FirstDay() + 1;
}

void PrintChoiceDialog::UpdateCount() {
    const auto count = static_cast<int>(DayCount());
    m_count->setText(QStringLiteral("%1 %2").arg(count).arg(count == 1 ? "day" : "days"));
}
