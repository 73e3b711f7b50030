#pragma once
// Reads an LHA archive member by member through liblhasa: every header in turn,
// and on request the member's content, checked against its stored length and
// CRC. Names are handed over as stored (the archive's code page, '/' between
// folders); what to make of them is the caller's business.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::lha {

struct Member {
    enum class Kind {
        File,
        Folder,
        SymbolicLink,
        Other, // a device, pipe or socket, by the Unix mode stored with it
    };
    Kind kind = Kind::File;
    QByteArray path;       // the stored path; no trailing '/' for a folder
    QByteArray linkTarget; // for a symbolic link
    QByteArray method;     // "-lh5-", "-lh0-", "-lhd-"...
    qint64 size = 0;
    qint64 compressedSize = 0;
    quint32 timestamp = 0; // seconds since 1970
};

// What went wrong, by kind, so that a caller can say it in its own words.
struct Failure {
    enum class Kind {
        None,
        Unopened,      // the file cannot be opened (subject: the archive)
        Unreadable,    // not read as an archive (subject: the archive)
        CutShort,      // a header is damaged or the archive ends early (offset: the sound bytes before)
        MemberCut,     // a member's data are cut short or damaged (subject: the member)
        UnknownMethod, // a member's method is not known (subject: the member; method)
        BadCrc,        // a member's data do not match their CRC (subject: the member)
        NotWritten,    // the caller refused the member's data (subject: the member)
    };
    Kind kind = Kind::None;
    QString subject;
    qint64 offset = 0;
    QString method;
};

class Reader
{
public:
    // An archive whose first header starts `start` bytes into the file (see findArchiveStart).
    explicit Reader(const QString &archivePath, qint64 start = 0);
    // An archive held in memory.
    explicit Reader(const QByteArray &archive);
    ~Reader();
    Reader(const Reader &) = delete;
    Reader &operator=(const Reader &) = delete;

    // False, with error(), when the file cannot be opened.
    bool isOpen() const;
    // The next member's header. Nothing at the archive's end mark, and nothing
    // with error() set when a header is damaged or the archive is cut short.
    std::optional<Member> next();
    // Hands the content of the member that next() returned to `sink` in pieces.
    // False, with error(), when the method is unknown, the data are cut or
    // damaged (length or CRC wrong), or the sink returned false. Such an error
    // belongs to the member: the next call of next() goes on with the member
    // after it.
    bool readContent(const std::function<bool(QByteArrayView)> &sink);
    // What went wrong, in English for the log; empty when nothing did.
    const QString &error() const;
    // The same by kind, for the user's message.
    const Failure &failure() const;

private:
    void start(const QString &name);
    void fail(Failure::Kind kind, const QString &subject, const QString &text, qint64 offset = 0, const QString &method = {});

    struct Data;
    std::unique_ptr<Data> d;
};

// Where the first header of an archive file starts: 0 for a plain archive; past
// the program of a self-extracting one (a file that begins with "MZ"), whose
// program is never run; -1 when such a file shows no header within its first
// megabyte.
qint64 findArchiveStart(const QString &archivePath);

// Every member's header, in archive order; nothing, with `error` (and `failure`
// when given), when the archive cannot be read to its end mark.
std::optional<std::vector<Member>> listMembers(const QString &archivePath, QString *error, Failure *failure = nullptr);

} // namespace platform::lha
