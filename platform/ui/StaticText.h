#pragma once
// The text of a template's static text controls. Unless the static has SS_NOPREFIX, "&" marks its
// access key: the letter after it is underlined, "&&" shows one "&", and Alt+letter moves the focus
// to the static's buddy, the next control after it that takes the focus. This holds for the text
// of the template and for any text the program sets later.

#include <QString>

class QLabel;
class QWidget;

namespace platform::ui {

// Gives a static text control of a template its buddy (null when no control follows it) and shows
// its text with the access key.
void attachStaticBuddy(QLabel* label, QWidget* buddy);

// Sets the text of a label; a template's static text shows its access key as above, other labels
// the text as it stands.
void setStaticText(QLabel* label, const QString& text);

}  // namespace platform::ui
