// Downloaded archives of any bytes unpacked into an extraction folder of their own: nothing may
// land outside it, and it holds only plain files afterwards.
#include "app/services/DownloadedParts.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir root;
    const QString archive = root.filePath(QStringLiteral("download.lzh"));
    const QString extract = root.filePath(QStringLiteral("~extr"));
    QDir(extract).removeRecursively();
    QDir().mkpath(extract);
    QFile file(archive);
    if (!file.open(QIODevice::WriteOnly) || file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        return 0;
    file.close();
    // Small bounds keep each input quick; the checks are the same.
    DownloadedParts::Limits limits;
    limits.maxMemberBytes = 1 << 20;
    limits.maxTotalBytes = 4 << 20;
    limits.maxMembers = 200;
    DownloadedParts::Unpacked unpacked;
    DownloadedParts::UnpackArchive(archive, extract, unpacked, limits);
    // Only the archive and the extraction folder beside each other; only plain files inside it.
    if (QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size() != 2)
        std::abort();
    QDirIterator it(extract, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        if (!it.fileInfo().isFile() || it.fileInfo().isSymLink())
            std::abort();
    }
    return 0;
}
