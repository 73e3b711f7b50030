/*
 * Records path and file time of the part files, compares an earlier record with the present
 * folders and packs the difference into an archive. CollectPartsRegistration takes the present
 * state, RegistrationListText writes it as text and ReadRegistrationList reads such a text back.
 * MakeRevisionDiffPackage collects anew, has CompareRegistrations mark both lists, and turns the
 * marks into added files and a deletion list. Paths are relative to the data folder and use
 * backslashes, and the lists must stay sorted by pathLess for the comparison to work.
 */
#include "exchange/partsdata/PartsRegistration.h"

#include "exchange/partsdata/PartAttrCsv.h"
#include "exchange/partsdata/PartsFolders.h"
#include "platform/lha/LhaWriter.h"
#include "platform/text/CodePage.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "platform/paths/ReplacingFile.h"

#include <algorithm>

namespace {

// Windows file times count units of 100 ns from the start of 1601, Qt's milliseconds from the
// start of 1970. The 134,774 days between them are this many milliseconds.
constexpr std::uint64_t kEpochOffsetMsecs = 11644473600000ull;
constexpr std::uint64_t kFileTimeUnitsPerSecond = 10000000ull;

// The first two are entry names inside the package; the third is the package's own file name on
// disk.
const QString kAddArchive = QStringLiteral("CBADD.LZH");
const QString kDeleteList = QStringLiteral("CBDELETE.LST");
const QString kPackage = QStringLiteral("CBDSTRIB.LZH");

// CompareRegistrations compares paths in this same way. A change to one without the other would
// make it step past matching records.
bool pathLess(const PartsRegistrationRecord& a, const PartsRegistrationRecord& b)
{
    return a.path.compare(b.path, Qt::CaseInsensitive) < 0;
}

// The six fields of a broken-down local time: years since 1900, month from 0, day, hour,
// minute, second.
QString brokenDownTime(const QDateTime& time)
{
    const QDateTime local = time.toLocalTime();
    const QDate date = local.date();
    const QTime clock = local.time();
    return QStringLiteral("\"%1\",\"%2\",\"%3\",\"%4\",\"%5\",\"%6\"")
        .arg(date.year() - 1900)
        .arg(date.month() - 1)
        .arg(date.day())
        .arg(clock.hour())
        .arg(clock.minute())
        .arg(clock.second());
}

std::uint32_t unixTime(std::uint64_t fileTime)
{
    const std::uint64_t seconds = fileTime / kFileTimeUnitsPerSecond;
    const std::uint64_t epoch = kEpochOffsetMsecs / 1000;
    // The test keeps the unsigned subtraction from wrapping: times up to 1970 give 0, and times
    // beyond 32 bits give the largest value. A file time of 116444736010000000 is 11644473601
    // seconds and gives 1.
    return seconds > epoch ? std::uint32_t(std::min<std::uint64_t>(seconds - epoch, 0xFFFFFFFFull)) : 0;
}

} // namespace

std::uint64_t WindowsFileTime(qint64 msecsSinceEpoch)
{
    const qint64 shifted = msecsSinceEpoch + qint64(kEpochOffsetMsecs);
    // One millisecond is 10,000 units of 100 ns. Times at or before the start of 1601 give 0
    // instead of wrapping to a huge unsigned value.
    return shifted > 0 ? std::uint64_t(shifted) * 10000ull : 0;
}

QStringList RegistrationTreeFolders(const std::vector<PartsLayerTree>& trees, const QString& dataFolder)
{
    QStringList folders;
    for (const PartsLayerTree& tree : trees) {
        const QString relative = QDir(dataFolder).relativeFilePath(tree.root);
        // Leaves out a tree that is the data folder itself or lies outside it. For a root on
        // another drive relativeFilePath answers an absolute path, hence the last test. With the
        // data folder C:/Data, the root C:/Data/Parts/Desk becomes Parts\Desk.
        if (!relative.isEmpty() && relative != u"." && !relative.startsWith(QStringLiteral("..")) && !QDir::isAbsolutePath(relative))
            folders.append(relative.split(u'/').join(u'\\'));
    }
    return folders;
}

