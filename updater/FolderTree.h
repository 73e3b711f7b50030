#pragma once
// Deleting below the data folder without ever following a symbolic link: a
// link is removed itself, its target is never touched.

#include <QString>

#include <filesystem>

namespace updater {

// The file system's form of a path, in the local 8-bit encoding.
std::filesystem::path ToFsPath(const QString &path);

// Deletes everything inside `folder` (files, links, folders with their
// contents); the folder itself stays. False when something could not be deleted.
bool ClearFolderTree(const QString &folder);

// Removes the folder that holds `path` when it is empty, unless it is `base`.
void RemoveParentIfEmpty(const QString &path, const QString &base);

// Deletes what is at `path`: a folder with its contents, a file or a link. False
// when something could not be deleted.
bool DeleteEntry(const QString &path);

} // namespace updater
