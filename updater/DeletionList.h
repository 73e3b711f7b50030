#pragma once
// Applying the deletion list CBDELETE.LST to the data folder.

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace updater {

class UpdateReport;

enum class Edition { Pro2 = 1, Pro3 = 2 };

// The list's entries (the first line is the header), in the code page, as they
// apply to the edition: edition 1 keeps in Parts what the list names under
// Partition.
struct DeletionList {
    std::vector<QByteArray> entries;
};

// Reads the list and checks every entry before anything is deleted: an entry
// that would leave `base` (or pass through a symbolic link) refuses the whole
// package, as does a list that cannot be read. Nothing, reported, then.
std::optional<DeletionList> ReadDeletionList(const QString &listPath, const QString &base, Edition edition,
                                             UpdateReport &report);

// Deletes every entry below `base`; failures are reported.
void ApplyDeletionList(const DeletionList &list, const QString &base, UpdateReport &report);

} // namespace updater
