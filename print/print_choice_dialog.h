#pragma once

#include "print/core/report_data.h"
#include "resources/zeba_ids.h"

#include <QDialog>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QRadioButton;

// What to print and where: the log from the selected day to a day picked in a list (the
// seven days up to the selected one at first), or the food list; then a preview, the
// printer or a PDF file. Finishes with one of the Output codes, or Rejected.
class PrintChoiceDialog : public QDialog {
    Q_OBJECT

public:
    enum Output { Preview = 10, Printer = 11, Pdf = 12 };

    // days: the open log's days in date order (empty when no log is open); selected: the
    // index of the selected day, or none (then the last day).
    PrintChoiceDialog(QWidget* owner, const std::vector<ReportDay>& days,
                      std::optional<std::size_t> selected);

    bool LogChosen() const;
    // The chosen days as indexes: first and count.
    std::size_t FirstDay() const;
    std::size_t DayCount() const;

private:
    void UpdateCount();

    const std::vector<ReportDay>& m_days;
    std::size_t m_selected = 0;
    QRadioButton* m_log = nullptr;
    QRadioButton* m_foods = nullptr;
    QComboBox* m_to = nullptr;
    QLabel* m_count = nullptr;
};
