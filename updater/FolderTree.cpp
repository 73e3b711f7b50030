#include "updater/FolderTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>

namespace fs = std::filesystem;

namespace updater {

fs::path ToFsPath(const QString &path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

namespace {
bool clearTree(const fs::path &folder)
{
    std::error_code ec;
    // A folder the user may not write is the system's read-only folder: its attribute goes first.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::directory_iterator it(folder, ec);
    if (ec)
        return false;
    bool ok = true;
    for (const fs::directory_entry &entry : it) {
        const fs::file_status st = entry.symlink_status(ec);
        if (!ec && st.type() == fs::file_type::directory) {
            ok = clearTree(entry.path()) && ok;
            ok = fs::remove(entry.path(), ec) && ok;
        } else {
            ok = fs::remove(entry.path(), ec) && ok;
        }
    }
    return ok;
}
} // namespace

bool ClearFolderTree(const QString &folder)
{
    return clearTree(ToFsPath(folder));
}

void RemoveParentIfEmpty(const QString &path, const QString &base)
{
    const QString parent = QFileInfo(path).absolutePath();
    if (QDir::cleanPath(parent) == QDir::cleanPath(base))
        return;
    std::error_code ec;
    fs::remove(ToFsPath(parent), ec); // removes only an empty folder
}

bool DeleteEntry(const QString &path)
{
    const fs::path p = ToFsPath(path);
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(p, ec);
    if (ec)
        return false;
    if (st.type() == fs::file_type::directory) {
        const bool cleared = clearTree(p);
        return fs::remove(p, ec) && cleared;
    }
    // The system's read-only attribute: a file the user may not write. Removing it needs no
    // write permission here, so the mode is left as it is.
    return fs::remove(p, ec);
}

} // namespace updater
