/*
 * Edits a search text that belongs to the owner and asks the owner, by signal, to search for it.
 * The text is held by reference, so the owner's string must outlive the dialog; each keystroke is
 * written to it at once. m_findDone records that a search was started for the present text, and
 * showEvent uses it to set the Find Next button.
 */
#include "ingredients/find_dialog.h"

#include "platform/control_id.h"
#include "platform/modal_dialog.h"
#include "resources/zeba_ids.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace find_dlg = zeba::id::find_dlg;

FindDialog::FindDialog(QWidget* parent, std::string& findText)
    : QDialog(parent), m_findText(findText) {
    SetControlId(this, zeba::id::DLG_FIND);
    setWindowTitle(QStringLiteral("Find Ingredient"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    m_edit = new QLineEdit(this);
    SetControlId(m_edit, find_dlg::EDIT_TEXT);
    m_edit->setMaxLength(254);
    m_edit->setMinimumWidth(m_edit->fontMetrics().averageCharWidth() * 30);
    layout->addWidget(m_edit);
    auto* buttons = new QHBoxLayout;
    auto* find = new QPushButton(QStringLiteral("&Find"), this);
    SetControlId(find, find_dlg::BTN_FIND);
    find->setDefault(true);
    m_findNext = new QPushButton(QStringLiteral("Find &Next"), this);
    SetControlId(m_findNext, find_dlg::BTN_FIND_NEXT);
    // Without this a push button in a dialog becomes the default when it gets the focus, and Enter
    // would no longer mean Find.
    m_findNext->setAutoDefault(false);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    SetControlId(cancel, zeba::id::IDCANCEL);
    cancel->setAutoDefault(false);
    buttons->addWidget(find);
    buttons->addWidget(m_findNext);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(m_edit, &QLineEdit::textChanged, this, &FindDialog::TextChanged);
    connect(find, &QPushButton::clicked, this, &FindDialog::Find);
    connect(m_findNext, &QPushButton::clicked, this,
            [this] { emit command(zeba::id::CM_FIND_NEXT); });
    connect(cancel, &QPushButton::clicked, this, &QWidget::hide);
    // The main window's F3 does not reach a window of its own.
    auto* findNext = new QAction(this);
    findNext->setShortcut(QKeySequence(Qt::Key_F3));
    findNext->setShortcutContext(Qt::WindowShortcut);
    connect(findNext, &QAction::triggered, this, [this] { emit command(zeba::id::CM_FIND_NEXT); });
    addAction(findNext);
}

void FindDialog::Bring() {
    WidenForTitle(*this);
    show();
    raise();
    activateWindow();
    // Focus and selection come after show(), because showEvent sets the text and that would undo
    // an earlier selection.
    m_edit->setFocus(Qt::ShortcutFocusReason);
    m_edit->selectAll();
}

// The position is read before the base call, while the dialog is still visible. Until the first
// hide m_place is empty and Qt chooses the place.
void FindDialog::setVisible(bool visible) {
    // Qt centres a dialog on its owner at every show; a moved one stays where the user put it.
    if (visible && !isVisible() && m_place)
        move(*m_place);
    if (!visible && isVisible())
        m_place = pos();
    QDialog::setVisible(visible);
}

void FindDialog::showEvent(QShowEvent* event) {
    // setText emits textChanged at once; the flag keeps TextChanged from taking this refill for
    // typing and clearing m_findDone.
    m_settingUp = true;
    m_edit->setText(QString::fromStdString(m_findText));
    m_settingUp = false;
    m_findNext->setEnabled(m_findDone);
    QDialog::showEvent(event);
}

void FindDialog::TextChanged(const QString& text) {
    m_findText = text.toStdString();
    if (!m_settingUp)
        m_findDone = false;
}

// The text is stored before the signal, since the owner searches with its own string.
void FindDialog::Find() {
    m_findText = m_edit->text().toStdString();
    emit command(zeba::id::CM_FIND_FIRST);
    m_findDone = true;
    m_findNext->setEnabled(true);
}
