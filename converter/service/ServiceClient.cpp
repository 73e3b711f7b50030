/*
 * Talks to the online service: each public call packs its arguments into fields, posts them to a
 * script with a mode, and reads the XML reply into the caller's variables. The constructor loads
 * host, CA file and proxy once from the registry, so later changes need a new client. All requests
 * pass through post, which builds a fresh HttpRequest; send adds the user's error text on top.
 * What the return value means differs between calls: for some it says that the service agreed, for
 * others just that a reply arrived, with the verdict in an output structure.
 */
#include "converter/service/ServiceClient.h"

#include "converter/service/CXMLReader.h"
#include "converter/service/Credentials.h"
#include "converter/service/HttpRequest.h"
#include "converter/service/QuilletApp.h"
#include "converter/service/ServiceSettings.h"
#include "platform/registry/RegistryKey.h"
#include "platform/text/CodePage.h"

#include <map>

using platform::registry::Hive;
using platform::registry::Key;
using platform::text::fromAnsi;
using platform::text::toAnsi;

namespace {

// Lies outside HttpRequest's results, which start at 0, so post can return either kind in one int.
constexpr int kNotConfigured = -1;

// The children of the root's elements of that name, visited in order: name -> text (a later
// element replaces an earlier one).
std::map<QString, QString> readReply(const QByteArray& reply, const QString& element, bool* readable = nullptr,
                                     QString* rootErrorCode = nullptr)
{
    std::map<QString, QString> values;
    CXMLReader reader;
    reader.ReadXML(reply);
    const QDomElement root = reader.GetRootElement();
    // Tells a reply that is no XML from one that merely lacks the wanted element; both give an
    // empty map.
    if (readable)
        *readable = !root.isNull();
    for (QDomNode child = root.firstChild(); !child.isNull(); child = child.nextSibling()) {
        const QString name = CXMLReader::GetNodeName(child);
        if (name == element) {
            // Elements of the same name are merged into one map, so this suits replies with a
            // single record; lists are read by ParseServiceList instead.
            for (QDomNode item = child.firstChild(); !item.isNull(); item = item.nextSibling())
                if (item.isElement())
                    values[CXMLReader::GetNodeName(item)] = CXMLReader::GetNodeText(item);
        } else if (rootErrorCode && name == QLatin1String("error_code")) {
            *rootErrorCode = CXMLReader::GetNodeText(child);
        }
    }
    return values;
}

// Leading decimal digits, as the C library reads them; 0 without any.
int leadingNumber(const QString& text)
{
    // "12abc" gives 12, and empty text gives 0, so a caller cannot tell a missing number from a
    // zero.
    return std::atoi(text.toLatin1().constData());
}

ServiceDate parseDate(const QString& text)
{
    ServiceDate date;
    // The first format that matches the whole trimmed text wins. Forms with two-digit months and
    // days come first, and the last two catch single digits; a form without a time gives midnight.
    for (const char* format : {"yyyy/MM/dd HH:mm:ss", "yyyy/MM/dd H:mm:ss", "yyyy/MM/dd", "yyyy-MM-dd HH:mm:ss",
                               "yyyy-MM-dd", "yyyy/M/d H:mm:ss", "yyyy/M/d"}) {
        date.value = QDateTime::fromString(text.trimmed(), QString::fromLatin1(format));
        if (date.value.isValid())
            return date;
    }
    date.valid = false;
    return date;
}

// Copies the known names and ignores others. A name absent from the reply leaves its member as it
// was, so a reused AccountInfo can keep values from an earlier reply.
void fillAccount(AccountInfo& account, const std::map<QString, QString>& values)
{
    for (const auto& [name, text] : values) {
        if (name == QLatin1String("user_no"))
            account.userNo = text;
        else if (name == QLatin1String("mail"))
            account.mail = text;
        else if (name == QLatin1String("password"))
            account.password = text;
        else if (name == QLatin1String("access_code"))
            account.accessCode = text;
        else if (name == QLatin1String("folder_name"))
            account.folderName = text;
        else if (name == QLatin1String("use_days"))
            account.useDays = leadingNumber(text);
        else if (name == QLatin1String("limit_count"))
            account.limitCount = leadingNumber(text);
        else if (name == QLatin1String("used_count"))
            account.usedCount = leadingNumber(text);
        else if (name == QLatin1String("status"))
            account.status = leadingNumber(text);
        else if (name == QLatin1String("regist"))
            account.regist = leadingNumber(text);
        else if (name == QLatin1String("limit_date"))
            account.limitDate = parseDate(text);
        else if (name == QLatin1String("regtime"))
            account.regTime = parseDate(text);
        else if (name == QLatin1String("error_code"))
            account.errorCode = leadingNumber(text);
    }
}

// Leaves out unchanged when the name is absent, so callers should give it a sensible value
// beforehand.
void take(const std::map<QString, QString>& values, const char* name, QString& out)
{
    const auto it = values.find(QString::fromLatin1(name));
    if (it != values.end())
        out = it->second;
}

}  // namespace

