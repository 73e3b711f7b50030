/*
 * Picks a dialog's start folder from candidates tried in order, one of them a folder remembered in
 * memory for this run.
 */
#include "platform/paths/DialogFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform::paths {

namespace {

QString& LastFolder()
{
    static QString folder;
    return folder;
}

bool IsFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

QString DialogStartFolder(const QString& wanted)
{
    // Each candidate is tested at the time of the call, so a remembered folder deleted since is
    // passed over.
    for (const QString& folder :
         {wanted, LastFolder(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)})
        if (IsFolder(folder))
            return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    return QDir::homePath();
}

void RememberDialogChoice(const QString& chosen)
{
    if (chosen.isEmpty())
        return;
    const QFileInfo info(chosen);
    // A file not yet written is no folder, so /a/new.dxf gives /a.
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    if (IsFolder(folder))
        LastFolder() = QDir::cleanPath(folder);
}

void ResetDialogFolders()
{
    LastFolder().clear();
}

} // namespace platform::paths
