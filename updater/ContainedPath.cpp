/*
 * Turns a relative path from a package into a path below the base folder, or refuses it. Resolve
 * splits the text into parts, then walks down from the base and swaps each part for the spelling
 * found on disk. Resolving does not look at links, so a caller that is to write or delete must
 * also ask PassesThroughLink. Both keep what they learned from the disk for the object's lifetime,
 * so later changes may go unseen; a new object looks afresh.
 */
#include "updater/ContainedPath.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <climits>
#include <sys/stat.h>

namespace updater {

namespace {
constexpr qsizetype kMaxName = NAME_MAX;
// Both limits count bytes of the encoded name, not characters; PATH_MAX includes the closing null,
// hence the minus one.
constexpr qsizetype kMaxPath = PATH_MAX - 1;

bool isLink(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The parts of a relative path; nothing when it is rooted, has a drive or a ".." part, or a
// part longer than a name can be.
std::optional<QStringList> partsOf(QStringView relative)
{
    if (relative.isEmpty() || relative.front() == u'/' || relative.front() == u'\\')
        return std::nullopt;
    if (relative.size() >= 2 && relative[1] == u':')
        return std::nullopt;
    QStringList parts;
    // Either separator splits, and empty or single-dot parts drop out: a\.//b gives a and b.
    for (QStringView part : relative.split(QChar(u'\\'))) {
        for (QStringView piece : part.split(QChar(u'/'))) {
            if (piece.isEmpty() || piece == u".")
                continue;
            if (piece == u".." || piece.contains(QChar(0)) || QFile::encodeName(piece.toString()).size() > kMaxName)
                return std::nullopt;
            parts << piece.toString();
        }
    }
    // Input such as ./ has no part left and would name the base itself.
    if (parts.isEmpty())
        return std::nullopt;
    return parts;
}
} // namespace

bool EntryExists(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

bool IsRealFolder(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

ContainedPaths::ContainedPaths(const QString &base) : m_base(QDir::cleanPath(base)) {}

const ContainedPaths::Listing &ContainedPaths::ListingOf(const QString &folder)
{
    const auto found = m_listings.constFind(folder);
    if (found != m_listings.constEnd())
        return *found;
    Listing listing;
    const QDir dir(folder);
    listing.exists = dir.exists();
    if (listing.exists)
        for (const QString &name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        {
            listing.names.insert(name);
            // Of names that differ only in case, the one listed last is kept.
            listing.byFoldedName.insert(name.toCaseFolded(), name);
        }
    // The reference points into the hash and holds only until the next insertion, so Resolve
    // finishes with one listing before it asks for another folder.
    return *m_listings.insert(folder, listing);
}

std::optional<QString> ContainedPaths::Resolve(QStringView relative)
{
    const std::optional<QStringList> parts = partsOf(relative);
    if (!parts)
        return std::nullopt;
    QString path = m_base;
    bool onDisk = true; // from the first part that does not exist on, parts stay as written
    for (const QString &part : *parts) {
        QString name = part;
        if (onDisk) {
            const Listing &listing = ListingOf(path);
            // An exact match wins over another spelling of the same name.
            if (!listing.names.contains(part)) {
                const auto found = listing.byFoldedName.constFind(part.toCaseFolded());
                if (found == listing.byFoldedName.constEnd())
                    onDisk = false;
                else
                    name = *found;
            }
        }
        path += QLatin1Char('/') + name;
    }
    if (QFile::encodeName(path).size() > kMaxPath)
        return std::nullopt;
    return path;
}

bool ContainedPaths::PassesThroughLink(const QString &path)
{
    const QString prefix = m_base + QLatin1Char('/');
    if (!path.startsWith(prefix))
        return true;
    // For base /data and path /data/a/b.txt only /data/a is tested; the last part may itself be a
    // link.
    qsizetype at = prefix.size();
    for (;;) {
        const qsizetype slash = path.indexOf(QLatin1Char('/'), at);
        if (slash < 0)
            return false;
        const QString folder = path.left(slash);
        auto known = m_links.constFind(folder);
        if (known == m_links.constEnd())
            known = m_links.insert(folder, isLink(folder));
        if (*known)
            return true;
        at = slash + 1;
    }
}

std::optional<QString> ContainedPath(const QString &base, QStringView relative)
{
    return ContainedPaths(base).Resolve(relative);
}

bool PassesThroughLink(const QString &base, const QString &path)
{
    return ContainedPaths(base).PassesThroughLink(path);
}

} // namespace updater
