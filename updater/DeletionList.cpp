#include "updater/DeletionList.h"

#include "platform/text/CodePage.h"
#include "updater/ContainedPath.h"
#include "updater/CsvField.h"
#include "updater/FolderTree.h"
#include "updater/UpdateReport.h"
#include "updater/UpdaterStrings.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace updater {

namespace {
const QByteArray kPartition = "Partition";

bool exists(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

void applyEntry(QByteArray field, ContainedPaths &paths, Edition edition, UpdateReport &report)
{
    if (edition == Edition::Pro2 && field.left(kPartition.size()).compare(kPartition, Qt::CaseInsensitive) == 0) {
        field = "Parts" + field.mid(kPartition.size());
        qInfo("%s", field.constData());
    }
    const QString relative = platform::text::fromAnsi(field);
    const QString &base = paths.Base();
    const std::optional<QString> path = paths.Resolve(relative);
    if (!path || paths.PassesThroughLink(*path)) {
        report.Add(IDS_ENTRY_ESCAPES, relative);
        return;
    }
    if (!exists(*path)) {
        RemoveParentIfEmpty(*path, base);
        return;
    }
    const bool folder = QFileInfo(*path).isDir() && !QFileInfo(*path).isSymLink();
    if (!DeleteEntry(*path))
        report.Add(IDS_CANNOT_DELETE, relative);
    else if (!folder)
        RemoveParentIfEmpty(*path, base);
}
} // namespace

bool ApplyDeletionList(const QString &listPath, const QString &base, Edition edition, UpdateReport &report)
{
    QFile list(listPath);
    if (!list.open(QIODevice::ReadOnly))
        return false;
    ContainedPaths paths(base);
    bool header = true;
    while (!list.atEnd()) {
        QByteArray line = list.readLine();
        if (header) {
            header = false;
            continue;
        }
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        const std::optional<QByteArray> field = GetFirstCsvField(line);
        if (field && !field->isEmpty())
            applyEntry(*field, paths, edition, report);
    }
    if (list.error() != QFileDevice::NoError)
        report.Add(IDS_LIST_UNREADABLE, listPath);
    return true;
}

} // namespace updater
