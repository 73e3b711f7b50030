// Hostile profile files: reading, enumerating and rewriting never fail badly.
#include "platform/ini/ProfileFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using platform::ini::ProfileFile;
    // One directory serves the whole process; each input overwrites the same file in it.
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.ini"));
    {
        // The inner block closes the file, so the buffered bytes are on disk before ProfileFile
        // reads them.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    ProfileFile file(path);
    for (const QString &section : file.sectionNames()) {
        for (const QString &key : file.keyNames(section))
            (void)file.readString(section, key);
    }
    if (!file.writeString(u"Fuzz", u"Key", u"value") || !file.save())
        std::abort();
    // A new object and names in another case: the value has to come from the saved file.
    if (ProfileFile(path).readString(u"fuzz", u"key") != u"value")
        std::abort();
    return 0;
}
