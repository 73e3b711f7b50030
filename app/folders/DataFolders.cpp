/*
 * Builds the catalogue folder paths from the common folder and the layer definitions, and moves,
 * copies and finds files in folders. A move is a complete copy followed by the removal of the
 * source, so a failure in either step leaves the source where it was.
 */
#include "app/folders/DataFolders.h"

#include "app/folders/CLayerData.h"

#include "platform/paths/FileSystemPath.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

// The tables name the folders without regard to case: the spelling found on disk is taken.
QString Join(const QString& folder, const QString& name)
{
    // An empty name adds nothing to the path; this is how a layer without a folder name ends up in
    // the common folder.
    if (name.isEmpty())
        return folder;
    return folder.isEmpty() ? name : platform::paths::toFileSystemPath(name, folder);
}

QStringList NameFilter(const QString& pattern)
{
    // "*.*" means every file in DOS usage, but Qt would match only names that contain a dot, so it
    // becomes "*".
    return {pattern.isEmpty() || pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern};
}

} // namespace

DataFolders DataFolders::Build(const QString& commonFolder, const LayerDefinitions& layers)
{
    DataFolders folders;
    folders.common = commonFolder;
    const QString expiredRoot = Join(commonFolder, QStringLiteral("expired"));
    // Layer numbers serve directly as indexes, so slot 0 stays empty, as do the expired slots
    // outside layers 4 to 11.
    for (int n = 1; n <= kLayerCount; ++n) {
        folders.layer[n] = Join(commonFolder, layers.GetLayerFolderName(n));
        if (n >= kFirstExpiredLayer && n <= kLastExpiredLayer)
            folders.expired[n] = Join(expiredRoot, layers.GetLayerFolderName(n));
    }
    folders.manuals = Join(commonFolder, QStringLiteral("man"));
    folders.expiredManuals = Join(expiredRoot, QStringLiteral("man"));
    folders.texture = Join(commonFolder, QStringLiteral("texture"));
    folders.island = Join(commonFolder, QStringLiteral("Layout"));
    folders.color = Join(commonFolder, QStringLiteral("color"));
    folders.sample = Join(commonFolder, QStringLiteral("sample"));
    folders.standardSymbols = Join(commonFolder, QStringLiteral("stdsym"));
    return folders;
}

int MoveFilesToFolder(const QString& source, const QString& destination, const QString& pattern,
                      QString& firstPath, QStringList* notMoved)
{
    firstPath.clear();
    int moved = 0;
    const QDir from(source), to(destination);
    // The names are listed before the loop starts, so removing files does not disturb the walk.
    for (const QString& name : from.entryList(NameFilter(pattern), QDir::Files | QDir::Hidden)) {
        const QString target = to.filePath(name);
        const QString origin = from.filePath(name);
        // The source is removed only after its copy is complete. If just the removal fails, the
        // copy stays at the target and the file still counts as not moved.
        if (!CopyReplacing(origin, target) || !QFile::remove(origin)) {
            if (notMoved)
                *notMoved << origin;
            continue;
        }
        if (moved++ == 0)
            firstPath = target;
    }
    return moved;
}

bool CopyReplacing(const QString& origin, const QString& target)
{
    QFile in(origin);
    QSaveFile out(target);
    // The copy is written beside the target and renamed over it only when complete.
    out.setDirectWriteFallback(false);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return false;
    char buffer[64 * 1024];
    // A read of 0 bytes is the end of the file and a negative count an error; an error or a short
    // write drops the temporary copy and keeps the old target.
    for (qint64 n; (n = in.read(buffer, sizeof buffer)) != 0;)
        if (n < 0 || out.write(buffer, n) != n) {
            out.cancelWriting();
            return false;
        }
    // A copy of a read-only file stays writable for its owner.
    out.setPermissions(in.permissions() | QFileDevice::WriteOwner);
    return out.commit();
}

QString FindFirstFileInFolder(const QString& folder, const QString& pattern)
{
    const QDir dir(folder);
    const QStringList found = dir.entryList(NameFilter(pattern), QDir::Files | QDir::Hidden, QDir::Name);
    return found.isEmpty() ? QString() : dir.filePath(found.first());
}
