/*
 * Tries a value as a web address, then as a mail address, and last as a file name. OpenLink starts
 * only what LinkTarget gives back, so a caller can ask LinkTarget beforehand and get the same
 * verdict.
 */
#include "document/contents/ContentsLinks.h"

#include "core/util/ShellLauncher.h"
#include "platform/paths/FileSystemPath.h"

#include <QFileInfo>

namespace ContentsLinks {

QUrl LinkTarget(const QString& value, const QString& baseFolder)
{
    const QString text = value.trimmed();
    if (text.isEmpty())
        return {};
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty())
        return url;
    // A mailto address has no host; its recipient is the path. A bare "mailto:" therefore fails
    // here and ends at the scheme check below with an empty address.
    if (url.isValid() && scheme == u"mailto" && !url.path().isEmpty())
        return url;
    // A drive letter reads as a one-letter scheme; anything else with a scheme is no file name.
    if (url.isValid() && scheme.size() > 1)
        return {};
    const QString path = platform::paths::toFileSystemPath(text, baseFolder);
    const QFileInfo file(path);
    if (path.isEmpty() || !file.exists() || !file.isFile() || file.isExecutable())
        return {};
    return QUrl::fromLocalFile(file.absoluteFilePath());
}

bool OpenLink(const QString& value, const QString& baseFolder)
{
    const QUrl target = LinkTarget(value, baseFolder);
    return !target.isEmpty() && ShellLauncher::OpenUrl(target);
}

} // namespace ContentsLinks
