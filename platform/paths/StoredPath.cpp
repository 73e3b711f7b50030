/*
 * Takes stored paths apart and joins them as text alone, accepting both separators. The folder,
 * name and extension queries all rest on splitPath, whose four pieces joined in order give back
 * the input.
 */
#include "platform/paths/StoredPath.h"

namespace platform::paths {

bool isSeparator(QChar c)
{
    return c == u'\\' || c == u'/';
}

bool hasDrive(QStringView path)
{
    if (path.size() < 2 || path[1] != u':')
        return false;
    const char16_t d = path[0].unicode();
    return (d >= u'A' && d <= u'Z') || (d >= u'a' && d <= u'z');
}

bool isAbsolute(QStringView path)
{
    // A drive alone does not make a path absolute: "C:a" is not, "C:\a" is.
    const QStringView rest = hasDrive(path) ? path.sliced(2) : path;
    return !rest.isEmpty() && isSeparator(rest.front());
}

SplitPath splitPath(QStringView path)
{
    SplitPath parts;
    if (hasDrive(path)) {
        parts.drive = path.first(2).toString();
        path = path.sliced(2);
    }
    qsizetype lastSep = -1;
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (isSeparator(path[i]))
            lastSep = i;
    }
    // The folder piece keeps its last separator; with none found, lastSep is -1 and the piece is
    // empty.
    parts.dir = path.first(lastSep + 1).toString();
    const QStringView file = path.sliced(lastSep + 1);
    // Only the last dot counts: "a.tar.gz" gives "a.tar" and ".gz", while ".cfg" is all extension.
    const qsizetype dot = file.lastIndexOf(u'.');
    parts.name = (dot < 0 ? file : file.first(dot)).toString();
    parts.ext = (dot < 0 ? QStringView() : file.sliced(dot)).toString();
    return parts;
}

QString folderOf(QStringView path)
{
    const SplitPath parts = splitPath(path);
    QString dir = parts.dir;
    // Drops the separator splitPath kept, so "C:\b.txt" gives "C:", without a backslash.
    if (!dir.isEmpty())
        dir.chop(1);
    return parts.drive + dir;
}

QString fileNameOf(QStringView path)
{
    const SplitPath parts = splitPath(path);
    return parts.name + parts.ext;
}

QString baseNameOf(QStringView path)
{
    return splitPath(path).name;
}

QString extensionOf(QStringView path)
{
    const QString ext = splitPath(path).ext;
    return ext.isEmpty() ? ext : ext.sliced(1);
}

QString joinPath(QStringView folder, QStringView name)
{
    // Leading separators go, so a rooted name still lands under the folder.
    while (!name.isEmpty() && isSeparator(name.front()))
        name = name.sliced(1);
    if (folder.isEmpty())
        return name.toString();
    if (isSeparator(folder.back()))
        return folder.toString() + name.toString();
    return folder.toString() + u'\\' + name.toString();
}

} // namespace platform::paths
