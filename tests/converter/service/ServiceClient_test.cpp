// The service's requests against the local HTTPS service: every request's script, mode and
// fields, the replies read back, failures, and an upload whose list then shows it.
#include "AerieServer.h"
#include "converter/service/QuilletApp.h"
#include "converter/service/ServiceClient.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include <zip.h>

using converter_test::AerieServer;

namespace {

// An archive with the staged folder's two files, and a PNG thumbnail.
struct UploadFiles {
    // Members are initialised in this order, and the two paths below call dir.filePath, so dir has
    // to stay first. The folder and both files go when the struct does, so it must outlive the
    // requests that upload them.
    QTemporaryDir dir;
    QString archive = dir.filePath("300_iphonetemp.zip");
    QString thumbnail = dir.filePath("thumbnail.png");

    UploadFiles()
    {
        int error = 0;
        zip_t* zip = zip_open(archive.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        for (const char* name : {"300_iphonetemp/house.aer", "300_iphonetemp/property.txt"}) {
            // The source borrows the one-byte literal: the final 0 tells libzip not to free it.
            // The literal lives for the whole run, which matters because the bytes are read later,
            // in zip_close.
            zip_source_t* source = zip_source_buffer(zip, "0", 1, 0);
            zip_file_add(zip, name, source, 0);
        }
        // The entries reach the disk here. Before this call the archive path holds no finished zip
        // that an upload could read.
        zip_close(zip);
        QImage(8, 6, QImage::Format_ARGB32).save(thumbnail);
    }
};

// The app object is shared by the whole process, so it is reset on both sides of a test; otherwise
// a changed applicationType would reach the next test. The server member is built before the
// constructor body and destroyed after the destructor body.
struct Fixture {
    AerieServer server;
    Fixture() { ResetTheApp(); }
    ~Fixture() { ResetTheApp(); }
    // Both helpers look at the newest request, so check them before the next call to the client. A
    // missing entry gives an empty object or string rather than an error.
    QJsonObject fields() const { return server.lastRequest()["fields"].toObject(); }
    QString script() const { return server.lastRequest()["path"].toString(); }
};

}  // namespace

TEST(ServiceClient, WithoutAConfiguredHostNothingIsSent)
{
    Fixture f;
    // The host is emptied after the fixture has started its server, and the client is built after
    // that. The server is there to record a stray request, so the empty request list below carries
    // weight.
    AerieServer::configure({}, {});
    ServiceClient client(QStringLiteral("Software\\Korvath\\Tessaro"));
    EXPECT_FALSE(client.Configured());
    QString message;
    ServiceList list;
    EXPECT_EQ(client.GetDataList(message, list), 0);
    EXPECT_EQ(message, ServiceClient::NotConfiguredMessage());
    EXPECT_TRUE(f.server.requests().isEmpty());
}

TEST(ServiceClient, SignInFillsTheAccountAndARefusalItsCode)
{
    Fixture f;
    ServiceClient client(QStringLiteral("Software\\Korvath\\Tessaro"));
    AccountInfo account;
    QString message;
    // The return value 1 means that a reply was received and read, not that the sign-in was
    // accepted. The verdict is in errorCode: 0 here, and 2 for the wrong password below, with 1
    // returned both times.
    ASSERT_EQ(client.Login(QStringLiteral("taro@example.jp"), QStringLiteral("abcd1234"), account, message), 1);
    EXPECT_EQ(f.script(), "/cgi-bin/login.pl");
    EXPECT_FALSE(f.fields().contains("mode"));
    EXPECT_EQ(account.userNo, "1001");
    EXPECT_EQ(account.accessCode, "AC1001");
    EXPECT_EQ(account.folderName, QStringLiteral("マイフォルダ"));
    EXPECT_EQ(account.limitCount, 50);
    EXPECT_EQ(account.usedCount, 3);
    // The date comes with its own valid flag, which is checked apart from the value.
    EXPECT_TRUE(account.limitDate.valid);
    EXPECT_EQ(account.limitDate.value.date(), QDate(2027, 3, 31));
    EXPECT_EQ(account.errorCode, 0);

    AccountInfo refused;
    ASSERT_EQ(client.Login(QStringLiteral("taro@example.jp"), QStringLiteral("wrong&<pw>"), refused, message), 1);
    EXPECT_EQ(refused.errorCode, 2);
    EXPECT_EQ(f.fields()["password"].toString(), "wrong&amp;&lt;pw&gt;");  // escaped, then form-encoded
    // Cutting at the first colon drops a port, so the check holds whichever port the server
    // listens on.
    EXPECT_EQ(f.server.lastRequest()["headers"].toObject()["Host"].toString().section(':', 0, 0), "127.0.0.1");
}

TEST(ServiceClient, AccountRequestsReadTheirCodesAndSendErrorsGiveMinusOneOrTwo)
{
    Fixture f;
    ServiceClient client(QStringLiteral("Software\\Korvath\\Tessaro"));
    ServiceResult result;
    EXPECT_EQ(client.RegisterUser(QStringLiteral("new@example.jp"), QStringLiteral("pass1234"), result), 1);
    EXPECT_EQ(f.fields()["mode"].toString(), "regist");
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.message, QStringLiteral("仮登録しました"));
    ServiceResult again;
    // The server remembers the first registration, so the same address now gives code 1 where it
    // gave 0 before. The order of the two calls matters.
    client.RegisterUser(QStringLiteral("new@example.jp"), QStringLiteral("pass1234"), again);
    EXPECT_EQ(again.code, 1);
    ServiceResult reminder;
    client.SendPasswordReminder(QStringLiteral("taro@example.jp"), reminder);
    EXPECT_EQ(f.fields()["mode"].toString(), "forgotpassword");
    EXPECT_EQ(reminder.code, 0);

