/*
 * Downloads one web resource while the caller waits in a local event loop. Fetch checks the
 * address, derives the file name and hands both to a Transfer, whose reply signals drive the rest:
 * Receive streams a success's body into a temporary file, and Finished turns the final state into
 * one outcome. Cancelling and failing only set a flag and abort the reply, so each way out passes
 * through Finished, which stops the loop. A redirect swaps the reply and keeps the same loop
 * running.
 */
#include "app/services/UrlDownload.h"

#include "platform/paths/ReplacingFile.h"
#include "platform/ui/Strings.h"

#include <QAuthenticator>
#include <QDir>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace UrlDownload {

namespace {

constexpr unsigned kCannotUseSource = 38366;
constexpr unsigned kConnecting = 38343;
constexpr unsigned kWrongPassword = 38430;
constexpr unsigned kNoRedirectTarget = 38360;
constexpr unsigned kRedirecting = 38226;
constexpr unsigned kBadRedirectTarget = 38381;
constexpr unsigned kCannotUseRedirectTarget = 38375;
constexpr unsigned kHttpError = 36318;
constexpr unsigned kStarted = 38216;
constexpr unsigned kNotFound = 38200;
constexpr unsigned kDownloading = 38225;
constexpr unsigned kDownloadingCount = 36353;
constexpr unsigned kCancelled = 38218;
constexpr unsigned kCompleted = 38217;
constexpr int kPollMs = 50;
constexpr qint64 kReadBuffer = qint64(256) << 10;

bool isWebScheme(const QUrl& url)
{
    // QUrl keeps the scheme in lower case, so an address typed with capitals passes as well.
    return url.isValid() && !url.host().isEmpty() && (url.scheme() == u"http" || url.scheme() == u"https");
}

// "%d" in order, then "%%" as "%".
QString formatCounts(QString text, std::initializer_list<qint64> values)
{
    // "%d of %d (%d%%)" with 512, 2048 and 25 gives "512 of 2048 (25%)". Values beyond the last
    // "%d" are ignored.
    for (const qint64 value : values) {
        const qsizetype at = text.indexOf(u"%d");
        if (at < 0)
            break;
        text.replace(at, 2, QString::number(value));
    }
    return text.replace(QStringLiteral("%%"), QStringLiteral("%"));
}

// One download: the requests (the first and at most one redirected), the body's file and the
// state the answer decides.
class Transfer
{
public:
    // The progress and the options are held by reference and must outlive the transfer. The target
    // is only named here; the file is opened when a success's body arrives.
    Transfer(const QString& target, Progress& progress, const Options& options)
        : m_file(target), m_progress(progress), m_options(options)
    {
        // Redirects must come back as plain answers, otherwise the checks in Redirect would never
        // run.
        m_manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        // Credentials are asked for once, only over https, and live only in this request.
        QObject::connect(&m_manager, &QNetworkAccessManager::authenticationRequired,
                         [this](QNetworkReply* reply, QAuthenticator* authenticator) {
                             QString user, password;
                             // Returning without filling in the authenticator lets the request end
                             // with status 401, which Finished reports. The flag also covers the
                             // redirected request, so the user sees one question per download.
                             if (m_asked || reply->url().scheme() != u"https" || !m_options.askPassword)
                                 return;
                             m_asked = true;
                             if (m_options.askPassword(reply->url(), user, password)) {
                                 authenticator->setUser(user);
                                 authenticator->setPassword(password);
                             }
                         });
    }

    Outcome Run(const QUrl& url)
    {
        Send(url);
        // Cancelling has to be noticed even while no data arrives, so a timer asks for it besides
        // Receive.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [this] { CheckCancel(); });
        poll.start(kPollMs);
        m_loop.exec();
        return m_outcome;
    }

private:
    void Send(const QUrl& url)
    {
        QNetworkRequest request(url);
        request.setRawHeader("Accept", "text/*");
        request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Corbel"));
        request.setTransferTimeout(m_options.stallMs);
        if (url.scheme() == u"https") {
            QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
            if (!m_options.extraCertificates.isEmpty())
                tls.addCaCertificates(m_options.extraCertificates);
            tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
            request.setSslConfiguration(tls);
        }
        // After a redirect the old reply has already been released, so this reset does not delete
        // the object whose signal is still being handled.
        m_reply.reset(m_manager.get(request));
        QNetworkReply* reply = m_reply.get();
        // The body streams to the file: the network waits while this much is unread.
        reply->setReadBufferSize(kReadBuffer);
        QObject::connect(reply, &QNetworkReply::readyRead, [this] { Receive(); });
        QObject::connect(reply, &QNetworkReply::finished, [this] { Finished(); });
    }

