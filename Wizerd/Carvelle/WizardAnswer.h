#pragma once
// Tells the main program that started the wizard what happened, over its local
// socket; nothing reaches any other program.

namespace carvelle {

// True when the main program took the record; false when the wizard runs
// without one (started by hand) or the socket cannot be reached.
bool SendWizardAnswer(int wParam, int lParam);

} // namespace carvelle
