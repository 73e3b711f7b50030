// One HTTP exchange over Qt Network, run synchronously on the calling thread: the request goes
// out, the calling thread waits in a local loop that takes no user input, and the reply comes
// back whole. Certificates are always verified against the system's store (plus an extra CA
// file when one is named), redirects are never followed here (the caller decides), slow or
// oversized replies end the exchange.
#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkProxy>
#include <QPair>
#include <QString>
#include <QUrl>

#include <optional>

namespace platform::http {

struct ExchangeSettings {
    QString caFile;                          // extra trusted CA certificates (PEM), or empty
    std::optional<QNetworkProxy> proxy;      // none: the application's proxy settings
    QByteArray userAgent = "HTTP";
    int idleTimeoutMs = 30000;               // no byte for this long ends the exchange
    int totalTimeoutMs = 300000;             // the whole exchange at most this long
    qint64 maxReplyBytes = 16 * 1024 * 1024; // a longer reply is refused
};

struct ExchangeResult {
    enum Outcome {
        Replied,       // the server answered with `status`
        NotConnected,  // no connection: refused, host unknown, proxy unreachable
        Failed,        // the exchange broke: time-out, connection lost
        CertificateRefused,  // the server's certificate did not verify
        TooLarge,      // the reply grew past the limit
    };
    Outcome outcome = Failed;
    int status = 0;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QString error;  // what went wrong, for the log

    // The first header of that name (case-insensitive), or empty.
    QByteArray header(const QByteArray& name) const;
};

// POSTs the body to the URL with the given extra headers.
ExchangeResult Post(const QUrl& url, const QList<QPair<QByteArray, QByteArray>>& headers, const QByteArray& body,
                    const ExchangeSettings& settings);

}  // namespace platform::http
