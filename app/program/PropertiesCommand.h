// The Properties command (Alt+Enter, the menus, and a double click of the
// select mode): it offers itself to the customizer plug-ins first (event 45),
// then, when the selected objects are all of one kind, opens that kind's
// property dialog; on OK the plan and the bars are refreshed, and the 3D
// window for kinds that have a 3D form.
#pragma once

void AddPropertiesCommand();
