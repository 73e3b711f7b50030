// Notes that the program shows at most once in a run, such as where downloaded or dropped parts
// were filed: one flag per string number, all set when the program starts.
#pragma once

#include <QString>

class QWidget;

namespace OncePerRunMessages {

// Shows the text (exclamation icon) unless the note of that string number was shown before in
// this run; answers whether it was shown now.
bool Show(unsigned stringId, const QString& text, QWidget* owner);
// Shows the string itself.
bool Show(unsigned stringId, QWidget* owner);
// Every note may be shown again (program start, tests).
void Reset();

} // namespace OncePerRunMessages
