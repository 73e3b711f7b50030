#pragma once
// Unpacking the content archive CBADD.LZH into the data folder, each member
// at its stored path.

#include <QString>

namespace updater {

class UpdateReport;

// Checks every member first: a package with a member that would leave `base`
// (a rooted path, "..", a symbolic link, a device) is refused whole before
// anything is written. Each file is then written beside its target and only
// renamed into place once the whole archive has been read without fault, so a
// damaged archive changes nothing. False when the archive was refused, was
// damaged or a file could not be written.
bool ExtractContent(const QString &archivePath, const QString &base, UpdateReport &report);

} // namespace updater
