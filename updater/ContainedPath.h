#pragma once
// Paths that a package names relative to the data folder: taken only when
// they stay inside it.

#include <QString>
#include <QStringView>

#include <optional>

namespace updater {

// The file-system path of `relative` below `base` (parts separated by '/' or
// '\', each existing part in the spelling found on disk). Nothing when the path
// could leave base or name base itself: empty, rooted, with a drive, with a
// ".." part, or longer than a path or a name can be.
std::optional<QString> ContainedPath(const QString &base, QStringView relative);

// Whether a folder between base (excluded) and path (excluded) is a symbolic
// link, through which a write or a deletion would leave base.
bool PassesThroughLink(const QString &base, const QString &path);

} // namespace updater
