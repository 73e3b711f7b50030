#include "updater/PartitionMove.h"

#include "platform/paths/FileSystemPath.h"
#include "updater/FolderTree.h"
#include "updater/UpdateReport.h"
#include "updater/UpdaterStrings.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <filesystem>

namespace fs = std::filesystem;

namespace updater {

namespace {

QString toQString(const fs::path &path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

bool isRealFolder(const fs::path &p)
{
    std::error_code ec;
    return fs::symlink_status(p, ec).type() == fs::file_type::directory;
}

// Copies a folder tree or a file where renaming cannot (another file system); links are not
// followed and not copied.
bool copyAcross(const fs::path &source, const fs::path &destination)
{
    std::error_code ec;
    const fs::file_type type = fs::symlink_status(source, ec).type();
    if (type == fs::file_type::regular)
        return fs::copy_file(source, destination, fs::copy_options::overwrite_existing, ec);
    if (type != fs::file_type::directory)
        return false;
    if (!isRealFolder(destination) && !fs::create_directory(destination, ec))
        return false;
    bool ok = true;
    for (const fs::directory_entry &entry : fs::directory_iterator(source, ec))
        ok = copyAcross(entry.path(), destination / entry.path().filename()) && ok;
    return ok && !ec;
}

// Moves source to destination: a folder onto an existing folder merges into it, anything else
// replaces what is there. Each step that fails is reported by its path below base.
bool moveEntry(const fs::path &source, const fs::path &destination, const QString &base, UpdateReport &report)
{
    std::error_code ec;
    if (isRealFolder(source) && isRealFolder(destination)) {
        bool ok = true;
        for (const fs::directory_entry &entry : fs::directory_iterator(source, ec))
            ok = moveEntry(entry.path(), destination / entry.path().filename(), base, report) && ok;
        if (ec)
            ok = false;
        if (ok)
            fs::remove(source, ec);
        return ok;
    }
    // A file never replaces a folder (rename refuses it too).
    fs::rename(source, destination, ec);
    if (ec == std::errc::cross_device_link) {
        ec.clear();
        if (copyAcross(source, destination) && DeleteEntry(toQString(source)))
            return true;
        ec = std::make_error_code(std::errc::io_error);
    }
    if (ec) {
        report.Add(IDS_CANNOT_MOVE, QDir(base).relativeFilePath(toQString(source)));
        return false;
    }
    return true;
}

} // namespace

void MovePartitionToParts(const QString &base, UpdateReport &report)
{
    const QString partition = platform::paths::toFileSystemPath(u"Partition", base);
    const QString parts = platform::paths::toFileSystemPath(u"Parts", base);
    if (!isRealFolder(ToFsPath(partition)))
        return;
    std::error_code ec;
    if (!isRealFolder(ToFsPath(parts)) && !fs::create_directory(ToFsPath(parts), ec)) {
        report.Add(IDS_CANNOT_MOVE, QStringLiteral("Partition"));
        return;
    }
    if (moveEntry(ToFsPath(partition), ToFsPath(parts), base, report))
        fs::remove(ToFsPath(partition), ec);
}

} // namespace updater
