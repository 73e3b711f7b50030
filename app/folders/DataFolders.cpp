#include "app/folders/DataFolders.h"

#include "app/folders/CLayerData.h"

#include <QDir>
#include <QFile>

namespace {

QString Join(const QString& folder, const QString& name)
{
    return name.isEmpty() ? folder : QDir(folder).filePath(name);
}

QStringList NameFilter(const QString& pattern)
{
    return {pattern.isEmpty() || pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern};
}

} // namespace

DataFolders DataFolders::Build(const QString& commonFolder, const LayerDefinitions& layers)
{
    DataFolders folders;
    folders.common = commonFolder;
    const QString expiredRoot = Join(commonFolder, QStringLiteral("expired"));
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
                      QString& firstPath)
{
    firstPath.clear();
    int moved = 0;
    const QDir from(source), to(destination);
    for (const QString& name : from.entryList(NameFilter(pattern), QDir::Files | QDir::Hidden)) {
        const QString target = to.filePath(name);
        const QString origin = from.filePath(name);
        QFile::setPermissions(origin, QFile::permissions(origin) | QFile::WriteOwner);
        if (QFile::exists(target) && !QFile::remove(target))
            continue;
        if (!QFile::copy(origin, target))
            continue;
        QFile::remove(origin);
        if (moved++ == 0)
            firstPath = target;
    }
    return moved;
}

QString FindFirstFileInFolder(const QString& folder, const QString& pattern)
{
    const QDir dir(folder);
    const QStringList found = dir.entryList(NameFilter(pattern), QDir::Files | QDir::Hidden, QDir::Name);
    return found.isEmpty() ? QString() : dir.filePath(found.first());
}