ServiceClient::ServiceClient(const QString& registryKey) : m_registryKey(registryKey)
{
    // Taken from the application object here, so start-up has to set applicationType before a
    // client is created.
    m_applicationType = theApp().applicationType;
    if (const auto converter = Key::open(Hive::CurrentUser, kConverterKey)) {
        m_host = converter->readString(kServiceHostValue, 259).value_or(QString());
        m_caFile = converter->readString(kServiceCaFileValue, 1023).value_or(QString());
    }
    const auto proxy = Key::open(Hive::CurrentUser, registryKey + QStringLiteral("\\Proxy"));
    // UsedProxy must be exactly 1. Returning here or at the empty server name leaves the client
    // without proxy, and post then sets none.
    if (!proxy || proxy->readDword(u"UsedProxy").value_or(0) != 1)
        return;
    const QString server = proxy->readString(u"ProxyServer", 519).value_or(QString());
    if (server.isEmpty())
        return;
    const quint32 port = proxy->readDword(u"Port").value_or(0);
    // Server "proxy" with port 8080 becomes "proxy:8080". A port of 0 or a missing one adds
    // nothing, and HttpRequest falls back to 80 if the text has no port of its own.
    const QByteArray text = toAnsi(port ? QStringLiteral("%1:%2").arg(server).arg(port) : server);
    httpProxy = httpsProxy = text;
    useProxy = 1;
    // True for a stored, non-empty value that decodes without error; an absent value counts as not
    // decoded.
    const auto decoded = [&](const char16_t* name, QByteArray& out) {
        const QByteArray stored = toAnsi(proxy->readString(QStringView(name), 519).value_or(QString()));
        return !stored.isEmpty() && kvProxyCode::Decode(&out, 520, &stored, nullptr) == 0;
    };
    // The user name decides whether credentials are sent at all: a decoded password without a user
    // leaves hasProxyCredentials unset, and post passes neither.
    if (decoded(u"PxKey", proxyUser)) {
        httpsProxyUser = proxyUser;
        hasProxyCredentials = 1;
    }
    if (decoded(u"PxPwd", proxyPassword))
        httpsProxyPassword = proxyPassword;
}

// Chooses the text shown to the user from post's result. Results without a case of their own, such
// as a refused status or too many redirects, end in the general text asking to wait and try again.
QString ServiceClient::SendErrorMessage(int postResult)
{
    if (postResult == kNotConfigured)
        return NotConfiguredMessage();
    if (postResult == HttpRequest::CertificateRefused)
        return QStringLiteral("送信エラー：サーバーの証明書を確認できなかったため、接続しませんでした。");
    if (postResult == HttpRequest::SendFailed)
        return QStringLiteral("送信エラー：インターネットに接続されていません。インターネットに接続してから再度操作を行ってください。");
    return QStringLiteral("送信エラー：しばらくお待ちいただいた上で再度実行してください。");
}

// Splits failures for callers that report through ServiceResult: kNotSent when the host is unset,
// the exchange broke or the certificate was refused, -2 for other results such as a refused
// status.
int ServiceClient::ResultCode(int postResult)
{
    const bool notSent = postResult == kNotConfigured || postResult == HttpRequest::SendFailed
                         || postResult == HttpRequest::CertificateRefused;
    return notSent ? kNotSent : -2;
}

QString ServiceClient::NotConfiguredMessage()
{
    return QStringLiteral("送信エラー：オンラインサービスの接続先が設定されていません。");
}

QByteArray ServiceClient::freeAreaScript() const
{
    return m_applicationType == 2 ? "/cgi-bin/uplist-ar.pl" : "/cgi-bin/uplist.pl";
}

