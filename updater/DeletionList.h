#pragma once
// Applying the deletion list CBDELETE.LST to the data folder.

#include <QString>

namespace updater {

class UpdateReport;

enum class Edition { Pro2 = 1, Pro3 = 2 };

// Deletes every entry the list names below `base` (the first line is the
// header); entries that would leave base are refused, failures are reported.
// Edition 1 keeps in Parts what the list names under Partition. False when the
// list cannot be read.
bool ApplyDeletionList(const QString &listPath, const QString &base, Edition edition, UpdateReport &report);

} // namespace updater
