/*
 * Sends one POST and turns Qt's asynchronous reply into a single result by running a local event
 * loop until the reply finishes. Bytes are gathered as they arrive; passing the size limit or the
 * overall time aborts the reply, which also makes it finish and so ends the loop. The outcome is
 * then chosen in a fixed order: size, proxy challenge, HTTP status, and last the network error.
 */
#include "platform/http/HttpExchange.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>

namespace platform::http {

QByteArray ExchangeResult::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

ExchangeResult Post(const QUrl& url, const QList<QPair<QByteArray, QByteArray>>& headers, const QByteArray& body,
                    const ExchangeSettings& settings)
{
    ExchangeResult result;
    // The manager lives for this call alone, so cookies and open connections do not carry over to
    // the next exchange.
    QNetworkAccessManager manager;
    if (settings.proxy)
        manager.setProxy(*settings.proxy);
    // Credentials are given with the proxy or not at all: a proxy's challenge is never answered
    // with anything else.
    QNetworkRequest request(url);
    // A redirect therefore comes back as Replied, with its 3xx status and its headers for the
    // caller to act on.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setRawHeader("User-Agent", settings.userAgent);
    // setRawHeader replaces a header of the same name, so a User-Agent given by the caller wins
    // over the one in the settings.
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    request.setTransferTimeout(settings.idleTimeoutMs);
    if (url.scheme() == QLatin1String("https")) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
        if (!settings.caFile.isEmpty())
            tls.addCaCertificates(QSslCertificate::fromPath(settings.caFile, QSsl::Pem));
        request.setSslConfiguration(tls);
    }

    QNetworkReply* reply = manager.post(request, body);
    QEventLoop loop;
    QByteArray received;
    bool tooLarge = false;
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        received += reply->readAll();
        // The limit is checked as data arrives, so an oversized reply is cut off early rather than
        // gathered whole. A reply of exactly maxReplyBytes passes.
        if (received.size() > settings.maxReplyBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer overall;
    overall.setSingleShot(true);
    QObject::connect(&overall, &QTimer::timeout, reply, &QNetworkReply::abort);
    overall.start(settings.totalTimeoutMs);
    // If the reply has already finished, no further signal would come to quit the loop.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    overall.stop();
    // Takes bytes still buffered when the reply finished; they did not pass the check in the
    // handler, so the size is tested again below.
    if (!tooLarge && reply->isOpen())
        received += reply->readAll();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (tooLarge || received.size() > settings.maxReplyBytes) {
        result.outcome = ExchangeResult::TooLarge;
        result.error = QStringLiteral("reply larger than %1 bytes").arg(settings.maxReplyBytes);
    } else if (reply->error() == QNetworkReply::ProxyAuthenticationRequiredError) {
        result.outcome = ExchangeResult::Replied;
        result.status = 407;
    } else if (status.isValid()) {
        // Qt also sets an error for 4xx and 5xx answers, so the status is looked at first: a 404
        // is Replied, with its body.
        result.outcome = ExchangeResult::Replied;
        result.status = status.toInt();
        result.body = received;
        for (const auto& pair : reply->rawHeaderPairs())
            result.headers.append(pair);
    } else {
        switch (reply->error()) {
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::ProxyConnectionRefusedError:
        case QNetworkReply::ProxyNotFoundError:
            result.outcome = ExchangeResult::NotConnected;
            break;
        case QNetworkReply::SslHandshakeFailedError:
            result.outcome = ExchangeResult::CertificateRefused;
            break;
        default:
            result.outcome = ExchangeResult::Failed;
        }
        result.error = reply->errorString();
    }
    delete reply;
    return result;
}

}  // namespace platform::http