PartsRegistration CollectPartsRegistration(const std::vector<PartsLayerTree>& trees, const QString& dataFolder)
{
    PartsRegistration records;
    const QStringList folders = RegistrationTreeFolders(trees, dataFolder);
    for (const PartsLayerTree& tree : trees) {
        const QString relative = QDir(dataFolder).relativeFilePath(tree.root).split(u'/').join(u'\\');
        // The path is formed as in RegistrationTreeFolders, so exactly the trees which that
        // function leaves out are skipped here.
        if (!folders.contains(relative))
            continue;
        for (const QString& folder : CollectFolderTree(tree.root)) {
            const QDir dir(folder);
            // The folder below the tree's root as it stands, however deep.
            const QString below = QDir(tree.root).relativeFilePath(folder);
            // With the tree at Parts, its subfolder A/B gives Parts\A\B, and the tree's root gives
            // Parts alone.
            const QString base = below == u"." ? relative : relative + u'\\' + below.split(u'/').join(u'\\');
            for (const QString& pattern : {QStringLiteral("*.txt"), QStringLiteral("*.m3d")})
                for (const QFileInfo& file : dir.entryInfoList({pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase)) {
                    const std::uint64_t time = WindowsFileTime(file.lastModified().toMSecsSinceEpoch());
                    // The 64-bit time is stored in halves: the cast keeps the lower 32 bits, the
                    // shift brings down the upper ones.
                    records.push_back({base + u'\\' + file.fileName(), std::uint32_t(time), std::uint32_t(time >> 32)});
                }
        }
    }
    std::stable_sort(records.begin(), records.end(), pathLess);
    return records;
}

QString RegistrationListText(const PartsRegistration& records, const QDateTime& time)
{
    // The record count must stay the third field, where ReadRegistrationList looks for it.
    QString text = QStringLiteral("\"CBPSS\",\"1000\",\"%1\",").arg(records.size()) + brokenDownTime(time) + u'\n';
    for (const PartsRegistrationRecord& record : records)
        text += PartAttrCsv::QuotedField(record.path) + QStringLiteral(",\"%1\",\"%2\"\n").arg(record.low).arg(record.high);
    return text;
}

PartsRegistration ReadRegistrationList(const QString& text, const QStringList& treeFolders, QStringList& notes)
{
    PartsRegistration records;
    qsizetype position = 0;
    QStringList fields;
    bool header = true;
    qint64 count = 0;
    int line = 0;
    while (PartAttrCsv::ReadCsvRecord(text, position, fields)) {
        ++line;
        // Records with fewer than three fields are passed over without a note, also ahead of the
        // header, so the header is the first record that has three.
        if (fields.size() < 3)
            continue;
        if (header) {
            header = false;
            // Text that is not a number reads as 0, which ends the reading with an empty list.
            count = fields[2].trimmed().toLongLong();
            if (count < 1)
                break;
            continue;
        }
        // Only accepted records count towards the header's number. With a count of 2, one rejected
        // row followed by two good ones still yields both good ones.
        if (qint64(records.size()) >= count)
            break;
        bool lowOk = false, highOk = false;
        const std::uint32_t low = fields[1].trimmed().toUInt(&lowOk);
        const std::uint32_t high = fields[2].trimmed().toUInt(&highOk);
        const QString& path = fields[0];
        const QStringList parts = path.split(u'\\');
        // The backslash after the folder matters: without it, Parts2\x.m3d would pass as lying in
        // Parts.
        bool inside = std::any_of(treeFolders.begin(), treeFolders.end(), [&](const QString& folder) {
            return path.startsWith(folder + u'\\', Qt::CaseInsensitive);
        });
        // The prefix alone would accept Parts\..\x.m3d, so each component is checked as well; an
        // empty one, from a doubled or trailing backslash, also rejects the row.
        for (const QString& part : parts)
            inside = inside && !part.isEmpty() && IsPlainPathComponent(part);
        if (!inside) {
            notes.append(QStringLiteral("%1行目: %2 はパーツフォルダの中を指さないため使いません").arg(line).arg(path));
            continue;
        }
        // toUInt also fails on negative numbers and on values above 4294967295.
        if (!lowOk || !highOk) {
            notes.append(QStringLiteral("%1行目: %2 の時刻を読めません").arg(line).arg(path));
            continue;
        }
        records.push_back({path, low, high});
    }
    std::stable_sort(records.begin(), records.end(), pathLess);
    return records;
}

// Walks both lists once, side by side, which requires both to be sorted by pathLess. A record
// without a partner keeps the mark it came with and is in none of the counts. With a and c
// recorded and b and c present, a and b are passed over and only the two c records are marked.
RegistrationComparison CompareRegistrations(PartsRegistration& recorded, PartsRegistration& current)
{
    RegistrationComparison counts;
    std::size_t i = 0, j = 0;
    while (i < recorded.size() && j < current.size()) {
        const int order = recorded[i].path.compare(current[j].path, Qt::CaseInsensitive);
        if (order < 0) {
            ++i;
            continue;
        }
        if (order > 0) {
            ++j;
            continue;
        }
        // Times are compared in whole seconds, with the fraction cut off: 5.2 and 5.9 seconds are
        // equal, 5.9 and 6.1 are not.
        const std::uint64_t was = recorded[i].FileTime() / kFileTimeUnitsPerSecond;
        const std::uint64_t is = current[j].FileTime() / kFileTimeUnitsPerSecond;
        const std::uint32_t mark = is == was  ? PartsRegistrationRecord::Unchanged
                                   : is > was ? PartsRegistrationRecord::Newer
                                              : PartsRegistrationRecord::Older;
        recorded[i++].mark = current[j++].mark = mark;
        ++(mark == PartsRegistrationRecord::Unchanged ? counts.unchanged
           : mark == PartsRegistrationRecord::Newer   ? counts.newer
                                                      : counts.older);
    }
    return counts;
}

namespace {

// The name as the archive and the deletion list keep it: the ANSI code page; empty when the code
// page cannot hold it.
QByteArray ansiName(const QString& path)
{
    // Characters the code page lacks do not survive the way there and back, so a difference shows
    // that the name cannot be held.
    const QByteArray bytes = platform::text::toAnsi(path);
    return platform::text::fromAnsi(bytes) == path ? bytes : QByteArray();
}

} // namespace

// Each error before the package is opened returns at once, so a name that cannot be written or a
// part file that cannot be read leaves no package with gaps. The lists are built in memory first,
// then the outer archive is written.
DiffPackageResult MakeRevisionDiffPackage(const PartsRegistration& recordedList, const std::vector<PartsLayerTree>& trees,
                                          const QString& dataFolder, const QString& packageFolder, const QDateTime& now)
{
    DiffPackageResult result;
    // A copy, because sorting and marking change the records and the caller's list is const.
    PartsRegistration recorded = recordedList;
    std::stable_sort(recorded.begin(), recorded.end(), pathLess);
    PartsRegistration current = CollectPartsRegistration(trees, dataFolder);
    CompareRegistrations(recorded, current);
    if (!QDir().mkpath(packageFolder)) {
        result.error = QStringLiteral("フォルダ %1 を作成できません").arg(QDir::toNativeSeparators(packageFolder));
        return result;
    }

    QString deletions;
    for (const PartsRegistrationRecord& record : recorded)
        if (record.mark == PartsRegistrationRecord::Unmatched) {
            if (ansiName(record.path).isEmpty()) {
                result.error = QStringLiteral("%1 はShift_JISで書けない名前のため、削除リストに書けません").arg(record.path);
                return result;
            }
            deletions += PartAttrCsv::QuotedField(record.path) + u'\n';
            ++result.deleted;
        }
    // Built after the loop because its first line carries the number of deletions.
    const QByteArray list = platform::text::toAnsi(QStringLiteral("\"CBDISTRIB\",\"1000\",\"%1\",").arg(result.deleted)
                                                   + brokenDownTime(now) + u'\n' + deletions);

    QBuffer additions;
    additions.open(QIODevice::WriteOnly);
    platform::lha::Writer addWriter(additions);
    for (const PartsRegistrationRecord& record : current) {
        // Everything else goes in: new files, newer ones and also older ones, since a file put
        // back to an earlier state differs from the record too.
        if (record.mark == PartsRegistrationRecord::Unchanged)
            continue;
        const QByteArray name = ansiName(record.path);
        if (name.isEmpty()) {
            result.error = QStringLiteral("%1 はShift_JISで書けない名前のため、差分に入れられません").arg(record.path);
            return result;
        }
        // The records hold backslashes, while Qt's file functions expect forward slashes on every
        // platform.
        QFile file(QDir(dataFolder).filePath(QString(record.path).replace(u'\\', u'/')));
        if (!file.open(QIODevice::ReadOnly)) {
            result.error = QStringLiteral("%1 を読めません: %2").arg(record.path, file.errorString());
            return result;
        }
        const QByteArray content = file.readAll();
        if (!addWriter.add(QByteArray(name).replace('\\', '/'), content, unixTime(record.FileTime()))) {
            result.error = addWriter.error();
            return result;
        }
        ++result.added;
    }
    addWriter.finish();

    // The package alone is written to disk, through a file that replaces an older one only when
    // it is complete: the intermediate archive and list stay in memory.
    result.package = QDir(packageFolder).filePath(kPackage);
    platform::paths::ReplacingFile package(result.package);
    QString failure;
    if (!package.Open()) {
        failure = package.ErrorString();
    } else {
        platform::lha::Writer writer(package.File());
        const std::uint32_t time = unixTime(WindowsFileTime(now.toMSecsSinceEpoch()));
        // The package holds two entries with the same time stamp: the archive of added files and
        // the deletion list. The first failing step skips those after it, so Commit is reached
        // only when both entries and the archive's end were written.
        if (!writer.add(kAddArchive.toLatin1(), additions.data(), time) || !writer.add(kDeleteList.toLatin1(), list, time)
            || !writer.finish())
            failure = writer.error();
        else if (!package.Commit())
            failure = package.ErrorString();
    }
    // The package path is already set by now, so a caller must look at the error, not at the path,
    // to learn whether the package was made.
    if (!failure.isEmpty())
        result.error = QStringLiteral("%1 を作成できません: %2").arg(QDir::toNativeSeparators(result.package), failure);
    return result;
}
