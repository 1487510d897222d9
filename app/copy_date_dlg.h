#pragma once

#include "base/cal_date.h"

#include <QDialog>

class TCalendarEdit;

// "Copy to Date": the date a day or meal is copied to, typed or picked from the popup month
// by the date edit's rules.
class CopyDateDlg : public QDialog {
    Q_OBJECT
public:
    CopyDateDlg(QWidget* parent, const QString& line, TCalDate initial);

    TCalDate Date() const;
    TCalendarEdit* DateEdit() const { return m_date; }

private:
    void ok();

    TCalendarEdit* m_date = nullptr;
};
