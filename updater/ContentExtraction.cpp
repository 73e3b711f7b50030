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
        m_pending.push_back({written, target, name});
        bool writeFailed = false;
        const bool read = reader.readContent([&](QByteArrayView piece) {
            const char *p = piece.data();
            qsizetype left = piece.size();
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
        const timespec times[2] = {{0, UTIME_OMIT}, {time_t(member.timestamp), 0}};
        ::futimens(fd, times);
        const bool closed = ::close(fd) == 0;
        if (!read || !closed) {
            m_report.Add(read || writeFailed ? IDS_CANNOT_WRITE : IDS_ARCHIVE_DAMAGED,
                         read || writeFailed ? name : reader.error());
            return false;
        }
        return true;
    }

    // Moves every written file into place; false when one could not be.
    bool Commit()
    {
        bool ok = true;
        for (const PendingFile &f : m_pending)
            if (std::rename(QFile::encodeName(f.written).constData(), QFile::encodeName(f.target).constData()) != 0) {
                m_report.Add(IDS_CANNOT_WRITE, f.name);
                QFile::remove(f.written);
                ok = false;
            }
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

// Every member's target path, or nothing when some member would leave base (each is reported).
std::optional<std::vector<QString>> checkMembers(const std::vector<Member> &members, ContainedPaths &paths,
                                                 UpdateReport &report)
{
    std::vector<QString> targets;
    targets.reserve(members.size());
    bool refused = false;
    for (const Member &m : members) {
        const std::optional<QString> target = m.kind == Member::Kind::File || m.kind == Member::Kind::Folder
                                                  ? paths.Resolve(nameOf(m))
                                                  : std::nullopt;
        if (!target || paths.PassesThroughLink(*target)) {
            report.Add(IDS_MEMBER_ESCAPES, nameOf(m));
            refused = true;
            continue;
        }
        targets.push_back(*target);
    }
    if (refused)
        return std::nullopt;
    return targets;
}

} // namespace

bool ExtractContent(const QString &archivePath, const QString &base, UpdateReport &report)
{
    QString error;
    const auto members = platform::lha::listMembers(archivePath, &error);
    if (!members) {
        report.Add(IDS_ARCHIVE_DAMAGED, error);
        return false;
    }
    ContainedPaths paths(base);
    const auto targets = checkMembers(*members, paths, report);
    if (!targets)
        return false;

    Extraction extraction(base, report);
    platform::lha::Reader reader(archivePath);
    for (size_t i = 0; i < targets->size(); ++i) {
        const std::optional<Member> member = reader.next();
        // The archive changed between the two readings.
        if (!member || member->path != (*members)[i].path) {
            report.Add(IDS_ARCHIVE_DAMAGED, reader.error().isEmpty() ? archivePath : reader.error());
            return false;
        }
        const bool ok = member->kind == Member::Kind::Folder
                            ? extraction.MakeFolder((*targets)[i])
                            : extraction.WriteFile(reader, *member, (*targets)[i], nameOf(*member));
        if (!ok) {
            if (member->kind == Member::Kind::Folder)
                report.Add(IDS_CANNOT_WRITE, nameOf(*member));
            return false;
        }
    }
    return extraction.Commit();
}

} // namespace updater