// Code 1 is the refusal: its text goes to message and the result is 0. Other codes count as
// success and leave message alone.
int ServiceClient::refusalReply(const QByteArray& reply, QString& message)
{
    QByteArray msg;
    if (ParseServiceResponse(reply, msg) == 1) {
        message = fromAnsi(msg);
        return 0;
    }
    return 1;
}

// Wraps post for calls that need no more than success and a message; on success message is not
// touched. Calls that need the raw result code use post directly.
bool ServiceClient::send(const char* script, const char* mode, const std::vector<Field>& fields, bool multipart,
                         QByteArray& reply, QString& message)
{
    const int result = post(script, mode, fields, multipart, reply);
    if (result != 0)
        message = SendErrorMessage(result);
    return result == 0;
}

// Returns HttpRequest's result, or kNotConfigured before anything is sent. The caller's reply is
// written for Ok alone, so it must not be parsed after another result.
int ServiceClient::post(const char* script, const char* mode, const std::vector<Field>& fields, bool multipart,
                        QByteArray& reply)
{
    if (m_host.isEmpty())
        return kNotConfigured;
    HttpRequest request;
    request.Reset();
    // Every request goes over HTTPS: passwords and access codes travel in them.
    request.SetSecure(1);
    request.SetServer(m_host.toLatin1(), script);
    request.SetCaFile(m_caFile);
    if (useProxy == 1)
        request.SetProxy(httpProxy, httpsProxy);
    // Set after SetProxy, though the order between the two does not matter: each fills its own
    // members of the request.
    if (hasProxyCredentials == 1)
        request.SetProxyCredentials(proxyUser, proxyPassword, httpsProxyUser, httpsProxyPassword);
    // Login passes a null mode, and its script then gets no such field.
    if (mode)
        request.AddField("mode", mode);
    // File fields travel in the multipart body alone, so a call that has them must pass multipart
    // as true. Text is converted to the service's code page before XML escaping; a url-encoded
    // form percent-encodes the result once more.
    for (const Field& f : fields) {
        if (f.file)
            request.AddFileField(f.name, f.value);
        else
            request.AddField(f.name, f.escaped ? EscapeXmlText(toAnsi(f.value)) : toAnsi(f.value));
    }
    const int result = multipart ? request.PostMultipart() : request.PostForm();
    if (result == HttpRequest::Ok)
        reply = request.GetResponse();
    return result;
}

// Asks whether a title can be uploaded. A return of 1 does not yet mean yes: status 0 is free,
// while 1 (the title exists) or 2 (too many files) comes with the entry that is in the way.
int ServiceClient::UploadCheck(QString& message, const QString& user, const QString& title, int& status,
                               QString& statusMessage, QString& id, QString& name, QString& regTime, QString& entryUser,
                               QString& thumb, QString& size)
{
    std::vector<Field> fields;
    // The quick-share mode sends no user field; Upload makes the same distinction.
    if (m_applicationType != 2)
        fields.push_back({"user", user});
    fields.push_back({"title", title});
    QByteArray reply;
    if (!send(freeAreaScript(), "upcheck", fields, false, reply, message))
        return 0;
    QByteArray msg;
    status = ParseServiceResponse(reply, msg);
    if (status == 0)
        return 1;
    if (status == 1)
        statusMessage = fromAnsi(msg);
    // An unknown code fails without setting message, so the caller sees the text it passed in.
    if (status != 1 && status != 2)
        return 0;
    QByteArray i, n, t, u, th, s;
    // Read into temporaries first, so the caller's texts change together and not at all when no
    // entry can be read.
    if (ReadFirstListEntry(reply, i, n, t, u, th, s)) {
        id = fromAnsi(i), name = fromAnsi(n), regTime = fromAnsi(t), entryUser = fromAnsi(u), thumb = fromAnsi(th),
        size = fromAnsi(s);
        return 1;
    }
    // Reached when the service reports a conflict but no entry could be read; the fixed text
    // replaces the details that would otherwise be shown.
    message = status == 1 ? QStringLiteral("同じデータ名が既に登録されています。削除を行ってください。")
                          : QStringLiteral("ファイルの登録が多すぎます。削除を行ってください。");
    return 0;
}

