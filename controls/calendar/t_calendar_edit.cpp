/*
 * Edits a date as text, with a button at the right that opens a calendar. m_date keeps the last
 * valid date, while m_textIsOwn and m_ownText record whether the text was written by the edit
 * itself and so stands for m_date without being parsed. Enter, a real loss of focus and the
 * keypad's plus and minus all end in TakeDate, which stores the date, rewrites the text and
 * notifies. m_settingText silences OnTextChanged during the edit's own writes.
 */
#include "controls/calendar/t_calendar_edit.h"

#include "controls/calendar/t_popup_cal_win.h"
#include "platform/control_id.h"
#include "platform/short_date_pattern.h"
#include "resources/shell_images.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>

TCalendarEdit::TCalendarEdit(QWidget* parent, int id, int textLimit)
    : QLineEdit(parent), m_date(TCalDate::Today()) {
    SetControlId(this, id);
    setMaxLength(textLimit);
    m_button = new TCalendarBtn(this);
    connect(this, &QLineEdit::textChanged, this, &TCalendarEdit::OnTextChanged);
    // Qt emits textEdited for the user's edits but not for setText, so typing alone drops the
    // mark, even when it restores the same text.
    connect(this, &QLineEdit::textEdited, this, [this] { m_textIsOwn = false; });
    PlaceButton();
}

TCalendarEdit::~TCalendarEdit() = default;

std::string TCalendarEdit::Pattern() {
    return ShortDatePattern();
}

TPopupCalWin* TCalendarEdit::Popup() const {
    return m_button->Popup();
}

QString TCalendarEdit::NotUnderstoodText(const QString& text, const std::string& pattern) {
    return QStringLiteral("\"%1\" is not a date; type the date as %2.")
        .arg(text, QString::fromStdString(pattern).toUpper());
}

// A pattern with a two-digit year loses the century, so the edit's own text yields m_date itself;
// only other text is parsed.
TCalDate TCalendarEdit::TextDate() const {
    if (m_date.IsValid() && m_textIsOwn && text() == m_ownText)
        return m_date;
    return DateFromText(text().toStdString(), Pattern());
}

bool TCalendarEdit::ShowDateText(TCalDate date) {
    const QString wanted = QString::fromStdString(DateToText(date, Pattern()));
    m_textIsOwn = true;
    m_ownText = wanted;
    if (text() == wanted)
        return false;
    // setText emits textChanged at once. Without the flag OnTextChanged would notify for the new
    // text, and the caller would then notify a second time.
    m_settingText = true;
    setText(wanted);
    m_settingText = false;
    return true;
}

void TCalendarEdit::SetDate(TCalDate date) {
    // An invalid date empties the field without a notification and leaves m_date at the last valid
    // date.
    if (!date.IsValid()) {
        m_settingText = true;
        clear();
        m_settingText = false;
        m_textIsOwn = false;
        return;
    }
    m_date = date;
    if (ShowDateText(date))
        emit updateNotified();
}

void TCalendarEdit::SetDateFromText(const QString& text) {
    SetDate(DateFromText(text.toStdString(), Pattern()));
}

// Unlike SetDate, this notifies even when the text stays the same, so confirming an unchanged date
// is still reported.
void TCalendarEdit::TakeDate(TCalDate date) {
    if (!date.IsValid()) {
        SetDate(date);
        return;
    }
    m_date = date;
    ShowDateText(date);
    emit updateNotified();
}

bool TCalendarEdit::HasTypedText() const {
    return !text().trimmed().isEmpty() && (!m_textIsOwn || text() != m_ownText);
}

bool TCalendarEdit::TakeText() {
    // Copied first because TakeDate empties the field when the date is invalid, and the message
    // needs what was typed.
    const QString typed = text();
    const TCalDate date = TextDate();
    TakeDate(date);
    // An empty field returns false without a complaint.
    if (!date.IsValid() && !typed.trimmed().isEmpty())
        emit dateNotUnderstood(NotUnderstoodText(typed, Pattern()));
    return date.IsValid();
}

