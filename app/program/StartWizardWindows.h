// The start wizard as the program shows it: over the main frame, zooming the plan view to the
// plan, switching the frame's layer tab and opening files through the application.
#pragma once

#include <functional>

class CCorbelApp;
class CCorbelDoc;
class PlanWindows;

// The start wizard function for the main frame's windows; it builds its dialogs on first use.
std::function<int(CCorbelDoc&)> MakeStartWizard(CCorbelApp& app, PlanWindows& windows);