// Returns 0 in both outcomes, so callers must look at result: a failed post fills it with a code
// and text, a reply with the service's id and msg.
int ServiceClient::UploadCheckPro(const QString& accessCode, const QString& user, const QString& title,
                                  ServiceResult& result, const QString& freeFlag)
{
    QByteArray reply;
    const int r = post("/cgi-bin/uplistaerl.pl", "upcheckpro",
                       {{"access_code", accessCode}, {"user", user, true}, {"title", title, true}, {"freeflag", freeFlag}},
                       false, reply);
    if (r != 0) {
        result.code = ResultCode(r);
        result.message = SendErrorMessage(r);
        return 0;
    }
    const auto values = readReply(reply, QStringLiteral("respons"));
    // Without an id in the reply result.code keeps the caller's value, so it should be set before
    // the call.
    if (values.count(QStringLiteral("id")))
        result.code = leadingNumber(values.at(QStringLiteral("id")));
    take(values, "msg", result.message);
    return 0;
}

int ServiceClient::GetDataList(QString& message, ServiceList& list)
{
    QByteArray reply;
    if (!send(freeAreaScript(), "delelist", {}, false, reply, message))
        return 0;
    // An empty list counts as failure here; the reply is then read a second time as a plain
    // response to get the service's explanation.
    if (ParseServiceList(reply, list) > 0)
        return 1;
    QByteArray msg;
    ParseServiceResponse(reply, msg);
    message = fromAnsi(msg);
    return 0;
}

// The account's counterpart of GetDataList: the same reading of the reply, but the user number,
// access code and keyword go along.
int ServiceClient::GetDataListPro(const QString& userNo, const QString& accessCode, const QString& keyword,
                                  QString& message, ServiceList& list, const QString& freeFlag)
{
    QByteArray reply;
    if (!send("/cgi-bin/uplistaerl.pl", "delelistpro",
                       {{"user_no", userNo}, {"access_code", accessCode}, {"keyword", keyword}, {"freeflag", freeFlag}},
                       false, reply, message))
        return 0;
    if (ParseServiceList(reply, list) > 0)
        return 1;
    QByteArray msg;
    ParseServiceResponse(reply, msg);
    message = fromAnsi(msg);
    return 0;
}

int ServiceClient::Upload(QString& message, const QString& user, const QString& title, const QString& file1,
                          const QString& file2, QString* fileId, QString* accessCode)
{
    std::vector<Field> fields;
    if (m_applicationType != 2)
        fields.push_back({"user", user});
    fields.push_back({"title", title});
    // The two flags are escaped and file: a path is not XML-escaped, and post hands it on to be
    // opened and sent as a file part.
    fields.push_back({"file1", file1, false, true});
    fields.push_back({"file2", file2, false, true});
    QByteArray reply;
    if (!send(freeAreaScript(), "upload", fields, true, reply, message))
        return 0;
    // Quick-share replies carry the new file's id and access code instead of a verdict, so a
    // readable reply counts as success. Both output pointers may be null. An unreadable reply
    // gives 0 with message unchanged.
    if (m_applicationType == 2) {
        bool readable = false;
        const auto values = readReply(reply, QStringLiteral("respons"), &readable);
        if (!readable)
            return 0;
        if (fileId)
            take(values, "file_id", *fileId);
        if (accessCode)
            take(values, "access_code", *accessCode);
        return 1;
    }
    return refusalReply(reply, message);
}

int ServiceClient::UploadPro(const QString& userNo, const QString& accessCode, QString& message, const QString& user,
                             const QString& title, const QString& memo, const QString& url, const QString& file1,
                             const QString& file2, const QString& freeFlag, const QString& madoriFlag)
{
    QByteArray reply;
    if (!send("/cgi-bin/uplistaerl.pl", "uploadpro",
                       {{"user_no", userNo},
                        {"access_code", accessCode},
                        {"user", user, true},
                        {"title", title, true},
                        {"memo", memo, true},
                        {"url", url, true},
                        {"file1", file1, false, true},
                        {"file2", file2, false, true},
                        {"freeflag", freeFlag},
                        {"madoriflag", madoriFlag}},
                       true, reply, message))
        return 0;
    QByteArray msg;
    // Stricter than refusalReply: just code 0 is success. The service's text goes to message in
    // either case, so a filled message does not by itself mean failure.
    const int code = ParseServiceResponse(reply, msg);
    message = fromAnsi(msg);
    return code == 0 ? 1 : 0;
}

