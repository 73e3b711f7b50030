/*
 * Reads a list of paths and later deletes them below the base folder. ReadDeletionList takes the
 * first field of each line after the header, adapts it to the edition and checks where it leads; a
 * single bad entry discards the list. ApplyDeletionList takes the accepted entries, resolves them
 * afresh and tidies away parent folders left empty.
 */
#include "updater/DeletionList.h"

#include "platform/text/CodePage.h"
#include "updater/ContainedPath.h"
#include "updater/CsvField.h"
#include "updater/FolderTree.h"
#include "updater/UpdateReport.h"
#include "updater/UpdaterStrings.h"

#include <QFile>
#include <QFileInfo>


namespace updater {

namespace {
const QByteArray kPartition = "Partition";

QByteArray forEdition(QByteArray field, Edition edition)
{
    // Upper and lower case are not told apart: partition\x.dat becomes Parts\x.dat for Pro2.
    if (edition == Edition::Pro2 && field.left(kPartition.size()).compare(kPartition, Qt::CaseInsensitive) == 0) {
        field = "Parts" + field.mid(kPartition.size());
        qInfo("%s", field.constData());
    }
    return field;
}

// The entry's path below base, or nothing when it would leave base.
std::optional<QString> resolve(const QByteArray &field, ContainedPaths &paths)
{
    const std::optional<QString> path = paths.Resolve(platform::text::fromAnsi(field));
    if (!path || paths.PassesThroughLink(*path))
        return std::nullopt;
    return path;
}

void applyEntry(const QByteArray &field, ContainedPaths &paths, UpdateReport &report)
{
    const QString relative = platform::text::fromAnsi(field);
    const QString &base = paths.Base();
    // Checked before the first write; what the extraction made is looked at anew.
    const std::optional<QString> path = resolve(field, paths);
    if (!path) {
        report.Add(IDS_ENTRY_ESCAPES, relative);
        return;
    }
    // An entry already gone is no failure, so a list can be applied twice.
    if (!EntryExists(*path)) {
        RemoveParentIfEmpty(*path, base);
        return;
    }
    // Asked before the deletion, as afterwards the disk can no longer tell. A link to a folder
    // counts as a file.
    const bool folder = QFileInfo(*path).isDir() && !QFileInfo(*path).isSymLink();
    if (!DeleteEntry(*path)) {
        report.Add(IDS_CANNOT_DELETE, relative);
        return;
    }
    report.CountDeleted(1);
    if (!folder)
        RemoveParentIfEmpty(*path, base);
}
} // namespace

std::optional<DeletionList> ReadDeletionList(const QString &listPath, const QString &base, Edition edition,
                                             UpdateReport &report)
{
    QFile file(listPath);
    if (!file.open(QIODevice::ReadOnly)) {
        report.Add(IDS_LIST_UNREADABLE, listPath);
        return std::nullopt;
    }
    ContainedPaths paths(base);
    DeletionList list;
    bool header = true, refused = false;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        if (header) {
            header = false;
            continue;
        }
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        const std::optional<QByteArray> field = GetFirstCsvField(line);
        if (!field || field->isEmpty())
            continue;
        list.entries.push_back(forEdition(*field, edition));
        // Checked after the edition's renaming, so the path tested is the one that will be
        // deleted.
        if (!resolve(list.entries.back(), paths)) {
            report.Add(IDS_ENTRY_ESCAPES, platform::text::fromAnsi(list.entries.back()));
            refused = true;
        }
    }
    // A failed read gives an empty line, which the loop skips, so the error is looked for once
    // afterwards.
    if (file.error() != QFileDevice::NoError) {
        report.Add(IDS_LIST_UNREADABLE, listPath);
        refused = true;
    }
    if (refused)
        return std::nullopt;
    return list;
}

void ApplyDeletionList(const DeletionList &list, const QString &base, UpdateReport &report)
{
    // One object serves all entries; a name it listed may be gone by a later entry, which
    // EntryExists then finds.
    ContainedPaths paths(base);
    for (const QByteArray &entry : list.entries)
        applyEntry(entry, paths, report);
}

} // namespace updater
