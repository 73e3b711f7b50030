#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

// Stored paths mapped to the file system and back. The file system tells case
// apart and stored paths do not, so each part of a stored path is looked up
// without regard to case.
namespace platform::paths {

// A drive letter stands for a folder of the file system (none is mapped at start).
// An empty folder removes the mapping.
void setDriveFolder(QChar drive, const QString &folder);
QString driveFolder(QChar drive);
void clearDriveFolders();

// The file-system path of a stored path: a relative form is taken from base (a
// file-system folder; the current folder when empty), a rooted form from the root
// of the file system, a drive form from the drive's folder. "." and ".." are
// resolved by the text, never above the root. Every part that exists under
// another case takes the spelling found on disk; from the first part that does
// not exist on, the parts stay as written. Empty when the path names a drive that
// is not mapped or a network share ("\\server\share").
QString toFileSystemPath(QStringView stored, const QString &base = {});

// The stored form of a file-system path: under a drive's folder "C:\...", other
// absolute paths "\...", relative paths "a\b".
QString toStoredPath(const QString &fileSystemPath);

// The name of the entry of folder that matches name without regard to case (an
// exact match first); empty when there is none.
QString findEntryIgnoringCase(const QString &folder, QStringView name);

} // namespace platform::paths
