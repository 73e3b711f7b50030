/*
 * Unpacks an archive in two readings. CheckContent lists the members, works out a target for each
 * and refuses the lot if one is unfit, with nothing written. ExtractContent reads the archive
 * again, following the plan by index, and an Extraction object writes each file under a temporary
 * name in its target's folder. Commit then renames them into place; if the object goes out of
 * scope without it, the destructor removes the temporary files and the folders it made.
 */
#include "updater/ContentExtraction.h"

#include "platform/lha/LhaReader.h"
#include "platform/text/CodePage.h"
#include "updater/ContainedPath.h"
#include "updater/UpdateReport.h"
#include "updater/UpdaterStrings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using platform::lha::Member;

namespace updater {

namespace {

struct PendingFile {
    QString written; // beside the target
    QString target;
    QString name;    // as the archive names it
};

// What one extraction made, undone when it cannot be completed.
class Extraction
{
public:
    Extraction(const QString &base, UpdateReport &report) : m_base(base), m_report(report) {}
    ~Extraction()
    {
        for (const PendingFile &f : m_pending)
            QFile::remove(f.written);
        // Parents were recorded before their children, so the reverse order takes inner folders
        // first; rmdir leaves a folder that still holds something.
        for (auto it = m_madeFolders.rbegin(); it != m_madeFolders.rend(); ++it)
            QDir().rmdir(*it);
    }

    // Makes the folder and its missing parents below base; false when one cannot be made or is
    // something other than a folder.
    bool MakeFolder(const QString &folder)
    {
        if (m_folders.contains(folder))
            return true;
        if (!QFileInfo(folder).isDir()) {
            const QString parent = QFileInfo(folder).absolutePath();
            // The recursion climbs until a folder exists: for base/a/b with only base present, a
            // is made and recorded, then b.
            if (parent != folder && parent.startsWith(m_base) && !MakeFolder(parent))
                return false;
            if (!QDir().mkdir(folder))
                return false;
            m_madeFolders.push_back(folder);
        }
        m_folders.insert(folder);
        return true;
    }

    bool WriteFile(platform::lha::Reader &reader, const Member &member, const QString &target, const QString &name)
    {
        const QString folder = QFileInfo(target).absolutePath();
        if (!MakeFolder(folder)) {
            m_report.Add(IDS_CANNOT_WRITE, name);
            return false;
        }
        // A name of this run's own beside the target; O_EXCL never reuses what is there.
        const QString written = folder + QStringLiteral("/.cbupd-%1-%2").arg(m_run).arg(m_pending.size());
        const int fd = ::open(QFile::encodeName(written).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            m_report.Add(IDS_CANNOT_WRITE, name);
            return false;
        }
        // Recorded before the first byte is written, so that the destructor also removes a
        // half-written file. The list's growing size gives the next file its own number.
        m_pending.push_back({written, target, name});
        bool writeFailed = false;
        const bool read = reader.readContent([&](QByteArrayView piece) {
            const char *p = piece.data();
            qsizetype left = piece.size();
            // write may take less than it was given, and a signal may interrupt it before it takes
            // anything; the loop goes on from where it stopped.
            while (left > 0) {
                const ssize_t n = ::write(fd, p, size_t(left));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0) {
                    writeFailed = true;
                    return false;
                }
                p += n;
                left -= n;
            }
            return true;
        });
        // The member's time is set after the last write, which would otherwise change it again;
        // the access time is left alone. A failure here does not fail the file.
        const timespec times[2] = {{0, UTIME_OMIT}, {time_t(member.timestamp), 0}};
        ::futimens(fd, times);
        // close can report a write error that came late, so its result counts as part of the
        // writing.
        const bool closed = ::close(fd) == 0;
        if (!read || !closed) {
            // A false from readContent can come from the callback or from the archive; writeFailed
            // tells them apart, so a full disk is not reported as a damaged archive.
            if (read || writeFailed)
                m_report.Add(IDS_CANNOT_WRITE, name);
            else
                m_report.Add(IDS_ARCHIVE_DAMAGED, DamageText(reader.failure()));
            return false;
        }
        return true;
    }

