// One request to the service: the server, the script, the proxy and the form fields, posted as
// a url-encoded form or a multipart form with file parts, and the reply read back. The exchange
// runs synchronously on the calling thread and never throws: it ends in a result code.
// Texts are CP932 bytes, as the service speaks them.
#pragma once

#include "platform/http/HttpExchange.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <QStringList>

class HttpRequest {
public:
    enum Result {
        Ok = 0,             // status 200, the reply read
        NotConnected = 1,   // no connection could be made
        SendFailed = 2,     // the exchange broke: network, TLS, time-out, an unreadable file, a reply too large
        Refused = 3,        // any other status, or a redirect that is not followed
        TooManyRedirects = 4,
        CertificateRefused = 5,  // the server's certificate did not verify
    };

    HttpRequest() { Reset(); }
    void Reset();
    void SetServer(const QByteArray& host, const QByteArray& scriptPath);
    void SetSecure(int flag) { secure = flag; }
    void SetProxy(const QByteArray& http, const QByteArray& https);
    void SetProxyCredentials(const QByteArray& user, const QByteArray& password, const QByteArray& httpsUser,
                             const QByteArray& httpsPassword);
    // Extra trusted CA certificates for this request (private deployments, tests).
    void SetCaFile(const QString& path) { m_caFile = path; }
    void SetTimeouts(int idleMs, int totalMs);
    int AddField(const QByteArray& name, const QByteArray& value);
    int AddFileField(const QByteArray& name, const QString& path);
    int PostForm();
    int PostMultipart();
    QByteArray GetResponse() const { return responseText; }
    int StatusCode() const { return statusCode; }

    // The form body: "&name=value" a field, names and values percent-encoded.
    QByteArray FormBody() const;
    // The multipart body and its boundary, which occurs in none of the parts; false when a
    // file cannot be read.
    bool MultipartBody(QByteArray& body, QByteArray& boundary) const;
    // The value of a header line in raw header text ("Name: " with its colon and blank).
    static QByteArray GetHeaderValue(const QByteArray& headers, const QByteArray& name);

private:
    int Execute(const QByteArray& contentType, const QByteArray& body);
    int SendAndReceive(const QByteArray& contentType, const QByteArray& body, const QByteArray& host,
                       const QByteArray& path, int port, int redirectCount);

    int secure = 0;
    QByteArray host;
    QByteArray scriptPath;
    QByteArray responseText;
    int statusCode = 0;
    QByteArrayList fieldNames, fieldValues, fileFieldNames;
    QStringList filePaths;
    QByteArray httpProxy, httpsProxy;
    int hasProxyCredentials = 0;
    QByteArray proxyUser, proxyPassword, httpsProxyUser, httpsProxyPassword;
    int httpPort = 80;
    int httpsPort = 443;
    QByteArray agent = "HTTP";
    QString m_caFile;
    int m_idleMs = 30000;
    int m_totalMs = 300000;
};
