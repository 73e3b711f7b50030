#pragma once
// The rules for the name of a floor plan handed to Flyleaf; the name becomes a
// folder below Flyleaf's data folder.

#include <QString>

namespace quayside {

// The folder the plan of that name goes into: <Flyleaf path>/間取り図/<name>.
QString FloorPlanFolder(const QString &name);

// Accepts the name, or tells the user why not (a message box) and refuses it:
// empty, over 16 characters, not below `limit` characters, holding a character
// that no file name may hold, "." or "..", or a folder that cannot be made. An
// existing folder is accepted when the user agrees to overwrite it.
bool CheckFloorPlanName(const QString &name, int limit);

} // namespace quayside
