/*
 * Asks for a target date in a calendar edit that starts at the caller's date. The OK button goes
 * through ok(), which accepts only a valid date, so Date() can be relied on once the dialog has
 * been accepted that way.
 */
#include "app/copy_date_dlg.h"

#include "controls/calendar/t_calendar_edit.h"
#include "platform/control_id.h"
#include "platform/message_box.h"
#include "resources/zeba_ids.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace copy_dlg = zeba::id::copy_dlg;

CopyDateDlg::CopyDateDlg(QWidget* parent, const QString& line, TCalDate initial) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Copy to Date"));
    auto* what = new QLabel(QStringLiteral("Copy %1 with everything under it to:").arg(line), this);
    SetControlId(what, copy_dlg::TEXT_LINE);
    m_date = new TCalendarEdit(this, copy_dlg::EDIT_DATE, zeba::id::DATE_EDIT_TEXT_LIMIT);
    m_date->SetDate(initial);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    SetControlId(buttons->button(QDialogButtonBox::Ok), zeba::id::IDOK);
    SetControlId(buttons->button(QDialogButtonBox::Cancel), zeba::id::IDCANCEL);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(what);
    layout->addWidget(m_date);
    layout->addWidget(buttons);
    // OK leads to the check, not straight to accept; Cancel leaves without looking at the date.
    connect(buttons, &QDialogButtonBox::accepted, this, &CopyDateDlg::ok);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_date->setFocus();
    // With all of the text selected, the first key typed replaces the initial date.
    m_date->selectAll();
}

TCalDate CopyDateDlg::Date() const {
    // Read from the edit at each call, so ok() tests what the field holds at that moment.
    return m_date->Date();
}

void CopyDateDlg::ok() {
    // An invalid date keeps the dialog open and returns the focus to the field for another try.
    if (!Date().IsValid()) {
        ShowMessageBox(this, QStringLiteral("Type or pick the date to copy to."),
                       QStringLiteral("Copy to Date"), MsgIcon::Warning);
        m_date->setFocus();
        return;
    }
    accept();
}
