#pragma once

#include <QEvent>

// A menu command, as the main window receives it from its menu, shortcuts and controls.
class CommandEvent : public QEvent {
public:
    explicit CommandEvent(int command);

    static QEvent::Type EventType();

    int command() const { return m_command; }

private:
    int m_command;
};