    AccountInfo status;
    EXPECT_EQ(client.GetUserStatus(QStringLiteral("taro@example.jp"), status), 1);
    EXPECT_EQ(status.regist, 1);

    // An HTTP error still counts as an answer: the call returns 1, and the failure shows as code
    // -2 with the text of SendErrorMessage(3).
    f.server.behave({QJsonObject{{"status", 500}}});
    ServiceResult failed;
    EXPECT_EQ(client.ChangePassword(QStringLiteral("taro@example.jp"), QStringLiteral("x"), failed), 1);
    EXPECT_EQ(failed.code, -2);
    EXPECT_EQ(failed.message, ServiceClient::SendErrorMessage(3));

    // The authority file stays the right one, so the refused connection is the one thing that can
    // fail. A new client is built after each change of configuration.
    AerieServer::configure(QStringLiteral("127.0.0.1:1"), f.server.caFile());  // nobody listens
    ServiceClient nowhere(QStringLiteral("Software\\Korvath\\Tessaro"));
    ServiceResult unreachable;
    nowhere.ChangeMailAddress(QStringLiteral("a@b.jp"), QStringLiteral("c@d.jp"), unreachable);
    EXPECT_EQ(unreachable.code, kNotSent);
    EXPECT_TRUE(unreachable.message.contains(QStringLiteral("インターネットに接続されていません")));

    // The server's own certificate, not trusted without its authority: said as such.
    AerieServer::configure(f.server.host(), QString());
    // The host is the running server again, but no authority is given, so the TLS handshake fails.
    // The code is kNotSent as for the unreachable host, and the message alone tells the two apart.
    ServiceClient untrusted(QStringLiteral("Software\\Korvath\\Tessaro"));
    ServiceResult refused;
    untrusted.ChangeMailAddress(QStringLiteral("a@b.jp"), QStringLiteral("c@d.jp"), refused);
    EXPECT_EQ(refused.code, kNotSent);
    EXPECT_TRUE(refused.message.contains(QStringLiteral("証明書"))) << refused.message.toStdString();
}

