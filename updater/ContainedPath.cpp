#include "updater/ContainedPath.h"

#include "platform/paths/FileSystemPath.h"

#include <QFile>
#include <QStringList>

#include <climits>
#include <sys/stat.h>

namespace updater {

namespace {
constexpr qsizetype kMaxName = NAME_MAX;
constexpr qsizetype kMaxPath = PATH_MAX - 1;

bool isLink(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}
} // namespace

std::optional<QString> ContainedPath(const QString &base, QStringView relative)
{
    if (relative.isEmpty() || relative.front() == u'/' || relative.front() == u'\\')
        return std::nullopt;
    if (relative.size() >= 2 && relative[1] == u':')
        return std::nullopt;
    QStringList parts;
    for (QStringView part : relative.split(QChar(u'\\'))) {
        for (QStringView piece : part.split(QChar(u'/'))) {
            if (piece.isEmpty() || piece == u".")
                continue;
            if (piece == u".." || piece.contains(QChar(0)) || QFile::encodeName(piece.toString()).size() > kMaxName)
                return std::nullopt;
            parts << piece.toString();
        }
    }
    if (parts.isEmpty())
        return std::nullopt;
    const QString path = platform::paths::toFileSystemPath(parts.join(QLatin1Char('\\')), base);
    if (path.isEmpty() || QFile::encodeName(path).size() > kMaxPath)
        return std::nullopt;
    return path;
}

bool PassesThroughLink(const QString &base, const QString &path)
{
    QString folder = base;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    if (!path.startsWith(folder))
        return true;
    const QStringList parts = path.mid(folder.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        folder += parts[i];
        if (isLink(folder))
            return true;
        folder += QLatin1Char('/');
    }
    return false;
}

} // namespace updater
