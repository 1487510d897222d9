/*
 * Checks the text at each edit and, when asked, changes its letters in place.
 */
#include "ingredients/field_validator.h"

ListFieldValidator::ListFieldValidator(bool upperCase, QObject* parent)
    : QValidator(parent), m_upper(upperCase) {}

QValidator::State ListFieldValidator::validate(QString& input, int& /*pos*/) const {
    if (input.contains(QLatin1Char(',')))
        return Invalid;
    if (m_upper) {
        for (QChar& c : input) {
            if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                c = QChar(c.unicode() - 'a' + 'A');
        }
    }
    // Empty text passes as well, so an edit can be cleared.
    return Acceptable;
}
