#include "app/services/DownloadedParts.h"

#include "app/services/DownloadUrlToFile.h"
#include "app/services/UrlDownload.h"
#include "platform/lha/LhaReader.h"
#include "platform/paths/ReplacingFile.h"
#include "platform/text/CodePage.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>

using platform::lha::Failure;
using platform::lha::Member;

namespace DownloadedParts {

namespace {

// Members smaller than this pass the ratio check whatever their packed size.
constexpr qint64 kRatioFloor = 64 * 1024;

constexpr unsigned kArchiveCutShort = 39653;
constexpr unsigned kMemberCutShort = 39654;
constexpr unsigned kUnknownMethod = 39655;
constexpr unsigned kBadCrc = 39656;
constexpr unsigned kCannotOpen = 39657;
constexpr unsigned kNotAnArchive = 39658;
constexpr unsigned kCannotWrite = 39659;

// What the archive reader found wrong, in the user's words.
QString failureText(const Failure& failure)
{
    using platform::ui::FormatString;
    switch (failure.kind) {
    case Failure::Kind::CutShort:
        return FormatString(kArchiveCutShort, QString::number(failure.offset));
    case Failure::Kind::MemberCut:
        return FormatString(kMemberCutShort, failure.subject);
    case Failure::Kind::UnknownMethod:
        return FormatString(kUnknownMethod, failure.subject, failure.method);
    case Failure::Kind::BadCrc:
        return FormatString(kBadCrc, failure.subject);
    case Failure::Kind::Unopened:
        return FormatString(kCannotOpen, failure.subject);
    case Failure::Kind::Unreadable:
        return FormatString(kNotAnArchive, failure.subject);
    case Failure::Kind::NotWritten:
        return FormatString(kCannotWrite, failure.subject);
    case Failure::Kind::None:
        break;
    }
    return {};
}

bool isPartFile(const QString& name)
{
    return name.endsWith(QLatin1String(".m3d"), Qt::CaseInsensitive);
}

bool isStoredMethod(const QByteArray& method)
{
    return method == "-lh0-" || method == "-lz4-";
}

// The plain name a member is written under: the last segment of its stored path, in the
// archive's code page; empty when that is no usable file name.
QString memberName(const Member& member)
{
    const QString path = platform::text::fromAnsi(member.path);
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    const QString name = path.mid(cut + 1);
    return UrlDownload::IsPlainFileName(name) ? name : QString();
}

// Why a member's declared size cannot be believed; empty when it can.
QString sizeProblem(const Member& member, qint64 total, const Limits& limits)
{
    const QString name = platform::text::fromAnsi(member.path);
    if (member.size < 0 || member.compressedSize < 0)
        return QStringLiteral("%1: 大きさが正しくありません").arg(name);
    if (isStoredMethod(member.method) ? member.size != member.compressedSize
                                      : member.size > kRatioFloor && member.size / limits.maxRatio > member.compressedSize)
        return QStringLiteral("%1: 展開後の大きさ (%2 バイト) が圧縮された大きさ (%3 バイト) に見合いません")
            .arg(name).arg(member.size).arg(member.compressedSize);
    if (member.size > limits.maxMemberBytes || total + member.size > limits.maxTotalBytes)
        return QStringLiteral("%1: 展開後の大きさ (%2 バイト) が大きすぎます").arg(name).arg(member.size);
    return {};
}

// Writes the current member's content to path in the staging folder; false, with the file
// removed, when the content fails its checks or cannot be written. (The staging folder makes the
// unpacking whole or nothing; the files are synced when they are put in place.)
bool writeMember(platform::lha::Reader& reader, const QString& path, QString& problem)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        problem = out.errorString();
        return false;
    }
    bool writeFailed = false;
    const bool read = reader.readContent([&](QByteArrayView piece) {
        writeFailed = out.write(piece.data(), piece.size()) != piece.size();
        return !writeFailed;
    });
    out.close();
    if (!read || writeFailed || out.error() != QFileDevice::NoError) {
        problem = read || writeFailed ? out.errorString() : failureText(reader.failure());
        out.remove();
        return false;
    }
    return true;
}

// Puts a finished file's content in place of the target, as every writer of a user's file does
// (the target's mode kept, a link written through, the old file there until the new one is
// complete); false when it could not be.
bool replaceFile(const QString& from, const QString& to)
{
    QFile source(from);
    platform::paths::ReplacingFile target(to);
    if (!source.open(QIODevice::ReadOnly) || !target.Open())
        return false;
    char buffer[64 * 1024];
    for (qint64 n; (n = source.read(buffer, sizeof buffer)) > 0;)
        if (target.File().write(buffer, n) != n)
            return false;
    return source.error() == QFileDevice::NoError && target.Commit();
}

} // namespace

