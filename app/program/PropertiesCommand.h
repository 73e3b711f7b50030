// The Properties command (Alt+Enter, and a double click of the select mode):
// when the selected objects are all floors or all rooms, their property
// dialog; on OK the plan, the bars and the 3D window are refreshed.
#pragma once

void AddPropertiesCommand();
