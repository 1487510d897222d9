#pragma once

#include <QValidator>

// The rules of an edit whose text ends up in a comma-separated list: a comma would split it
// into wrong items, so it is refused whether typed or pasted; edits that convert letters to
// upper case do so as the user types (a to z only, as the readers compare them).
class ListFieldValidator : public QValidator {
    Q_OBJECT
public:
    ListFieldValidator(bool upperCase, QObject* parent);
    State validate(QString& input, int& pos) const override;

private:
    bool m_upper;
};
