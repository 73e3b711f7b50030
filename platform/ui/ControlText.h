#pragma once
// The window text of any built control, whatever widget stands for it, and the check state of
// buttons (radio groups included).

#include <QString>

class QWidget;

namespace platform::ui {

QString controlText(const QWidget* control);
void setControlText(QWidget* control, const QString& text);

// 0 clear, 1 checked, 2 indeterminate.
int buttonCheck(const QWidget* control);
// Sets a check box or radio button; clearing the checked radio of an exclusive group is allowed
// (templates start with no radio checked).
void setButtonCheck(QWidget* control, int check);

// Limits the characters the user can type into an edit or an editable combo box.
void setTextLimit(QWidget* control, int maxChars);
// Selects the whole text of an edit (after a refused value).
void selectAllText(QWidget* control);

}  // namespace platform::ui
