// The connection to the online service: the endpoint and proxy read from the settings once,
// and one operation per request of the protocol. Every request goes over HTTPS to the
// configured host; without one, requests fail at once with a message saying so. Requests run
// on the calling thread and never throw.
#pragma once

#include "converter/service/ServiceMessages.h"
#include "converter/service/ServiceTexts.h"

#include <QString>
#include <QStringList>

#include <vector>

class HttpRequest;

class ServiceClient {
public:
    // The host application's registry key (its "Proxy" subkey holds the proxy settings).
    explicit ServiceClient(const QString& registryKey);

    bool Configured() const { return !m_host.isEmpty(); }

    int UploadCheck(QString& message, const QString& user, const QString& title, int& status, QString& statusMessage,
                    QString& id, QString& name, QString& regTime, QString& entryUser, QString& thumb, QString& size);
    int UploadCheckPro(const QString& accessCode, const QString& user, const QString& title, ServiceResult& result,
                       const QString& freeFlag);
    int GetDataList(QString& message, ServiceList& list);
    int GetDataListPro(const QString& userNo, const QString& accessCode, const QString& keyword, QString& message,
                       ServiceList& list, const QString& freeFlag);
    int Upload(QString& message, const QString& user, const QString& title, const QString& file1, const QString& file2,
               QString* fileId, QString* accessCode);
    int UploadPro(const QString& userNo, const QString& accessCode, QString& message, const QString& user,
                  const QString& title, const QString& memo, const QString& url, const QString& file1,
                  const QString& file2, const QString& freeFlag, const QString& madoriFlag);
    int DeleteData(QString& message, const QString& fileId);
    int DeleteDataPro(const QString& userNo, const QString& accessCode, QString& message, const QString& fileId,
                      const QString& freeFlag);
    int Login(const QString& userName, const QString& password, AccountInfo& account, QString& message);
    int GetUserStatus(const QString& userName, AccountInfo& account);
    int CreateFolder(const QString& userNo, const QString& folderName, QString& accessCode, QString& message);
    int RenameFolder(const QString& userNo, const QString& accessCode, const QString& folderName, QString& message);
    int DeleteFolder(const QString& userNo, const QString& accessCode, const QString& folderName, QString& message);
    int ListFolders(const QString& userNo, QString& replyText, QString& message);
    int GetFolderInfo(const QString& userNo, const QString& accessCode, QString& folderName);
    int GetItemPro(const QString& userNo, const QString& accessCode, const QString& fileId, QString& userName,
                   QString& fileName, QString& comment, QString& url, QString& imageUrl, QString& message);
    int SetItemPro(const QString& userNo, const QString& accessCode, const QString& fileId, const QString& user,
                   const QString& title, const QString& memo, const QString& url, QString& message, int& status);
    int RegisterUser(const QString& mailAddress, const QString& password, ServiceResult& result);
    int ChangePassword(const QString& mailAddress, const QString& password, ServiceResult& result);
    int ChangeMailAddress(const QString& mailAddress, const QString& newMailAddress, ServiceResult& result);
    int SendPasswordReminder(const QString& mailAddress, ServiceResult& result);

    // The message of a failed post (result 2: not connected; others: try later), or of a
    // service that is not configured.
    static QString SendErrorMessage(int postResult);
    static QString NotConfiguredMessage();
    // A failed post's result code: kNotSent when nothing reached the service, else -2.
    static int ResultCode(int postResult);

    // Fields of one request, in order; a file field's value is a path.
    struct Field {
        QByteArray name;
        QString value;
        bool escaped = false;
        bool file = false;
    };

private:
    // Builds, posts and reads one request; the post's result (-1 when not configured), and
    // the reply in `reply`.
    int post(const char* script, const char* mode, const std::vector<Field>& fields, bool multipart, QByteArray& reply);
    // As post; a failed send writes its message and gives false.
    bool send(const char* script, const char* mode, const std::vector<Field>& fields, bool multipart,
              QByteArray& reply, QString& message);
    // A status reply whose code 1 is a refusal with the service's message: 0, else 1.
    static int refusalReply(const QByteArray& reply, QString& message);
    int changeFolder(const char* mode, const QString& userNo, const QString& accessCode, const QString& folderName,
                     QString& message);
    QByteArray freeAreaScript() const;
    // The respons reply of the four account requests into the result; 1.
    static int accountReply(int postResult, const QByteArray& reply, ServiceResult& result);

    QString m_registryKey;
    QString m_host;
    QString m_caFile;
    int m_applicationType = 0;
    int useProxy = 0;
    QByteArray httpProxy, httpsProxy;
    int hasProxyCredentials = 0;
    QByteArray proxyUser, proxyPassword, httpsProxyUser, httpsProxyPassword;
};
