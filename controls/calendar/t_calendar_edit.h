#pragma once

#include "base/cal_date.h"

#include <QAbstractButton>
#include <QLineEdit>

class TCalendarBtn;
class TPopupCalWin;

// The date field at the left end of the control bar: one date as text in the user's short
// date pattern, typed, stepped with keypad plus and minus, or picked from the popup month
// opened by the button inside its right end.
//
// updateNotified() is the edit's update notification, which the control bar turns into the
// main window's user message. A text change is reported only once the text shows the edit's
// date, so a half-typed date never reaches the log; every date the user takes (focus loss,
// Enter, keypad plus or minus, the popup) is reported, even when the text stays the same.
class TCalendarEdit : public QLineEdit {
    Q_OBJECT
public:
    TCalendarEdit(QWidget* parent, int id, int textLimit);
    ~TCalendarEdit() override;

    // The date the edit holds (starts as today).
    TCalDate Date() const { return m_date; }
    // Sets the date and its text; the invalid date clears the text and keeps the date. The
    // update is reported when the text changed.
    void SetDate(TCalDate date);
    // The date a text gives by the short date pattern, then SetDate.
    void SetDateFromText(const QString& text);
    // A date the user chose: set, and always reported.
    void TakeDate(TCalDate date);
    // The field holds a text the user typed and has not taken yet (by Enter or leaving it).
    bool HasTypedText() const;
    // Takes the text as Enter does: its date is set and reported, a text that is no date is
    // cleared and named. False for such a text.
    bool TakeText();

    TCalendarBtn* Button() const { return m_button; }
    TPopupCalWin* Popup() const;
    // Opens the popup month below the edit, as the button and the Down arrow do.
    void OpenPopup();

    // The date the text stands for: the edit's own date while the text is the one the edit
    // wrote for it (a two-digit year read back would be another century), else the text read
    // by the pattern (the invalid date when it gives none).
    TCalDate TextDate() const;

    // The short date pattern in use, read afresh.
    static std::string Pattern();
    // What is said when a text is not a date: "\"2/30/27\" is not a date; type the date as
    // MM/DD/YY."
    static QString NotUnderstoodText(const QString& text, const std::string& pattern);

signals:
    void updateNotified();
    // A text the user took (focus loss, Enter) was not a date and has been cleared; the
    // message says so for the status bar.
    void dateNotUnderstood(const QString& message);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnTextChanged(const QString& text);
    void PlaceButton();
    // Sets the text without its own change report; true when the text changed.
    bool ShowDateText(TCalDate date);

    TCalDate m_date;
    // The text is the one the edit wrote for m_date, untouched by the user since.
    bool m_textIsOwn = false;
    QString m_ownText;
    TCalendarBtn* m_button = nullptr;
    bool m_settingText = false;
};

// The button drawn inside the right end of the date edit: bitmap 32482, 32483 while pressed.
// It never takes the focus, so the edit keeps it while the popup opens.
class TCalendarBtn : public QAbstractButton {
    Q_OBJECT
public:
    explicit TCalendarBtn(TCalendarEdit* edit);
    ~TCalendarBtn() override;

    TPopupCalWin* Popup() const { return m_popup; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TCalendarEdit* m_edit;
    TPopupCalWin* m_popup;
};