void TCalendarEdit::OnTextChanged(const QString& text) {
    if (m_settingText)
        return;
    // Typing reaches the log only once the text is the edit's date in the pattern's form.
    if (m_date.IsValid() && text.toStdString() == DateToText(m_date, Pattern()))
        emit updateNotified();
}

void TCalendarEdit::OpenPopup() {
    TPopupCalWin* popup = Popup();
    if (popup->isVisible())
        return;
    popup->Open(mapToGlobal(rect().bottomLeft() + QPoint(0, 1)));
}

bool TCalendarEdit::event(QEvent* event) {
    // Ctrl+A is the window's when it has a shortcut for it (Add Entry in the main window): the
    // field holds one short date, which a click or Home and Shift+End select as well. Without
    // such a shortcut the key comes back as a key press and selects the text as usual.
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::SelectAll)) {
        event->ignore();
        return true;
    }
    return QLineEdit::event(event);
}

void TCalendarEdit::keyPressEvent(QKeyEvent* event) {
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Down:
        OpenPopup();
        return;
    case Qt::Key_Plus:
    case Qt::Key_Minus:
        // On the main keyboard these keys stay ordinary characters, which a date may need as
        // separators.
        if (keypad) {
            TCalDate date = TextDate();
            // Stepping from empty or unreadable text starts at today, so plus gives tomorrow.
            if (!date.IsValid())
                date = TCalDate::Today();
            const TCalDate stepped = event->key() == Qt::Key_Plus ? date + 1 : date - 1;
            // At the end of the range of dates the step is dropped and the date is taken as it
            // stands.
            TakeDate(stepped.IsValid() ? stepped : date);
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The key is not passed to QLineEdit, so its returnPressed signal is not emitted.
        TakeText();
        return;
    default:
        break;
    }
    QLineEdit::keyPressEvent(event);
}

void TCalendarEdit::focusOutEvent(QFocusEvent* event) {
    // The popup taking the keyboard is no loss of focus: the edit gets it back after.
    QWidget* to = QApplication::focusWidget();
    const bool toOwnParts = event->reason() == Qt::PopupFocusReason || to == m_button ||
                            (to && (to == Popup() || Popup()->isAncestorOf(to)));
    if (!toOwnParts)
        TakeText();
    QLineEdit::focusOutEvent(event);
}

void TCalendarEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    PlaceButton();
}

void TCalendarEdit::PlaceButton() {
    // Over the rightmost part of the edit, its full height; the text stops short of it.
    const int width = m_button->sizeHint().width();
    const QRect inside = rect();
    // right() is the last pixel inside: in an edit 100 wide, a button of 16 starts at 99 - 16 + 1
    // = 84 and ends at 99.
    m_button->setGeometry(inside.right() - width + 1, inside.top(), width, inside.height());
    setTextMargins(0, 0, width, 0);
}

TCalendarBtn::TCalendarBtn(TCalendarEdit* edit)
    : QAbstractButton(edit), m_edit(edit), m_popup(new TPopupCalWin(edit)) {
    // A click on the button leaves the keyboard with the edit.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    connect(this, &QAbstractButton::clicked, edit, &TCalendarEdit::OpenPopup);
}

TCalendarBtn::~TCalendarBtn() {
    // The popup is created with the edit but lives only as long as the button.
    delete m_popup;
}

QSize TCalendarBtn::sizeHint() const {
    const QPixmap up = LoadShellBitmap(32482);
    // Dividing by the pixel ratio gives the size in layout units; without a bitmap the button is
    // still 16 by 16.
    return up.isNull() ? QSize(16, 16) : up.size() / up.devicePixelRatio();
}

void TCalendarBtn::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPixmap bitmap = LoadShellBitmap(isDown() ? 32483 : 32482);
    // The bitmap is stretched to the edit's height, hence the smoothing.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), bitmap);
}