TEST(ServiceClient, AnUploadToTheFreeAreaIsListedAfterwards)
{
    Fixture f;
    UploadFiles files;
    ServiceClient client(QStringLiteral("Software\\Korvath\\Tessaro"));
    QString message;
    // The two null pointers decline the file id and access code, which the quick share test below
    // does ask for.
    ASSERT_EQ(client.Upload(message, QStringLiteral("nick"), QStringLiteral("リビング"), files.archive, files.thumbnail,
                            nullptr, nullptr),
              1)
        << message.toStdString();
    EXPECT_EQ(f.script(), "/cgi-bin/uplist.pl");
    EXPECT_EQ(f.fields()["mode"].toString(), "upload");
    EXPECT_EQ(f.fields()["user"].toString(), "nick");
    // The first element is the file's name as sent: the bare name, without the temporary folder's
    // path.
    EXPECT_EQ(f.server.lastRequest()["files"].toObject()["file2"].toArray()[0].toString(), "thumbnail.png");

    ServiceList list;
    ASSERT_EQ(client.GetDataList(message, list), 1);
    ASSERT_EQ(list.names.size(), 1);
    EXPECT_EQ(QString::fromUtf8(list.names[0]).isEmpty(), false);
    EXPECT_TRUE(list.thumbs[0].startsWith("https://127.0.0.1:"));  // the server names its scheme

    // The same name again: the check says so and hands back the listed item.
    int status = -1;
    QString statusMessage, id, name, regTime, user, thumb, size;
    // The return value says that the check was answered; status says what the answer was. Starting
    // status at -1 keeps an untouched variable from passing as 1.
    EXPECT_EQ(client.UploadCheck(message, QStringLiteral("nick"), QStringLiteral("リビング"), status, statusMessage, id,
                                 name, regTime, user, thumb, size),
              1);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(name, QStringLiteral("リビング"));
    EXPECT_EQ(id, QString::fromLatin1(list.ids[0]));

    QString deleted;
    // The id comes from the check above, so this also shows that the check's id is good for a
    // deletion.
    EXPECT_EQ(client.DeleteData(deleted, id), 1);
    ServiceList empty;
    // An empty area returns 0, as an unconfigured host does in the first test. The message is what
    // separates the two.
    EXPECT_EQ(client.GetDataList(message, empty), 0);
    EXPECT_EQ(message, QStringLiteral("データがありません"));

    // An archive without the scene file is refused by the service, with its message.
    QTemporaryDir dir;
    QFile bad(dir.filePath("bad.zip"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // Four signature bytes and 18 zeros make the 22-byte end record of a ZIP with no entries. The
    // file is thus a well-formed archive, and the refusal is about its contents.
    bad.write("PK\x05\x06" + QByteArray(18, '\0'));
    // Closing flushes the bytes, since the upload opens the file again by its name.
    bad.close();
    EXPECT_EQ(client.Upload(message, QStringLiteral("nick"), QStringLiteral("x"), bad.fileName(), files.thumbnail,
                            nullptr, nullptr),
              0);
    EXPECT_TRUE(message.contains(QStringLiteral("house.aer")));
}

TEST(ServiceClient, TheQuickShareModeUsesItsScriptAndReadsTheFileId)
{
    Fixture f;
    // The mode is set before the client is built and the upload sent. The fixture's destructor
    // puts it back.
    theApp().applicationType = 2;
    UploadFiles files;
    ServiceClient client(QStringLiteral("Software\\Korvath\\Tessaro"));
    QString message, fileId, accessCode = QStringLiteral("unchanged");
    ASSERT_EQ(client.Upload(message, QStringLiteral("nick"), QStringLiteral("共有"), files.archive, files.thumbnail,
                            &fileId, &accessCode),
              1);
    EXPECT_EQ(f.script(), "/cgi-bin/uplist-ar.pl");
    // The nickname is passed to Upload as in the free area test, but this mode leaves it out of
    // the form.
    EXPECT_FALSE(f.fields().contains("user"));
    EXPECT_FALSE(fileId.isEmpty());
    EXPECT_TRUE(accessCode.startsWith("FREE"));
}

TEST(ServiceClient, MemberAreaRequestsCarryTheUserAndAccessCode)
{
    Fixture f;
    UploadFiles files;
    ServiceClient client(QStringLiteral("Software\\Korvath\\Tessaro"));
    QString message;
    // The ampersands in the nickname and the address are there for the escaping: the recorded
    // fields below hold &amp; where the arguments held a plain &.
    ASSERT_EQ(client.UploadPro("1001", "AC1001", message, QStringLiteral("a&b"), QStringLiteral("書斎"),
                               QStringLiteral("メモ"), QStringLiteral("https://example.jp/?a=1&b=2"), files.archive,
                               files.thumbnail, "1", "0"),
              1)
        << message.toStdString();
    EXPECT_EQ(f.fields()["user"].toString(), "a&amp;b");
    EXPECT_EQ(f.fields()["url"].toString(), "https://example.jp/?a=1&amp;b=2");
    EXPECT_EQ(f.fields()["madoriflag"].toString(), "0");

    ServiceList list;
    ASSERT_EQ(client.GetDataListPro("1001", "AC1001", QString(), message, list, "1"), 1);
    EXPECT_EQ(list.accessCodes.size(), 1);
    const QString id = QString::fromLatin1(list.ids[0]);
    QString user, name, comment, url, image;
    ASSERT_EQ(client.GetItemPro("1001", "AC1001", id, user, name, comment, url, image, message), 1);
    // The item comes back with a plain ampersand although &amp; was sent, so the escaping does not
    // show to the caller after a round trip.
    EXPECT_EQ(user, "a&b");
    EXPECT_EQ(comment, QStringLiteral("メモ"));
    int status = -1;
    // The new name is the one that the check below asks about, so this change has to come first.
    ASSERT_EQ(client.SetItemPro("1001", "AC1001", id, "nick", QStringLiteral("寝室"), "", "", message, status), 1);
    EXPECT_EQ(status, 0);
    ServiceResult check;
    // Unlike UploadCheck, which returned 1 for a name already in use, this call returns 0 for one
    // and puts the 1 in check.code.
    EXPECT_EQ(client.UploadCheckPro("AC1001", "nick", QStringLiteral("寝室"), check, "1"), 0);
    EXPECT_EQ(check.code, 1);
    EXPECT_EQ(client.DeleteDataPro("1001", "AC1001", message, id, "1"), 1);

    QString code;
    // The calls below name the folder by the code given here. The angle brackets in its name must
    // survive the trip to the server and back.
    ASSERT_EQ(client.CreateFolder("1001", QStringLiteral("新しい<フォルダ>"), code, message), 1);
    EXPECT_TRUE(code.startsWith("AC"));
    QString folderName;
    ASSERT_EQ(client.GetFolderInfo("1001", code, folderName), 1);
    EXPECT_EQ(folderName, QStringLiteral("新しい<フォルダ>"));
    EXPECT_EQ(client.RenameFolder("1001", code, QStringLiteral("改名"), message), 1);
    QString reply;
    EXPECT_EQ(client.ListFolders("1001", reply, message), 1);
    EXPECT_TRUE(reply.contains(QStringLiteral("改名")));
    // Both deletions return 1, because both were answered. An empty message means accepted; the
    // second finds the folder gone and says so in the message.
    EXPECT_EQ(client.DeleteFolder("1001", code, QStringLiteral("改名"), message), 1);
    EXPECT_EQ(message, QString());  // accepted
    EXPECT_EQ(client.DeleteFolder("1001", code, QStringLiteral("改名"), message), 1);
    EXPECT_EQ(message, QStringLiteral("フォルダがありません"));
}
