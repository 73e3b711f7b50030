/*
 * Downloads one picture while the caller waits in a local event loop, and decodes it from memory.
 * Scheme, network error, status and size are checked on the way, and whatever fails ends in a null
 * QImage. Each call has its own network manager.
 */
#include "converter/service/PictureFetch.h"

#include "converter/service/RegistryHelper.h"
#include "converter/service/ServiceSettings.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QSslCertificate>
#include <QTimer>

namespace {

constexpr qint64 kPictureLimit = 4 * 1024 * 1024;
constexpr int kPictureTimeoutMs = 15000;

QString extraCaFile()
{
    const auto key = platform::registry::Key::open(platform::registry::Hive::CurrentUser, kConverterKey);
    return RegistryHelper().ReadString(key, kServiceCaFileValue, QString(), 1023, key.has_value());
}

}  // namespace

QImage FetchServicePicture(const QUrl& url)
{
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
        return {};
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    // A redirect is not followed, so its 3xx status reaches the check for 200 below and gives no
    // picture.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(kPictureTimeoutMs);
    if (const QString ca = extraCaFile(); !ca.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        // The extra certificates are added to the default ones; setting them alone would drop
        // trust in the system's authorities.
        QList<QSslCertificate> authorities = tls.caCertificates();
        authorities += QSslCertificate::fromPath(ca);
        tls.setCaCertificates(authorities);
        request.setSslConfiguration(tls);
    }
    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        // Passing 4194304 bytes aborts the transfer, which sets an error on the reply, so a
        // partial picture is not decoded.
        if (received > kPictureLimit)
            reply->abort();
    });
    // A reply that has already finished would not emit finished again, and the loop would not end.
    // User input is held back, so clicks cannot re-enter the caller meanwhile.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    QImage picture;
    if (reply->error() == QNetworkReply::NoError &&
        reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200)
        picture.loadFromData(reply->readAll());
    reply->deleteLater();
    return picture;
}
