#pragma once
// The older edition keeps its parts in the folder Parts where a package has
// Partition: everything unpacked into Partition moves over into Parts.

#include <QString>

namespace updater {

class UpdateReport;

// Moves each entry of base/Partition into base/Parts (folders merge, files
// replace), renaming where it can and copying across file systems; removes
// Partition when everything moved. A step that fails is reported, and then
// Partition keeps what did not move.
void MovePartitionToParts(const QString &base, UpdateReport &report);

} // namespace updater
