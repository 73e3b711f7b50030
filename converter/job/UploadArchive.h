// The upload archive: every file of the staging folder deflated under the folder's own name
// ("300_iphonetemp/house.aer" ...), written by explicit names without changing the process's
// current folder.
#pragma once

#include <QString>

// False (and no archive at `archive`) when a file cannot be read or the archive not written.
bool PackFolder(const QString& folder, const QString& archive);
