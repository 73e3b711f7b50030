/*
 * Builds a form post from collected fields and files, sends it through the platform's HTTP
 * exchange and maps the outcome to a result code. The caller fills in server, proxy and fields
 * first, then calls PostForm or PostMultipart; both encode the body and go through Execute into
 * SendAndReceive, which calls itself to follow a redirect. The object carries its state from one
 * post to the next, so fields added earlier are sent again unless Reset is called in between. The
 * reply text is stored for status 200 alone.
 */
#include "converter/service/HttpRequest.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QUrl>

namespace {

// Compared with a counter that grows by 10 a redirect, not by 1: calls with 0, 10 and 20 are sent
// and 30 is refused, so two redirects are followed and a third ends in TooManyRedirects.
constexpr int kMaxRedirectCount = 20;

// "host" or "host:port" as a proxy of the exchange.
QNetworkProxy proxyOf(const QByteArray& text, const QByteArray& user, const QByteArray& password)
{
    const int colon = text.lastIndexOf(':');
    const QString host = QString::fromLatin1(colon < 0 ? text : text.left(colon));
    // Without a colon the proxy port is 80; "proxy:8080" splits into "proxy" and 8080. Text after
    // the colon that is no number gives port 0.
    const int port = colon < 0 ? 80 : text.mid(colon + 1).toInt();
    QNetworkProxy proxy(QNetworkProxy::HttpProxy, host, quint16(port));
    if (!user.isEmpty()) {
        proxy.setUser(QString::fromLatin1(user));
        proxy.setPassword(QString::fromLatin1(password));
    }
    return proxy;
}

// The name part of a path: what follows its last slash or backslash.
QByteArray fileNameOf(const QString& path)
{
    QString name = path;
    const int cut = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    if (cut >= 0)
        name = name.mid(cut + 1);
    return name.toUtf8();
}

}  // namespace

// Clears fields, proxy, reply and server, but leaves the CA file and the time-outs as they were
// set, so these survive when the object is used again.
void HttpRequest::Reset()
{
    secure = 0;
    host.clear();
    scriptPath.clear();
    responseText.clear();
    statusCode = 0;
    fieldNames.clear();
    fieldValues.clear();
    fileFieldNames.clear();
    filePaths.clear();
    httpProxy.clear();
    httpsProxy.clear();
    hasProxyCredentials = 0;
    proxyUser.clear();
    proxyPassword.clear();
    httpsProxyUser.clear();
    httpsProxyPassword.clear();
    httpPort = 80;
    httpsPort = 443;
    agent = "HTTP";
}

void HttpRequest::SetServer(const QByteArray& hostName, const QByteArray& path)
{
    host = hostName;
    scriptPath = path;
}

void HttpRequest::SetProxy(const QByteArray& http, const QByteArray& https)
{
    httpProxy = http;
    httpsProxy = https;
}

void HttpRequest::SetProxyCredentials(const QByteArray& user, const QByteArray& password, const QByteArray& httpsUser,
                                      const QByteArray& httpsPassword)
{
    hasProxyCredentials = 1;
    proxyUser = user;
    proxyPassword = password;
    // An empty HTTPS user or password falls back to the HTTP one, each on its own, so a caller
    // with one set of credentials may pass empty texts here.
    httpsProxyUser = httpsUser.isEmpty() ? user : httpsUser;
    httpsProxyPassword = httpsPassword.isEmpty() ? password : httpsPassword;
}

void HttpRequest::SetTimeouts(int idleMs, int totalMs)
{
    m_idleMs = idleMs;
    m_totalMs = totalMs;
}

int HttpRequest::AddField(const QByteArray& name, const QByteArray& value)
{
    // Names and values are parallel lists joined by index, so both must grow together. The return
    // value is the new number of fields, not an index.
    fieldNames.append(name);
    fieldValues.append(value);
    return int(fieldNames.size());
}

int HttpRequest::AddFileField(const QByteArray& name, const QString& path)
{
    fileFieldNames.append(name);
    filePaths.append(path);
    return int(fileFieldNames.size());
}

QByteArray HttpRequest::FormBody() const
{
    QByteArray body;
    // Each field brings its own leading "&", the first included: a=1 and b=2 give "&a=1&b=2". File
    // fields are not part of this body.
    for (qsizetype i = 0; i < fieldNames.size(); ++i)
        body += '&' + fieldNames[i].toPercentEncoding() + '=' + fieldValues[i].toPercentEncoding();
    return body;
}

bool HttpRequest::MultipartBody(QByteArray& body, QByteArray& boundary) const
{
    // The files are read whole before anything is built, since the boundary has to be checked
    // against their contents. An unreadable file returns here with the caller's body and boundary
    // untouched.
    QByteArrayList files;
    for (const QString& path : filePaths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        files.append(file.readAll());
        if (file.error() != QFileDevice::NoError)
            return false;
    }
    // A boundary that none of the parts holds.
    const auto contained = [&](const QByteArray& b) {
        for (const QByteArray& part : files)
            if (part.contains(b))
                return true;
        for (const QByteArray& value : fieldValues)
            if (value.contains(b))
                return true;
        return false;
    };
    // Draws 64 random bits as 16 hex digits, padded with zeros, and draws again while a file or a
    // field value contains the result; otherwise the receiver would end a part too early.
    do {
        boundary = "-------------------------------" +
                   QByteArray::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, '0');
    } while (contained(boundary));

    body.clear();
    const auto textPart = [&](const QByteArray& name, const QByteArray& value) {
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
    };
    for (qsizetype i = 0; i < fieldNames.size(); ++i)
        textPart(fieldNames[i], fieldValues[i]);
    for (qsizetype i = 0; i < fileFieldNames.size(); ++i) {
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + fileFieldNames[i] +
                "\"; filename=\"" + fileNameOf(filePaths[i]) + "\"\nContent-Type: application/octet-stream\r\n\r\n";
        // files[i] belongs to fileFieldNames[i] and filePaths[i], because the reading loop above
        // kept the order of filePaths and stopped at the first failure.
        body += files[i];
        body += "\r\n";
    }
    // A fixed field closes the list of parts; the boundary followed by two more hyphens then marks
    // the end of the whole body.
    textPart("test", "test");
    body += "--" + boundary + "--\r\n";
    return true;
}

