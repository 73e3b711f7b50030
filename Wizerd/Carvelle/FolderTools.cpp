/*
 * Sorts Shift-JIS bytes into single, lead and trail, splits paths at either separator, finds the
 * program's folder and deletes folder trees. SjisCutLength asks GetSjisByteKind about the last
 * byte it would keep, and GetProgramFolder joins what SplitPath returned, less the file name. The
 * functions share no state.
 */
#include "Wizerd/Carvelle/FolderTools.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdint>

namespace carvelle {

int GetSjisByteKind(QByteArrayView text, qsizetype position)
{
    int kind = 0;
    // The scan starts at the first byte because a byte's kind depends on the one before it: 0x83
    // 0x5C gives 1 and then 2, so this 0x5C is no backslash.
    for (qsizetype i = 0; i <= position; ++i) {
        if (i >= text.size())
            return 0;
        const auto byte = std::uint8_t(text[i]);
        if (kind == 1)
            kind = byte >= 0x40 && byte <= 0xFC && byte != 0x7F ? 2 : 0;
        else
            kind = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC) ? 1 : 0;
    }
    return kind;
}

qsizetype SjisCutLength(QByteArrayView text, qsizetype limit)
{
    if (limit >= text.size())
        return text.size();
    if (limit <= 0)
        return 0;
    // A lead byte as the last byte kept would leave half a character.
    return GetSjisByteKind(text, limit - 1) == 1 ? limit - 1 : limit;
}

int SplitPath(const QString &text, QStringList &parts)
{
    parts.clear();
    QString part;
    for (const QChar c : text) {
        if (c == u'\\' || c == u'/') {
            parts.append(part);
            part.clear();
        } else {
            part.append(c);
        }
    }
    parts.append(part);
    return int(parts.size());
}

QString GetProgramFolder()
{
    QStringList parts;
    const int count = SplitPath(QCoreApplication::applicationFilePath(), parts);
    QString folder;
    // Leaving out the last part drops the file name: "/opt/app/run" becomes "/opt/app/".
    for (int i = 0; i + 1 < count; ++i)
        folder += parts.at(i) + u'/';
    return folder;
}

int DeleteFolderTree(const QString &folder)
{
    const QFileInfo info(folder);
    if (info.isSymLink() || !info.isDir())
        return 0;
    QDir dir(folder);
    if (!dir.isReadable())
        return 0;
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        // isDir() follows links, so a link to a folder needs the second test to be removed as a
        // link.
        if (entry.isDir() && !entry.isSymLink())
            DeleteFolderTree(entry.filePath());
        else
            QFile::remove(entry.filePath());
    }
    dir.rmdir(folder);
    return 1;
}

} // namespace carvelle
