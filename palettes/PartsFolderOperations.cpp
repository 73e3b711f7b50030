/*
 * Creates, deletes, moves and renames the folders below a category folder and keeps the caption
 * file in each. IsInside guards the operations, so that a path outside the category, or the
 * category folder itself, is not deleted, moved or renamed. Create and Rename store the caption
 * through WriteCaption, which keeps the encoding of an existing file. Failures come back as false
 * without a message, so the caller has to report them.
 */
#include "palettes/PartsFolderOperations.h"

#include "platform/paths/ReplacingFile.h"
#include "platform/text/Encoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace PartsFolders {

namespace {

const QString kCaptionFile = QStringLiteral("TABNAME.TXT");

std::filesystem::path fsPath(const QString& path) { return std::filesystem::path(path.toStdString()); }

// The caption file of the folder under any case, or the new name.
QString captionFile(const QString& folder)
{
    const QDir dir(folder);
    // Comparing without case finds a "tabname.txt" on file systems that tell case apart, so no
    // second caption file appears beside it.
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden))
        if (entry.compare(kCaptionFile, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return dir.filePath(kCaptionFile);
}

} // namespace

bool IsInside(const QString& categoryFolder, const QString& path)
{
    const QString category = QFileInfo(categoryFolder).canonicalFilePath();
    const QFileInfo info(path);
    // The folder itself may be a link: its own place counts, not where it points.
    const QString place = QFileInfo(info.absolutePath()).canonicalFilePath() + QLatin1Char('/') + info.fileName();
    // An unresolved category gives an empty text, whose prefix "/" would match every absolute
    // path, hence the first test. The slash after the category keeps "/cat" from accepting
    // "/catalog/a", and also excludes the category folder itself.
    return !category.isEmpty() && info.isDir() && place.startsWith(category + QLatin1Char('/')) &&
           !info.fileName().isEmpty() && info.fileName() != QStringLiteral(".") && info.fileName() != QStringLiteral("..");
}

bool WriteCaption(const QString& folder, const QString& caption)
{
    const QString file = captionFile(folder);
    platform::text::TextEncoding encoding = platform::text::TextEncoding::Ansi;
    QFile existing(file);
    // The first bytes of the old file decide the encoding; a file that is missing or cannot be
    // opened gives ANSI, which is written without a byte order mark.
    if (existing.open(QIODevice::ReadOnly))
        encoding = platform::text::detectEncoding(existing.read(4096));
    existing.close();
    QByteArray bytes;
    if (encoding != platform::text::TextEncoding::Ansi)
        bytes = platform::text::byteOrderMark(encoding);
    bytes += platform::text::encodeText(caption, encoding);
    return platform::paths::WriteFileReplacing(file, bytes);
}

bool Create(const QString& categoryFolder, const QString& parent, const QString& name, const QString& caption)
{
    // The category folder is allowed as parent by its own comparison, because IsInside refuses it.
    if (name.isEmpty() || caption.isEmpty() || !(parent == categoryFolder || IsInside(categoryFolder, parent)))
        return false;
    QDir dir(parent);
    if (dir.exists(name) || !dir.mkdir(name))
        return false;
    const QString folder = dir.filePath(name);
    if (WriteCaption(folder, caption))
        return true;
    // Takes the new folder back when its caption could not be written; rmdir removes it only if it
    // is empty.
    dir.rmdir(name);
    return false;
}

bool Delete(const QString& categoryFolder, const QString& path)
{
    if (!IsInside(categoryFolder, path))
        return false;
    std::error_code error;
    // remove_all removes a link itself and does not descend through links below.
    std::filesystem::remove_all(fsPath(path), error);
    // QFileInfo::exists follows links and reports a link with a lost target as absent, so a link
    // left behind needs its own test.
    return !error && !QFileInfo::exists(path) && !QFileInfo(path).isSymLink();
}

bool Move(const QString& categoryFolder, const QString& destinationFolder, const QString& path)
{
    if (!IsInside(categoryFolder, path) || !QFileInfo(destinationFolder).isDir())
        return false;
    const QString target = QDir(destinationFolder).filePath(QFileInfo(path).fileName());
    // The slashes added below make whole folder names compare: "/c/ab" may move into "/c/abc", but
    // not into "/c/ab" or "/c/ab/x".
    const QString source = QFileInfo(path).canonicalFilePath();
    // Never into itself or below itself, never over an existing folder.
    if (QFileInfo::exists(target) || (QFileInfo(destinationFolder).canonicalFilePath() + QLatin1Char('/')).startsWith(source + QLatin1Char('/')))
        return false;
    std::error_code error;
    std::filesystem::rename(fsPath(path), fsPath(target), error);
    if (!error)
        return true;
    // Only a destination on another file system is worth copying to; any other error ends the move
    // with the source in place.
    if (error != std::errc::cross_device_link)
        return false;
    std::filesystem::copy(fsPath(path), fsPath(target),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks, error);
    if (error) {
        // Removes what was copied so far; the source has not been touched yet.
        std::error_code ignored;
        std::filesystem::remove_all(fsPath(target), ignored);
        return false;
    }
    std::filesystem::remove_all(fsPath(path), error);
    return !error;
}

bool Rename(const QString& categoryFolder, const QString& path, const QString& name, const QString& caption)
{
    // The caption is written first, while the folder still has its old path. A later failure to
    // rename therefore leaves the new caption under the old name.
    if (!IsInside(categoryFolder, path) || name.isEmpty() || !WriteCaption(path, caption))
        return false;
    if (QFileInfo(path).fileName() == name)
        return true;
    const QString target = QFileInfo(path).dir().filePath(name);
    std::error_code error;
    // An existing target is accepted when both paths resolve to the same folder, as can happen
    // when only the case of the name changes.
    if (QFileInfo::exists(target) && QFileInfo(target).canonicalFilePath() != QFileInfo(path).canonicalFilePath())
        return false;
    std::filesystem::rename(fsPath(path), fsPath(target), error);
    return !error;
}

} // namespace PartsFolders
