// The parts registration list and the revision-difference package. The list records, at one
// moment, every part and text file of the parts folder trees (doors and windows included) with
// its last-write time; the package carries what was added or changed since (CBADD.LZH, stored
// with paths below the common data folder) and the list of what was removed (CBDELETE.LST),
// both inside CBDSTRIB.LZH, which the receiving installation's content updater applies.
#pragma once

#include "exchange/partsdata/PartsDataHost.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

struct PartsRegistrationRecord
{
    enum Mark : std::uint32_t { Unmatched = 0, Unchanged = 1, Newer = 2, Older = 4 };

    QString path; // relative to the common data folder, "\" between folders
    std::uint32_t low = 0;  // the last-write time as a Windows file time, in two halves
    std::uint32_t high = 0;
    std::uint32_t mark = Unmatched;

    std::uint64_t FileTime() const { return (std::uint64_t(high) << 32) | low; }
};
using PartsRegistration = std::vector<PartsRegistrationRecord>;

// Milliseconds since 1970 as a Windows file time (100 ns units since 1601).
std::uint64_t WindowsFileTime(qint64 msecsSinceEpoch);

// Every file of the trees in path order (compared without regard to case). Every file that
// exists is recorded, whether it can be read or not.
PartsRegistration CollectPartsRegistration(const std::vector<PartsLayerTree>& trees, const QString& dataFolder);

// The list's text: the header ("CBPSS", "1000", the count, the time as local time in the C
// run-time's broken-down fields) and one line per record, LF line ends, every field quoted.
QString RegistrationListText(const PartsRegistration& records, const QDateTime& time);

// The records of a list's text, as the lines give them. A path that is not relative, holds
// ".." or leaves the folders of the trees, or a line that does not read, is left out with a note.
PartsRegistration ReadRegistrationList(const QString& text, const QStringList& treeFolders, QStringList& notes);

struct RegistrationComparison
{
    int unchanged = 0;
    int newer = 0;
    int older = 0;
};
// Marks both sorted arrays; times are compared to the second.
RegistrationComparison CompareRegistrations(PartsRegistration& recorded, PartsRegistration& current);

struct DiffPackageResult
{
    QString package; // the path of CBDSTRIB.LZH
    int added = 0;
    int deleted = 0;
    QString error;   // the first step that failed, empty when all went well
};
// Compares the recorded list with the files now present and writes CBDSTRIB.LZH into the
// package folder; the intermediate files are removed.
DiffPackageResult MakeRevisionDiffPackage(const PartsRegistration& recorded, const std::vector<PartsLayerTree>& trees,
                                          const QString& dataFolder, const QString& packageFolder, const QDateTime& now);

// The layer trees' folders relative to the data folder, which recorded paths must start with.
QStringList RegistrationTreeFolders(const std::vector<PartsLayerTree>& trees, const QString& dataFolder);
