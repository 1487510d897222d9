#pragma once

class QPushButton;
class QString;
class QWidget;

// Dialog controls keep their old control numbers, so code and tests can address a control by
// its number. The number is kept on the widget itself.

void SetControlId(QWidget* control, int id);

// A push button with that control number that Enter does not press unless it is the
// dialog's default.
QPushButton* MakeButton(QWidget* parent, int id, const QString& text);

// The control number of a widget, or 0 when it has none.
int ControlId(const QWidget* control);

// The first descendant of `parent` (depth first, in child order) with that control number, or
// null.
QWidget* FindControl(QWidget* parent, int id);

// Clicks the push button (or check or radio button) with that control number, as the user
// would; false when there is no such button or it is disabled.
bool PressButton(QWidget* parent, int id);

// Conventional numbers of the push buttons that end a dialog.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
