/*
 * Carries a command number as a Qt event, whose type is registered once, on first use.
 */
#include "platform/command_event.h"

CommandEvent::CommandEvent(int command) : QEvent(EventType()), m_command(command) {}

QEvent::Type CommandEvent::EventType() {
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}
