/*
 * Keeps a control's number on the widget as a dynamic Qt property and finds the control again by
 * searching the widget tree for it. A widget without the property reads as 0, which is why
 * FindControl refuses to search for 0.
 */
#include "platform/control_id.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QVariant>
#include <QWidget>

namespace {
constexpr char propertyName[] = "zebaControlId";
}

QPushButton* MakeButton(QWidget* parent, int id, const QString& text) {
    auto* button = new QPushButton(text, parent);
    SetControlId(button, id);
    button->setAutoDefault(false);
    return button;
}

void SetControlId(QWidget* control, int id) {
    if (control)
        control->setProperty(propertyName, id);
}

int ControlId(const QWidget* control) {
    return control ? control->property(propertyName).toInt() : 0;
}

QWidget* FindControl(QWidget* parent, int id) {
    if (!parent || id == 0)
        return nullptr;
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget)
            continue;
        if (ControlId(widget) == id)
            return widget;
        if (QWidget* found = FindControl(widget, id))
            return found;
    }
    return nullptr;
}

bool PressButton(QWidget* parent, int id) {
    // The cast gives null both for a missing control and for one that is no button, so either case
    // returns false.
    auto* button = qobject_cast<QAbstractButton*>(FindControl(parent, id));
    if (!button || !button->isEnabled())
        return false;
    button->click();
    return true;
}
