// What every program of the suite does first, so that its interface is Japanese whatever the
// machine's locale (LANG=C included): Qt's own texts translated, Japanese number and date
// formats by default, and Qt's file dialogs with Japanese columns.
#pragma once

namespace platform::ui {

// Call once, right after the QApplication is made.
void StartJapaneseInterface();

} // namespace platform::ui
