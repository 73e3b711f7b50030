#pragma once
// Paths that a package names relative to the data folder: taken only when
// they stay inside it.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringView>

#include <optional>

namespace updater {

// Resolves the paths of one run below one base folder. Each folder is listed at
// most once (a package names thousands of files in a few hundred folders).
class ContainedPaths
{
public:
    explicit ContainedPaths(const QString &base);

    const QString &Base() const { return m_base; }

    // The file-system path of `relative` below the base (parts separated by '/'
    // or '\', each existing part in the spelling found on disk). Nothing when the
    // path could leave the base or name the base itself: empty, rooted, with a
    // drive, with a ".." part, or longer than a path or a name can be.
    std::optional<QString> Resolve(QStringView relative);

    // Whether a folder between the base (excluded) and path (excluded) is a
    // symbolic link, through which a write or a deletion would leave the base.
    bool PassesThroughLink(const QString &path);

private:
    struct Listing {
        bool exists = false;
        QSet<QString> names;
        QHash<QString, QString> byFoldedName; // case-folded name -> a name on disk
    };
    const Listing &ListingOf(const QString &folder);

    QString m_base;
    QHash<QString, Listing> m_listings;
    QHash<QString, bool> m_links;
};

// Whether anything stands at the path (a link is not followed).
bool EntryExists(const QString &path);
// Whether a folder stands there (not a link to one).
bool IsRealFolder(const QString &path);

// One path on its own.
std::optional<QString> ContainedPath(const QString &base, QStringView relative);
bool PassesThroughLink(const QString &base, const QString &path);

} // namespace updater