QByteArray HttpRequest::GetHeaderValue(const QByteArray& headers, const QByteArray& name)
{
    if (name.isEmpty())
        return {};
    // Finds the first occurrence, case-sensitively. With the name "Location: " the header text
    // "Location: /a\r\n" gives "/a"; a last line without "\r\n" is taken to the end of the text.
    const qsizetype at = headers.indexOf(name);
    if (at < 0)
        return {};
    const qsizetype start = at + name.size();
    const qsizetype end = headers.indexOf("\r\n", start);
    return headers.mid(start, end < 0 ? -1 : end - start);
}

int HttpRequest::PostForm()
{
    return Execute("application/x-www-form-urlencoded", FormBody());
}

int HttpRequest::PostMultipart()
{
    QByteArray body, boundary;
    if (!MultipartBody(body, boundary))
        return SendFailed;
    return Execute("multipart/form-data; boundary=" + boundary, body);
}

int HttpRequest::Execute(const QByteArray& contentType, const QByteArray& body)
{
    return SendAndReceive(contentType, body, host, scriptPath, secure == 1 ? httpsPort : httpPort, 0);
}

// Performs one post and, for an accepted redirect, calls itself with the new host, path and port.
// Returning before the status is stored leaves statusCode and responseText at their earlier
// values.
int HttpRequest::SendAndReceive(const QByteArray& contentType, const QByteArray& body, const QByteArray& toHost,
                                const QByteArray& path, int port, int redirectCount)
{
    if (redirectCount > kMaxRedirectCount)
        return TooManyRedirects;
    // The host may carry its own port ("host:port").
    QUrl url;
    url.setScheme(secure == 1 ? QStringLiteral("https") : QStringLiteral("http"));
    const int colon = toHost.lastIndexOf(':');
    // A port in the host text wins over the port argument: "host:8443" goes to 8443. A "]" marks a
    // bracketed IPv6 address, whose colons are not port separators, so that text is used whole.
    if (colon > 0 && !toHost.contains(']')) {
        url.setHost(QString::fromLatin1(toHost.left(colon)));
        url.setPort(toHost.mid(colon + 1).toInt());
    } else {
        url.setHost(QString::fromLatin1(toHost));
        url.setPort(port);
    }
    url.setPath(QString::fromLatin1(path));

    platform::http::ExchangeSettings settings;
    settings.caFile = m_caFile;
    settings.userAgent = agent;
    settings.idleTimeoutMs = m_idleMs;
    settings.totalTimeoutMs = m_totalMs;
    const QByteArray& proxy = secure == 1 ? httpsProxy : httpProxy;
    // An empty proxy text leaves the exchange's default proxy setting in place. Without
    // hasProxyCredentials an empty user is passed, and proxyOf then sets neither user nor
    // password.
    if (!proxy.isEmpty())
        settings.proxy = secure == 1 ? proxyOf(proxy, hasProxyCredentials ? httpsProxyUser : QByteArray(),
                                               httpsProxyPassword)
                                     : proxyOf(proxy, hasProxyCredentials ? proxyUser : QByteArray(), proxyPassword);

    const platform::http::ExchangeResult exchange =
        platform::http::Post(url, {{"Content-Type", contentType}}, body, settings);
    if (exchange.outcome == platform::http::ExchangeResult::CertificateRefused)
        return CertificateRefused;
    // No connection, a broken exchange or a reply too large.
    if (exchange.outcome != platform::http::ExchangeResult::Replied)
        return SendFailed;
    statusCode = exchange.status;
    if (statusCode == 200) {
        // The stored text ends at the first zero byte, so a binary reply would be cut there.
        const qsizetype zero = exchange.body.indexOf('\0');
        responseText = zero < 0 ? exchange.body : exchange.body.left(zero);
        return Ok;
    }
    if (statusCode == 301 || statusCode == 302 || statusCode == 303 || statusCode == 307) {
        // Followed only within the service's own host, over HTTPS: the body carries
        // passwords and access codes.
        const QByteArray location = exchange.header("Location");
        // Location may be relative; it is resolved against the address just requested, so "/new"
        // keeps the host and passes the host comparison below.
        const QUrl target = url.resolved(QUrl(QString::fromLatin1(location)));
        if (location.isEmpty() || !target.isValid() || target.host().isEmpty() || target.scheme() != QLatin1String("https") ||
            target.host() != url.host() || secure != 1)
            return Refused;
        // An explicit port is put back into the host text, where the next call splits it off
        // again; without one, 443 is used. The same body and content type are posted once more.
        QByteArray targetHost = target.host().toLatin1();
        if (target.port() > 0)
            targetHost += ':' + QByteArray::number(target.port());
        return SendAndReceive(contentType, body, targetHost, target.path(QUrl::FullyEncoded).toLatin1(),
                              target.port(443), redirectCount + 10);
    }
    // 305 would let the server choose the proxy: refused like any other status.
    return Refused;
}
