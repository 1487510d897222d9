#pragma once

#include <QEvent>
#include <QString>

class QWidget;

// Registered window messages: one number per name for the whole process, the same for every
// caller that asks for the same name (names compare without regard to case). Numbers start at
// 0xC000 so they never collide with the program's fixed message numbers.
unsigned RegisterWindowMessage(const QString& name);

// A registered message delivered to a widget, synchronously, with its two parameters. The
// receiver that understands the message sets a result and accepts the event; a receiver that
// does not know it leaves the event ignored and whatever the second parameter points at alone.
class RegisteredMessageEvent : public QEvent {
public:
    RegisteredMessageEvent(unsigned message, quintptr wParam, void* lParam);

    static QEvent::Type EventType();

    unsigned message() const { return m_message; }
    quintptr wParam() const { return m_wParam; }
    void* lParam() const { return m_lParam; }
    long result() const { return m_result; }
    void setResult(long result) { m_result = result; }

private:
    unsigned m_message;
    quintptr m_wParam;
    void* m_lParam;
    long m_result = 0;
};

// The widget that answers for `w`: a scroll area's viewport, scroll bars and their containers
// count as the scroll area itself.
QWidget* MessageTargetOf(QWidget* w);

// Sends a registered message to the control `w` belongs to and returns the receiver's result
// (0 when nobody answered or `w` is null).
long SendRegisteredMessage(QWidget* w, unsigned message, quintptr wParam, void* lParam);

// The drop query a drag source sends to the window under the pointer: the second parameter
// points at a one-byte reply cell, cleared by the sender, in which an accepting window stores
// DropQueryAccept.
inline constexpr char DropQueryAccept = 'K';
QString DropQueryName();

// Answers the drop query positively if `event` is one; returns whether it was.
bool AcceptDropQuery(QEvent* event);