// Returns 1 unless sending failed or the service answered with code 1; DeleteDataPro judges its
// reply the same way.
int ServiceClient::DeleteData(QString& message, const QString& fileId)
{
    QByteArray reply;
    if (!send(freeAreaScript(), "deleteex", {{"fileid", fileId}}, false, reply, message))
        return 0;
    return refusalReply(reply, message);
}

int ServiceClient::DeleteDataPro(const QString& userNo, const QString& accessCode, QString& message,
                                 const QString& fileId, const QString& freeFlag)
{
    QByteArray reply;
    if (!send("/cgi-bin/uplistaerl.pl", "deleteexpro",
                       {{"user_no", userNo}, {"access_code", accessCode}, {"fileid", fileId}, {"freeflag", freeFlag}},
                       false, reply, message))
        return 0;
    return refusalReply(reply, message);
}

// A return of 1 means that a reply arrived, not that the sign-in was accepted; the caller has to
// check the account's status and error code.
int ServiceClient::Login(const QString& userName, const QString& password, AccountInfo& account, QString& message)
{
    QByteArray reply;
    const int r =
        post("/cgi-bin/login.pl", nullptr, {{"username", userName, true}, {"password", password, true}}, false, reply);
    if (r != 0) {
        message = SendErrorMessage(r);
        return 0;
    }
    QString errorCode;
    fillAccount(account, readReply(reply, QStringLiteral("entry"), nullptr, &errorCode));
    // An error_code directly below the root overrides one inside the entry. The text stays null
    // when the root has none, and the entry's value then stands.
    if (!errorCode.isNull())
        account.errorCode = leadingNumber(errorCode);
    return 1;
}

// Reads the reply as Login does, but has no message parameter, so a failed post is reported by the
// 0 alone and the account stays untouched.
int ServiceClient::GetUserStatus(const QString& userName, AccountInfo& account)
{
    QByteArray reply;
    if (post("/cgi-bin/user.pl", "getuserstatus", {{"username", userName, true}}, false, reply) != 0)
        return 0;
    QString errorCode;
    fillAccount(account, readReply(reply, QStringLiteral("entry"), nullptr, &errorCode));
    if (!errorCode.isNull())
        account.errorCode = leadingNumber(errorCode);
    return 1;
}

int ServiceClient::CreateFolder(const QString& userNo, const QString& folderName, QString& accessCode, QString& message)
{
    QByteArray reply;
    const int r =
        post("/cgi-bin/folder.pl", "create", {{"user_no", userNo}, {"folder_name", folderName, true}}, false, reply);
    if (r != 0) {
        message = SendErrorMessage(r);
        return 0;
    }
    const auto values = readReply(reply, QStringLiteral("entry"));
    // Both texts are optional in the reply. An accessCode left unchanged after a return of 1 shows
    // that the service gave no code; message may then hold its explanation.
    take(values, "access_code", accessCode);
    take(values, "message", message);
    return 1;
}

int ServiceClient::RenameFolder(const QString& userNo, const QString& accessCode, const QString& folderName,
                                QString& message)
{
    return changeFolder("rename", userNo, accessCode, folderName, message);
}

int ServiceClient::DeleteFolder(const QString& userNo, const QString& accessCode, const QString& folderName,
                                QString& message)
{
    return changeFolder("delete", userNo, accessCode, folderName, message);
}

// Renaming and deleting differ in the mode alone. The return value 1 says that the service
// answered; whether the folder changed can be learned just from message, which stays as passed in
// if the reply has none.
int ServiceClient::changeFolder(const char* mode, const QString& userNo, const QString& accessCode,
                                const QString& folderName, QString& message)
{
    QByteArray reply;
    if (!send("/cgi-bin/folder.pl", mode,
              {{"user_no", userNo}, {"access_code", accessCode}, {"folder_name", folderName, true}}, false, reply,
              message))
        return 0;
    take(readReply(reply, QStringLiteral("entry")), "message", message);
    return 1;
}

int ServiceClient::ListFolders(const QString& userNo, QString& replyText, QString& message)
{
    QByteArray reply;
    if (!send("/cgi-bin/folder.pl", "list", {{"user_no", userNo}}, false, reply, message))
        return 0;
    // Hands back the whole reply as text without parsing it, so reading the folders and spotting
    // an error in it is up to the caller.
    replyText = fromAnsi(reply);
    return 1;
}

