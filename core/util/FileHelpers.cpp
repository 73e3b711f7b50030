/*
 * Takes paths apart by position or through the platform's path splitter, and asks the system about
 * files and error numbers. The functions share no state.
 */
#include "core/util/FileHelpers.h"

#include "platform/classlib/Exceptions.h"
#include "platform/classlib/File.h"
#include "platform/paths/StoredPath.h"

#include <QFileInfo>

#include <cstring>

void GetFolderFromFileOffset(QStringView path, QString& folder, int fileOffset)
{
    if (path.isNull() || path.size() < 3 || fileOffset > path.size())
        return;
    if (fileOffset == 1 && platform::paths::isSeparator(path[0])) {
        folder = path.left(1).toString(); // a file in the root
        return;
    }
    if (fileOffset < 2)
        return;
    // For "C:\a.bmp" with offset 3 the character two before the name is the colon, so "C:\" keeps
    // its separator. For "C:\parts\a.bmp" with offset 9 it is s, which gives "C:\parts".
    const bool driveRoot = path[fileOffset - 2] == u':';
    folder = path.left(driveRoot ? fileOffset : fileOffset - 1).toString();
}

void SplitFilePath(QStringView path, QString& folder, QString& title, QString& extension, QString& fileName)
{
    const platform::paths::SplitPath parts = platform::paths::splitPath(path);
    folder = parts.drive + parts.dir;
    folder.chop(1);
    title = parts.name;
    extension = parts.ext.mid(1).toUpper();
    fileName = parts.name + parts.ext;
}

bool PathExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

int GetBmpFileSize(const QString& path)
{
    CFile file(path, CFile::modeRead);
    unsigned char header[14];
    if (file.Read(header, sizeof header) != qint64(sizeof header) || header[0] != 'B' || header[1] != 'M')
        return 0;
    // The field is little-endian: 36 0C 00 00 in hex is 54 + 3072 = 3126. The top byte is made
    // unsigned first, so that its shift cannot run into the sign bit.
    const std::uint32_t size = header[2] | header[3] << 8 | header[4] << 16 | std::uint32_t(header[5]) << 24;
    return int(size);
}

QString GetSystemErrorText(int code)
{
    // Returns null for an unknown number, which must not reach the conversion as text.
    const char* text = strerrordesc_np(code);
    return text ? QString::fromLocal8Bit(text) : QString();
}