bool IsArchiveName(const QString& name)
{
    return name.endsWith(QLatin1String(".lzh"), Qt::CaseInsensitive)
           || name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive);
}

bool UnpackArchive(const QString& archive, const QString& folder, Unpacked& unpacked, const Limits& limits)
{
    unpacked = {};
    // Members are written into a folder of their own first and moved into place only once the
    // archive was read to its end, so a refused archive leaves the folder as it was.
    // The staging folder lies in the system's temporary folder: an unpacking that is killed
    // leaves nothing in the user's.
    QTemporaryDir staging;
    if (!staging.isValid()) {
        unpacked.problems << platform::ui::FormatString(kCannotWrite, QDir::tempPath());
        return false;
    }
    const qint64 start = platform::lha::findArchiveStart(archive);
    if (start < 0) {
        unpacked.problems << QStringLiteral("LHA 書庫ではありません");
        return false;
    }
    platform::lha::Reader reader(archive, start);
    if (!reader.isOpen()) {
        unpacked.problems << failureText(reader.failure());
        return false;
    }
    QStringList names;
    qint64 total = 0;
    int members = 0;
    while (const std::optional<Member> member = reader.next()) {
        if (++members > limits.maxMembers) {
            unpacked.problems << QStringLiteral("書庫のファイルが多すぎます (%1 を超えています)").arg(limits.maxMembers);
            return false;
        }
        if (member->kind != Member::Kind::File)
            continue;
        if (const QString problem = sizeProblem(*member, total, limits); !problem.isEmpty()) {
            unpacked.problems << problem;
            return false;
        }
        total += member->size;
        const QString name = memberName(*member);
        if (name.isEmpty()) {
            unpacked.problems << QStringLiteral("%1: ファイル名が使えません").arg(platform::text::fromAnsi(member->path));
            continue;
        }
        QString problem;
        if (!writeMember(reader, QDir(staging.path()).filePath(name), problem)) {
            unpacked.problems << QStringLiteral("%1: %2").arg(name, problem);
            continue;
        }
        if (!names.contains(name))
            names << name;
    }
    if (!reader.error().isEmpty()) {
        unpacked.problems << failureText(reader.failure());
        return false;
    }
    if (std::none_of(names.begin(), names.end(), isPartFile)) {
        unpacked.problems << QStringLiteral("書庫にパーツファイルがありません");
        return false;
    }
    for (const QString& name : names) {
        if (!replaceFile(QDir(staging.path()).filePath(name), QDir(folder).filePath(name))) {
            unpacked.problems << QStringLiteral("%1: 展開先に書き込めません").arg(name);
            continue;
        }
        if (isPartFile(name))
            ++unpacked.partFiles;
    }
    return unpacked.partFiles > 0;
}

bool StoreDownload(const QString& downloaded, const QString& extractFolder, QString& message, const Limits& limits)
{
    message.clear();
    const QString name = QFileInfo(downloaded).fileName();
    bool stored = false;
    if (!QDir().mkpath(extractFolder)) {
        message = QStringLiteral("展開用フォルダを作れません: %1").arg(extractFolder);
    } else if (IsArchiveName(name)) {
        Unpacked unpacked;
        stored = UnpackArchive(downloaded, extractFolder, unpacked, limits);
        if (!stored)
            message = QStringLiteral("%1 を展開できません。\n%2").arg(name, unpacked.problems.join(u'\n'));
    } else if (!isPartFile(name)) {
        message = QStringLiteral("%1 はパーツファイルではありません").arg(name);
    } else if (!(stored = replaceFile(downloaded, QDir(extractFolder).filePath(name)))) {
        message = QStringLiteral("%1 を展開用フォルダに移せません").arg(name);
    }
    QFile::remove(downloaded);
    return stored;
}

bool DownloadIntoExtractFolder(QWidget* parent, const QString& url, const QString& tempFolder,
                               const QString& extractFolder)
{
    QString name;
    if (!QDir().mkpath(tempFolder) || DownloadUrlToFile(tempFolder, parent, url, name) != 1)
        return false;
    QString message;
    if (StoreDownload(QDir(tempFolder).filePath(name), extractFolder, message))
        return true;
    platform::ui::ShowMessageBox(parent, message, platform::ui::messageBoxCaption(),
                                 platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
    return false;
}

} // namespace DownloadedParts
