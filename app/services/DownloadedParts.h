// Parts that came from the web, put into the extraction folder where the palettes take them: a
// part model file as it is, an LHA archive (".lzh", or ".exe", a self-extracting one that is
// never run) unpacked in-process. Members are written under a checked plain name taken from the
// member's file name, never its stored path; folders and links are skipped, a member whose
// content fails its checks is not kept, and a member that declares more bytes than its packed
// size can hold (or more than any part needs) is refused before anything is unpacked.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace DownloadedParts {

struct Limits
{
    // The most one member or the whole archive may unpack to.
    qint64 maxMemberBytes = qint64(512) << 20;
    qint64 maxTotalBytes = qint64(1) << 30;
    // The most members an archive may hold.
    int maxMembers = 10000;
    // The most a compressing method can make of one packed byte (LZSS with Huffman codes stays
    // far below it); stored members must declare exactly their packed size.
    qint64 maxRatio = 2000;
};

struct Unpacked
{
    int partFiles = 0;     // part model files written
    QStringList problems;  // one line per member not kept, or why the archive was refused
};

// Whether a downloaded file's name marks an LHA archive.
bool IsArchiveName(const QString& name);

// Unpacks the archive into the folder; false when the archive was refused or holds no part file
// (what was written by then stays only when the archive as a whole could be read).
bool UnpackArchive(const QString& archive, const QString& folder, Unpacked& unpacked, const Limits& limits = {});

// Puts a downloaded file into the extraction folder (unpacked or moved under its name, replacing
// a same-named file only by a complete one) and removes the download. False, with the message
// for the user, when no part file came of it.
bool StoreDownload(const QString& downloaded, const QString& extractFolder, QString& message,
                   const Limits& limits = {});

// Downloads the link into the temporary folder behind the progress dialog and stores it in the
// extraction folder; the user is told what went wrong. True when a part file arrived.
bool DownloadIntoExtractFolder(QWidget* parent, const QString& url, const QString& tempFolder,
                               const QString& extractFolder);

} // namespace DownloadedParts
