#pragma once

#include <QString>
#include <QStringView>

// Paths in the stored form of the data files and documents: parts separated by
// '\' (a '/' is read as one too), optionally opened by a drive letter ("C:") or by
// a separator (rooted without a drive).
namespace platform::paths {

// The pieces in the manner of _wsplitpath: "C:\data\parts\desk.m3d" gives drive
// "C:", dir "\data\parts\", name "desk" and ext ".m3d". The extension starts at
// the last dot of the last part; "a.b.c" gives name "a.b" and ext ".c".
struct SplitPath {
    QString drive;
    QString dir;
    QString name;
    QString ext;
};
SplitPath splitPath(QStringView path);

// Drive and folder without the trailing separator ("C:\data\parts"); a file in a
// drive's root gives "C:", one in the root without a drive an empty text.
QString folderOf(QStringView path);
// Name with its extension ("desk.m3d").
QString fileNameOf(QStringView path);
// Name without its extension ("desk").
QString baseNameOf(QStringView path);
// The extension without its dot, as written ("m3d"); empty when there is none.
QString extensionOf(QStringView path);

// folder + '\' + name, with exactly one separator between them; an empty folder gives the name.
QString joinPath(QStringView folder, QStringView name);

bool isSeparator(QChar c);
// "C:..." with a letter A-Z or a-z.
bool hasDrive(QStringView path);
// Opens with a separator or a drive followed by a separator.
bool isAbsolute(QStringView path);

} // namespace platform::paths
