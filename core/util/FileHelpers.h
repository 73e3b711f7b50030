// Paths taken apart and tested, the size field of a bitmap file, and the
// system's text for an error number.
#pragma once

#include <QString>
#include <QStringView>

// The folder of a path chosen in a file dialog, cut before the file name that
// starts at fileOffset. The separator before the name is dropped, except after
// a drive ("C:\") or at the root of the file system ("/"). folder is left as it
// was for a null path, one shorter than 3 characters, or an offset that does
// not fall inside it.
void GetFolderFromFileOffset(QStringView path, QString& folder, int fileOffset);

// "C:\parts\chair.m3d" (or "/parts/chair.m3d") gives the folder without its
// trailing separator, the title "chair", the extension "M3D" (upper case, no
// dot) and the file name "chair.m3d".
void SplitFilePath(QStringView path, QString& folder, QString& title, QString& extension, QString& fileName);

// A file or a folder of that path exists.
bool PathExists(const QString& path);

// The file-size field of a bitmap file's header, or 0 when the file is shorter
// than the header or does not begin with "BM". Throws CFileException when the
// file does not open.
int GetBmpFileSize(const QString& path);

// The system's description of an error number (errno); empty when it has none.
QString GetSystemErrorText(int code);