// Gives 0 for a failed post without saying why; a reply without a folder_name gives 1 and leaves
// folderName unchanged.
int ServiceClient::GetFolderInfo(const QString& userNo, const QString& accessCode, QString& folderName)
{
    QByteArray reply;
    if (post("/cgi-bin/folder.pl", "getname", {{"user_no", userNo}, {"access_code", accessCode}}, false, reply) != 0)
        return 0;
    take(readReply(reply, QStringLiteral("entry")), "folder_name", folderName);
    return 1;
}

int ServiceClient::GetItemPro(const QString& userNo, const QString& accessCode, const QString& fileId,
                              QString& userName, QString& fileName, QString& comment, QString& url, QString& imageUrl,
                              QString& message)
{
    QByteArray reply;
    if (!send("/cgi-bin/uplistaerl.pl", "getitempro",
                       {{"user_no", userNo}, {"access_code", accessCode}, {"fileid", fileId}}, false, reply, message))
        return 0;
    // Each text is replaced only if the reply has it, so variables reused for several items can
    // keep the previous item's values.
    const auto values = readReply(reply, QStringLiteral("entry"));
    take(values, "user_name", userName);
    take(values, "file_name", fileName);
    take(values, "comment", comment);
    take(values, "url", url);
    take(values, "image_url", imageUrl);
    return 1;
}

int ServiceClient::SetItemPro(const QString& userNo, const QString& accessCode, const QString& fileId,
                              const QString& user, const QString& title, const QString& memo, const QString& url,
                              QString& message, int& status)
{
    QByteArray reply;
    if (!send("/cgi-bin/uplistaerl.pl", "setitempro",
                       {{"user_no", userNo},
                        {"access_code", accessCode},
                        {"fileid", fileId},
                        {"user", user, true},
                        {"title", title, true},
                        {"memo", memo, true},
                        {"url", url, true}},
                       false, reply, message))
        return 0;
    const auto values = readReply(reply, QStringLiteral("respons"));
    // The service's verdict goes to status, the return value covers the sending alone. Without an
    // id status is not written, so the caller should preset it.
    if (values.count(QStringLiteral("id")))
        status = leadingNumber(values.at(QStringLiteral("id")));
    take(values, "msg", message);
    return 1;
}

// Shared end of the account calls below. It returns 1 even for a failed post, so the outcome has
// to be read from result: ResultCode's value if nothing usable came back, else the reply's
// error_code where present.
int ServiceClient::accountReply(int postResult, const QByteArray& reply, ServiceResult& result)
{
    if (postResult != 0) {
        result.code = ResultCode(postResult);
        result.message = SendErrorMessage(postResult);
        return 1;
    }
    const auto values = readReply(reply, QStringLiteral("respons"));
    if (values.count(QStringLiteral("error_code")))
        result.code = leadingNumber(values.at(QStringLiteral("error_code")));
    take(values, "msg", result.message);
    return 1;
}

int ServiceClient::RegisterUser(const QString& mailAddress, const QString& password, ServiceResult& result)
{
    QByteArray reply;
    const int r = post("/cgi-bin/user.pl", "regist",
                       {{"mailaddress", mailAddress, true}, {"password", password, true}}, false, reply);
    // The reply is still empty if the post failed; accountReply tests r first and does not parse
    // it then.
    return accountReply(r, reply, result);
}

int ServiceClient::ChangePassword(const QString& mailAddress, const QString& password, ServiceResult& result)
{
    QByteArray reply;
    const int r = post("/cgi-bin/user.pl", "changepass",
                       {{"mailaddress", mailAddress, true}, {"password", password, true}}, false, reply);
    return accountReply(r, reply, result);
}

int ServiceClient::ChangeMailAddress(const QString& mailAddress, const QString& newMailAddress, ServiceResult& result)
{
    QByteArray reply;
    const int r = post("/cgi-bin/user.pl", "changemailaddress",
                       {{"mailaddress", mailAddress, true}, {"newmailaddress", newMailAddress, true}}, false, reply);
    return accountReply(r, reply, result);
}

int ServiceClient::SendPasswordReminder(const QString& mailAddress, ServiceResult& result)
{
    QByteArray reply;
    const int r = post("/cgi-bin/user.pl", "forgotpassword", {{"mailaddress", mailAddress, true}}, false, reply);
    return accountReply(r, reply, result);
}
