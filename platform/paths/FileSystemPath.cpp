/*
 * Maps stored paths to the file system and back through one table of drive folders, shared by the
 * whole process and guarded by a mutex. Going in, a path is cut into parts, then rebuilt from the
 * root down with each part matched against the disk. Going out, only the text and the table are
 * used, so the disk is not consulted.
 */
#include "platform/paths/FileSystemPath.h"

#include "platform/paths/StoredPath.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QStringList>

#include <map>

namespace platform::paths {
namespace {

// Guards g_drives. It is not recursive, so code that holds it must not call driveFolder or the
// other functions that lock it.
QMutex g_mutex;
std::map<char16_t, QString> g_drives;

char16_t driveLetter(QChar drive)
{
    return drive.toUpper().unicode();
}

// Splits at both separators, resolving "." and ".." (never above the first part).
void appendParts(QStringList &parts, QStringView path)
{
    qsizetype start = 0;
    // Runs one step past the end so that the last part is closed like the others: "a\..\b" adds a,
    // drops it, then adds b.
    for (qsizetype i = 0; i <= path.size(); ++i) {
        if (i < path.size() && !isSeparator(path[i]))
            continue;
        const QStringView part = path.sliced(start, i - start);
        start = i + 1;
        if (part.isEmpty() || part == u".")
            continue;
        if (part == u"..") {
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts.append(part.toString());
    }
}

QString joinFileSystem(const QString &folder, const QString &name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

} // namespace

void setDriveFolder(QChar drive, const QString &folder)
{
    QMutexLocker lock(&g_mutex);
    // cleanPath leaves no trailing slash except on "/" itself; toStoredPath relies on this when it
    // compares and cuts prefixes.
    if (folder.isEmpty())
        g_drives.erase(driveLetter(drive));
    else
        g_drives[driveLetter(drive)] = QDir::cleanPath(QDir(folder).absolutePath());
}

QString driveFolder(QChar drive)
{
    QMutexLocker lock(&g_mutex);
    const auto it = g_drives.find(driveLetter(drive));
    return it == g_drives.end() ? QString() : it->second;
}

void clearDriveFolders()
{
    QMutexLocker lock(&g_mutex);
    g_drives.clear();
}

QString findEntryIgnoringCase(const QString &folder, QStringView name)
{
    if (name.isEmpty())
        return {};
    if (QFileInfo::exists(joinFileSystem(folder, name.toString())))
        return name.toString();
    const QStringList entries = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return {};
}

QString toFileSystemPath(QStringView stored, const QString &base)
{
    // Must come before the test for a single leading separator, which would take a share for a
    // rooted path.
    if (stored.size() >= 2 && isSeparator(stored[0]) && isSeparator(stored[1]))
        return {}; // a network share
    QString root;
    QStringView rest = stored;
    if (hasDrive(stored)) {
        root = driveFolder(stored[0]);
        if (root.isEmpty())
            return {};
        rest = stored.sliced(2);
    } else if (!rest.isEmpty() && isSeparator(rest.front())) {
        root = QStringLiteral("/");
    } else {
        root = QDir::cleanPath(QDir(base.isEmpty() ? QDir::currentPath() : base).absolutePath());
    }

    // The root's own parts take part in ".." for the relative forms, as they would
    // in the stored path's own folder.
    QStringList parts;
    // A drive form without a separator, such as "C:a", is not relative here: it starts at the
    // drive's folder, and ".." cannot climb out of that.
    const bool relative = !hasDrive(stored) && !isAbsolute(stored);
    if (relative)
        appendParts(parts, root);
    appendParts(parts, rest);
    // For a relative form the root's parts are already in the list, so building restarts at "/":
    // base /home/u with "..\Data" leaves home and Data, giving /home/Data.
    QString path = relative || root == u"/" ? QStringLiteral("/") : root;

    bool exists = true;
    for (const QString &part : parts) {
        QString actual = exists ? findEntryIgnoringCase(path, part) : QString();
        if (actual.isEmpty()) {
            exists = false;
            actual = part;
        }
        path = joinFileSystem(path, actual);
    }
    return path;
}

QString toStoredPath(const QString &fileSystemPath)
{
    const QString clean = QDir::cleanPath(fileSystemPath);
    if (QDir::isAbsolutePath(clean)) {
        QMutexLocker lock(&g_mutex);
        // The longest drive folder that holds the path names its drive.
        std::pair<char16_t, qsizetype> best{0, -1};
        for (const auto &[letter, folder] : g_drives) {
            // The added slash keeps /data2 from counting as inside /data.
            const bool inside = clean == folder || folder == u"/"
                                || clean.startsWith(folder + u'/');
            // With the strict comparison, two letters on the same folder resolve to the first in
            // the map's order: D before E.
            if (inside && folder.size() > best.second)
                best = {letter, folder.size()};
        }
        if (best.second >= 0) {
            // With C on /data, /data/x leaves "/x" and gives "C:\x". A folder of length 1 is "/",
            // whose slash is also the path's own first one, so nothing is cut.
            QString rest = clean.sliced(best.second == 1 ? 0 : best.second);
            rest.replace(u'/', u'\\');
            return QString(QChar(best.first)) + u':' + (rest.isEmpty() ? QStringLiteral("\\") : rest);
        }
    }
    QString stored = clean;
    stored.replace(u'/', u'\\');
    return stored;
}

} // namespace platform::paths
