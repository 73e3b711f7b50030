// Fetching one web resource into a file of a folder: the routine behind every
// download of parts (a link dropped on the plan, the thumbnail windows, the
// plug-ins). http and https are taken; https is verified against the
// system's certificates. At most one redirect is followed, never from https
// to http; a password is asked only over https and never kept. The body goes
// into a temporary file beside the target, which becomes the target only when
// the answer was a success and the body arrived whole; a failed or cancelled
// download leaves nothing behind.
#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <functional>

namespace UrlDownload {

// What the routine shows while it runs.
class Progress
{
public:
    virtual ~Progress() = default;
    virtual void Status(const QString& text) = 0;
    // 0 to 100; -1 while the length is unknown (a busy bar).
    virtual void Bar(int percent) = 0;
    virtual bool Cancelled() = 0;
};

// Asks for a user name and password for the address; false when the user declined.
using PasswordQuestion = std::function<bool(const QUrl& url, QString& user, QString& password)>;

struct Options
{
    // Trusted besides the system's certificates.
    QList<QSslCertificate> extraCertificates;
    PasswordQuestion askPassword;
    // A body beyond this size is given up.
    qint64 maxBytes = qint64(1) << 31;
    // A transfer that stalls this long is given up.
    int stallMs = 30000;
};

enum class Outcome { Done, Cancelled, Failed };

struct Result
{
    Outcome outcome = Outcome::Failed;
    // The file's name in the folder (set once the address gave a usable one).
    QString name;
};

// The file name an address gives: the last segment of its path, decoded; empty (refused) when
// that is empty, "." or "..", or holds a slash, a backslash or a control character.
QString DownloadName(const QUrl& url);
// Whether a name can stand as a file of a folder as it is: not empty, "." or "..", and without
// slashes, backslashes or control characters.
bool IsPlainFileName(const QString& name);

// Fetches the address into folder/name. Runs a local event loop until the transfer ends.
Result Fetch(const QString& address, const QString& folder, Progress& progress, const Options& options = {});

} // namespace UrlDownload