    int StatusCode() const { return m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); }
    // Without any HTTP answer the attribute is missing and the status reads as 0, which is no
    // success.
    bool Success() const { return StatusCode() >= 200 && StatusCode() < 300; }

    void CheckCancel()
    {
        if (!m_cancelled && m_progress.Cancelled()) {
            // Set before the abort, because aborting makes the reply emit finished, and Finished
            // chooses its outcome by this flag.
            m_cancelled = true;
            if (m_reply)
                m_reply->abort();
        }
    }

    // Only a success's body is written; any other answer's body is read and dropped.
    void Receive()
    {
        CheckCancel();
        if (m_cancelled || m_failed)
            return;
        if (!Success()) {
            // The body still has to be read: the read buffer is limited, and an unread one would
            // hold the transfer up.
            m_reply->readAll();
            return;
        }
        if (!m_opened) {
            m_progress.Status(LoadString(kStarted));
            if (!OpenFile()) {
                Fail(m_file.ErrorString());
                return;
            }
            m_progress.Status(LoadString(kDownloading));
        }
        const QByteArray bytes = m_reply->readAll();
        m_received += bytes.size();
        // Tested before writing, so the temporary file never grows past the limit, whatever length
        // the server announced.
        if (m_received > m_options.maxBytes) {
            Fail(QStringLiteral("ダウンロードするファイルが大きすぎます"));
            return;
        }
        if (m_file.File().write(bytes) != bytes.size()) {
            Fail(m_file.File().errorString());
            return;
        }
        const qint64 length = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (length > 0) {
            // 300 of 1200 bytes give 25. The cap at 100 holds when more arrives than the header
            // announced. A missing header reads as length 0 and takes the busy-bar branch.
            const int percent = int(std::min<qint64>(100, m_received * 100 / length));
            m_progress.Bar(percent);
            m_progress.Status(formatCounts(LoadString(kDownloadingCount), {m_received, length, percent}));
        } else {
            m_progress.Bar(-1);
            m_progress.Status(QStringLiteral("%1 %2 bytes").arg(LoadString(kDownloading)).arg(m_received));
        }
    }

    void Fail(const QString& status)
    {
        // Does not end the loop itself: the abort leads to Finished, which sees the flag and keeps
        // the status text shown here.
        m_failed = true;
        m_progress.Status(status);
        m_reply->abort();
    }

    // The body's file: a temporary one beside the target, which only a complete body replaces (an
    // uncommitted one goes with the transfer).
    bool OpenFile()
    {
        m_opened = m_file.Open();
        return m_opened;
    }

    void End(Outcome outcome)
    {
        m_outcome = outcome;
        m_loop.quit();
    }

    void Finished()
    {
        // The two flags come first because an aborted reply may already carry a success status and
        // would otherwise be judged by it.
        if (m_cancelled) {
            m_progress.Status(LoadString(kCancelled));
            End(Outcome::Cancelled);
            return;
        }
        if (m_failed) {
            End(Outcome::Failed);
            return;
        }
        const int status = StatusCode();
        if (status == 0) {
            m_progress.Status(m_reply->errorString());
            End(Outcome::Failed);
        } else if (status == 301 || status == 302 || status == 303 || status == 307 || status == 308) {
            Redirect();
        } else if (status == 401) {
            m_progress.Status(LoadString(kWrongPassword));
            End(Outcome::Failed);
        } else if (!Success()) {
            m_progress.Status(status == 404 ? LoadString(kNotFound) : formatCounts(LoadString(kHttpError), {status}));
            End(Outcome::Failed);
        } else if (m_reply->error() != QNetworkReply::NoError) {
            // The body broke off (a shorter body than announced, a stall, a dropped connection).
            m_progress.Status(m_reply->errorString());
            End(Outcome::Failed);
        } else if (!m_opened && !OpenFile()) {
            m_progress.Status(m_file.ErrorString());
            End(Outcome::Failed);
        } else if (!m_file.Commit()) {
            m_progress.Status(m_file.ErrorString());
            End(Outcome::Failed);
        } else {
            m_progress.Status(LoadString(kCompleted));
            End(Outcome::Done);
        }
    }

