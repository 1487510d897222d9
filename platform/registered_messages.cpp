/*
 * Numbers messages by name and delivers them to widgets as Qt events. SendRegisteredMessage picks
 * the widget that should get the event, and the answer comes back in the event itself, which the
 * receiver must accept. AcceptDropQuery is the receiving side for one such message.
 */
#include "platform/registered_messages.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QScrollBar>
#include <QWidget>

namespace {

QMutex registryMutex;
QHash<QString, unsigned>& registry() {
    static QHash<QString, unsigned> names;
    return names;
}

} // namespace

unsigned RegisterWindowMessage(const QString& name) {
    QMutexLocker lock(&registryMutex);
    auto& names = registry();
    // Case folding makes names that differ only in letter case share one number.
    const QString key = name.toCaseFolded();
    auto it = names.find(key);
    // Names are never removed, so the count gives a fresh number each time: 0xC000 for the first
    // name, 0xC001 for the second.
    if (it == names.end())
        it = names.insert(key, 0xC000u + unsigned(names.size()));
    return it.value();
}

RegisteredMessageEvent::RegisteredMessageEvent(unsigned message, quintptr wParam, void* lParam)
    : QEvent(EventType()), m_message(message), m_wParam(wParam), m_lParam(lParam) {
    // Qt events start out accepted; clearing that lets the sender tell a handled message from an
    // ignored one.
    setAccepted(false);
}

QEvent::Type RegisteredMessageEvent::EventType() {
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

QWidget* MessageTargetOf(QWidget* w) {
    if (!w)
        return nullptr;
    QWidget* parent = w->parentWidget();
    if (qobject_cast<QAbstractScrollArea*>(parent))
        return parent;
    // A scroll area's bar sits in a container widget, so the area is its grandparent.
    if (qobject_cast<QScrollBar*>(w) && parent &&
        qobject_cast<QAbstractScrollArea*>(parent->parentWidget()))
        return parent->parentWidget();
    return w;
}

long SendRegisteredMessage(QWidget* w, unsigned message, quintptr wParam, void* lParam) {
    QWidget* target = MessageTargetOf(w);
    if (!target)
        return 0;
    RegisteredMessageEvent event(message, wParam, lParam);
    QCoreApplication::sendEvent(target, &event);
    return event.isAccepted() ? event.result() : 0;
}

QString DropQueryName() {
    return QStringLiteral("TBRQR");
}

bool AcceptDropQuery(QEvent* event) {
    // The type check must come first, as it is what makes the cast below valid.
    if (event->type() != RegisteredMessageEvent::EventType())
        return false;
    auto* message = static_cast<RegisteredMessageEvent*>(event);
    static const unsigned query = RegisterWindowMessage(DropQueryName());
    if (message->message() != query)
        return false;
    // The sender's lParam points to one char that receives the answer; a null pointer is allowed
    // and the query is still accepted.
    if (auto* cell = static_cast<char*>(message->lParam()))
        *cell = DropQueryAccept;
    message->setResult(0);
    message->accept();
    return true;
}
