// The base texts of the default names of floors, rooms and zones.
#pragma once

#include <QString>

// Takes the default floor name (string 38043) and zone name (string 1020)
// from the resource library; start-up calls it once.
void InitDefaultAreaNames();
// The application's floor-name override when it is set, else the default floor name.
QString GetDefaultFloorName();
QString GetDefaultZoneName();
// The base name followed by the document's floor-name counter, which then advances.
QString NextDefaultFloorName();