    // Moves every written file into place; false when one could not be.
    bool Commit()
    {
        bool ok = true;
        // The temporary file and its target share a folder, so rename replaces an existing target
        // in one step. A failure does not stop the loop, and files already moved stay.
        for (const PendingFile &f : m_pending)
            if (std::rename(QFile::encodeName(f.written).constData(), QFile::encodeName(f.target).constData()) != 0) {
                m_report.Add(IDS_CANNOT_WRITE, f.name);
                QFile::remove(f.written);
                ok = false;
            }
        m_report.CountWritten(int(m_pending.size()));
        // From here the destructor must find nothing to undo, as the folders now hold the new
        // files.
        m_pending.clear();
        m_madeFolders.clear();
        return ok;
    }

private:
    QString m_base;
    UpdateReport &m_report;
    qint64 m_run = QCoreApplication::applicationPid();
    std::vector<PendingFile> m_pending;
    std::vector<QString> m_madeFolders;
    QSet<QString> m_folders; // known to exist
};

QString nameOf(const Member &member)
{
    return platform::text::fromAnsi(member.path);
}

// Whether the target meets something of the other kind: the folders on its way (below base)
// must be folders on disk and no file of the archive; a file must not stand where a folder
// is, nor a folder where a file is.
bool collides(const QString &target, bool folder, const QString &base, const QSet<QString> &files)
{
    // A link counts as no folder: a file member may take its place, a folder member may not.
    if (EntryExists(target) && IsRealFolder(target) != folder)
        return true;
    // For base/a/b/c.txt this looks at base/a/b and base/a and stops before base.
    for (QString up = QFileInfo(target).path(); up.size() > base.size() && up.startsWith(base);
         up = QFileInfo(up).path()) {
        if (files.contains(up) || (EntryExists(up) && !IsRealFolder(up)))
            return true;
    }
    return false;
}

} // namespace

std::optional<ContentPlan> CheckContent(const QString &archivePath, const QString &base, UpdateReport &report)
{
    QString error;
    platform::lha::Failure failure;
    auto members = platform::lha::listMembers(archivePath, &error, &failure);
    if (!members) {
        report.Add(IDS_ARCHIVE_DAMAGED, DamageText(failure));
        return std::nullopt;
    }
    ContainedPaths paths(base);
    ContentPlan plan{archivePath, std::move(*members), {}};
    plan.targets.reserve(plan.members.size());
    bool refused = false;
    for (const Member &m : plan.members) {
        // A member that is neither file nor folder gets no target and is refused like one that
        // escapes.
        const std::optional<QString> target = m.kind == Member::Kind::File || m.kind == Member::Kind::Folder
                                                  ? paths.Resolve(nameOf(m))
                                                  : std::nullopt;
        if (!target || paths.PassesThroughLink(*target)) {
            report.Add(IDS_MEMBER_ESCAPES, nameOf(m));
            refused = true;
            // An empty entry keeps targets and members at the same index while the loop goes on to
            // report the other unfit members.
            plan.targets.emplace_back();
            continue;
        }
        plan.targets.push_back(*target);
    }
    if (refused)
        return std::nullopt;
    // The file targets are gathered first, so a clash is found whichever of the two members comes
    // first in the archive.
    QSet<QString> files;
    for (size_t i = 0; i < plan.members.size(); ++i)
        if (plan.members[i].kind == Member::Kind::File)
            files.insert(plan.targets[i]);
    for (size_t i = 0; i < plan.members.size(); ++i) {
        const bool folder = plan.members[i].kind == Member::Kind::Folder;
        if (collides(plan.targets[i], folder, base, files) || (folder && files.contains(plan.targets[i]))) {
            report.Add(IDS_MEMBER_COLLIDES, nameOf(plan.members[i]));
            refused = true;
        }
    }
    if (refused)
        return std::nullopt;
    return plan;
}

bool ExtractContent(const ContentPlan &plan, const QString &base, UpdateReport &report)
{
    Extraction extraction(base, report);
    platform::lha::Reader reader(plan.archivePath);
    for (size_t i = 0; i < plan.targets.size(); ++i) {
        const std::optional<Member> member = reader.next();
        // The archive changed between the two readings.
        if (!member || member->path != plan.members[i].path) {
            report.Add(IDS_ARCHIVE_DAMAGED, reader.error().isEmpty() ? plan.archivePath : DamageText(reader.failure()));
            return false;
        }
        const bool ok = member->kind == Member::Kind::Folder
                            ? extraction.MakeFolder(plan.targets[i])
                            : extraction.WriteFile(reader, *member, plan.targets[i], nameOf(*member));
        if (!ok) {
            // WriteFile has already reported its own failure; MakeFolder reports none.
            if (member->kind == Member::Kind::Folder)
                report.Add(IDS_CANNOT_WRITE, nameOf(*member));
            return false;
        }
    }
    return extraction.Commit();
}

} // namespace updater