    // One level: the target must be a web address, and an https answer never sends us to http.
    void Redirect()
    {
        const QByteArray location = m_reply->rawHeader("Location");
        // The flag is set by the first redirect, so a second one ends the download.
        if (m_redirected || location.isEmpty()) {
            m_progress.Status(LoadString(m_redirected ? kCannotUseRedirectTarget : kNoRedirectTarget));
            End(Outcome::Failed);
            return;
        }
        const QUrl from = m_reply->url();
        // A relative location such as "/b/x.lzh" is completed from the address that answered. The
        // checks below therefore see the full target.
        const QUrl target = from.resolved(QUrl::fromEncoded(location, QUrl::StrictMode));
        if (!target.isValid()) {
            m_progress.Status(LoadString(kBadRedirectTarget));
            End(Outcome::Failed);
            return;
        }
        if (!isWebScheme(target) || (from.scheme() == u"https" && target.scheme() != u"https")) {
            m_progress.Status(LoadString(kCannotUseRedirectTarget));
            End(Outcome::Failed);
            return;
        }
        m_redirected = true;
        m_progress.Status(LoadString(kRedirecting));
        // This runs inside the old reply's finished signal, so the reply may not be deleted at
        // once; it is given up here and destroyed later by the event loop.
        m_reply.release()->deleteLater();
        Send(target);
    }

    static QString LoadString(unsigned id) { return platform::ui::LoadString(id); }

    // Declared before the reply so that it is destroyed after it: the manager is the reply's
    // parent and would otherwise delete it first, leaving the unique_ptr to delete it again.
    QNetworkAccessManager m_manager;
    std::unique_ptr<QNetworkReply> m_reply;
    QEventLoop m_loop;
    platform::paths::ReplacingFile m_file;
    bool m_opened = false;
    Progress& m_progress;
    const Options& m_options;
    Outcome m_outcome = Outcome::Failed;
    qint64 m_received = 0;
    bool m_asked = false;
    bool m_redirected = false;
    bool m_cancelled = false;
    bool m_failed = false;
};

} // namespace

QString DownloadName(const QUrl& url)
{
    // The segment is taken before decoding: an encoded slash stays inside the name and refuses it.
    const QByteArray path = url.path(QUrl::FullyEncoded).toLatin1();
    // "/parts/a%20b.lzh" gives "a b.lzh". A path ending in a slash leaves an empty segment, which
    // is refused.
    const QString name = QUrl::fromPercentEncoding(path.mid(path.lastIndexOf('/') + 1));
    return IsPlainFileName(name) ? name : QString();
}

bool IsPlainFileName(const QString& name)
{
    const bool control = std::any_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
    return !(name.isEmpty() || name == u"." || name == u".." || name.contains(u'/') || name.contains(u'\\') || control);
}

Result Fetch(const QString& address, const QString& folder, Progress& progress, const Options& options)
{
    // The outcome starts as Failed, so the early returns below need not set it.
    Result result;
    QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!isWebScheme(url)) {
        progress.Status(platform::ui::LoadString(kCannotUseSource));
        return result;
    }
    // A password goes only over https.
    if (url.scheme() == u"http")
        url.setUserInfo({});
    result.name = DownloadName(url);
    if (result.name.isEmpty()) {
        progress.Status(QStringLiteral("ダウンロードするファイルの名前がアドレスにありません"));
        return result;
    }
    progress.Bar(0);
    progress.Status(platform::ui::LoadString(kConnecting));
    // The file keeps the name from the first address, even when a redirect leads to one with
    // another name.
    Transfer transfer(QDir(folder).filePath(result.name), progress, options);
    result.outcome = transfer.Run(url);
    return result;
}

} // namespace UrlDownload
