// Downloads against a real local web server (tests/data/web/test_server.py on 127.0.0.1), over
// http and over https with a certificate authority made for the test by openssl: the file under
// the address's name, a redirect keeping the first name, a missing length, answers and transfers
// that fail or are cancelled leaving nothing in the folder, passwords only over https, an
// untrusted certificate and an https-to-http redirect refused, and the names an address gives.
#include "WebTestServer.h"

#include "app/mainframe/ShellDialogs.h"
#include "app/services/DownloadUrlToFile.h"
#include "app/services/UrlDownload.h"
#include "platform/resource/ResourceLibrary.h"
#include "platform/ui/LibraryResources.h"
#include "support/UsersFileWriting.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

using UrlDownload::Outcome;

bool run(const QString& folder, const QStringList& arguments)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral("openssl"), arguments);
    return process.waitForFinished(60000) && process.exitCode() == 0;
}

// A throwaway authority with a server certificate for 127.0.0.1, and a second authority that
// signed nothing of the server's.
struct TestAuthority
{
    QTemporaryDir folder;
    bool made = false;

    TestAuthority()
    {
        const QString dir = folder.path();
        QFile ext(dir + QStringLiteral("/ext.cnf"));
        made = ext.open(QIODevice::WriteOnly) && ext.write("subjectAltName=IP:127.0.0.1\n") > 0;
        ext.close();
        auto authority = [&](const QString& name) {
            return run(dir, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", name + ".key", "-out",
                             name + ".pem", "-days", "2", "-subj", "/CN=" + name});
        };
        made = made && authority(QStringLiteral("ca")) && authority(QStringLiteral("other"))
               && run(dir, {"req", "-newkey", "rsa:2048", "-nodes", "-keyout", "server.key", "-out", "server.csr",
                            "-subj", "/CN=127.0.0.1"})
               && run(dir, {"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                            "-CAcreateserial", "-out", "server.pem", "-days", "2", "-extfile", "ext.cnf"});
    }
    QString Path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }
    QList<QSslCertificate> Certificates(const char* name) const
    {
        return QSslCertificate::fromPath(Path(name));
    }
};

class RecordedProgress : public UrlDownload::Progress
{
public:
    void Status(const QString& text) override { statuses << text; }
    void Bar(int percent) override
    {
        bars.push_back(percent);
        if (cancelAt >= 0 && percent >= cancelAt)
            cancelled = true;
    }
    bool Cancelled() override { return cancelled; }

    QStringList statuses;
    std::vector<int> bars;
    int cancelAt = -1;
    bool cancelled = false;
};

class UrlDownloadTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_GT(http.Port(), 0) << "the test server did not start"; }

    QString Http(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(http.Port()).arg(path); }
    UrlDownload::Result Fetch(const QString& address, const UrlDownload::Options& options = {})
    {
        return UrlDownload::Fetch(address, folder.path(), progress, options);
    }
    QStringList Files() const
    {
        return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QByteArray Read(const QString& name) const
    {
        QFile file(folder.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    WebTestServer http;
    QTemporaryDir folder;
    RecordedProgress progress;
};

TEST_F(UrlDownloadTest, APartFileComesUnderItsName)
{
    const UrlDownload::Result result = Fetch(Http(QStringLiteral("/files/chair.m3d")));
    EXPECT_EQ(result.outcome, Outcome::Done);
    EXPECT_EQ(result.name, "chair.m3d");
    EXPECT_EQ(Files(), QStringList{"chair.m3d"});
    EXPECT_EQ(Read("chair.m3d").size(), 4096);
    EXPECT_TRUE(Read("chair.m3d").startsWith("part file chair.m3d"));
    EXPECT_EQ(progress.bars.back(), 100);
}

TEST_F(UrlDownloadTest, ARedirectKeepsTheFirstName)
{
    const UrlDownload::Result result = Fetch(Http(QStringLiteral("/redirect/desk.m3d")));
    EXPECT_EQ(result.outcome, Outcome::Done);
    EXPECT_EQ(Files(), QStringList{"desk.m3d"});
    EXPECT_TRUE(Read("desk.m3d").startsWith("part file chair.m3d"));
}

TEST_F(UrlDownloadTest, WithoutALengthTheBarIsBusyAndTheFileWhole)
{
    EXPECT_EQ(Fetch(Http(QStringLiteral("/no-length/desk.m3d"))).outcome, Outcome::Done);
    EXPECT_EQ(Read("desk.m3d").size(), 10000);
    EXPECT_NE(std::find(progress.bars.begin(), progress.bars.end(), -1), progress.bars.end());
    EXPECT_LE(*std::max_element(progress.bars.begin(), progress.bars.end()), 100);
}

TEST_F(UrlDownloadTest, FailuresKeepNothing)
{
    // An existing file of the name stays as it was.
    {
        QFile kept(folder.filePath(QStringLiteral("kept.m3d")));
        ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
        kept.write("mine");
    }
    int asked = 0;
    UrlDownload::Options options;
    options.askPassword = [&](const QUrl&, QString& user, QString& password) {
        ++asked;
        user = QStringLiteral("user");
        password = QStringLiteral("pass");
        return true;
    };
    const QString cases[] = {
        Http(QStringLiteral("/missing/kept.m3d")),         // an error page is no part file
        Http(QStringLiteral("/redirect-twice/kept.m3d")),  // one redirect at most
        Http(QStringLiteral("/no-location/kept.m3d")),
        Http(QStringLiteral("/short/kept.m3d")),           // the body breaks off
        Http(QStringLiteral("/secret/kept.m3d")),          // no password over plain http
        QStringLiteral("http://user:pass@127.0.0.1:%1/secret/kept.m3d").arg(http.Port()),
        QStringLiteral("ftp://127.0.0.1/kept.m3d"),
        Http(QStringLiteral("/")),                         // no name
        QStringLiteral("http://127.0.0.1:1/kept.m3d"),     // nobody answers
    };
    for (const QString& address : cases) {
        EXPECT_EQ(Fetch(address, options).outcome, Outcome::Failed) << address.toStdString();
        EXPECT_EQ(Files(), QStringList{"kept.m3d"}) << address.toStdString();
        EXPECT_EQ(Read("kept.m3d"), "mine") << address.toStdString();
    }
    EXPECT_EQ(asked, 0);
}

TEST_F(UrlDownloadTest, ACancelHalfWayKeepsNothing)
{
    progress.cancelAt = 30;
    EXPECT_EQ(Fetch(Http(QStringLiteral("/slow/desk.m3d"))).outcome, Outcome::Cancelled);
    EXPECT_TRUE(Files().isEmpty());
}

TEST(UrlDownloadNames, AreCheckedPlainNames)
{
    const struct { const char* address; const char* name; } cases[] = {
        {"http://h/parts/chair.m3d", "chair.m3d"},
        {"http://h/parts/%E6%A4%85%E5%AD%90.m3d", "椅子.m3d"},
        {"http://h/a%20b.m3d?x=1#y", "a b.m3d"},
        {"http://h/parts/", ""},
        {"http://h", ""},
        {"http://h/%2E%2E", ""},
        {"http://h/%2E", ""},
        {"http://h/a%2Fb.m3d", ""},
        {"http://h/a%5Cb.m3d", ""},
        {"http://h/a%0Ab.m3d", ""},
        {"http://h/a%7Fb.m3d", ""},
        {"http://h/..%2F..%2Fetc%2Fpasswd", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UrlDownload::DownloadName(QUrl(QString::fromUtf8(c.address))), QString::fromUtf8(c.name)) << c.address;
}

// The routine behind its progress dialog (from the resource library): a download, and Cancel
// pressed half-way.
TEST_F(UrlDownloadTest, TheDialogShowsTheDownloadAndItsCancelStopsIt)
{
    if (!QFileInfo::exists(QStringLiteral(TESSARO_BIN_DIR "/libRes.so")))
        GTEST_SKIP() << "libRes.so is not built in this tree";
    const auto library = platform::resource::ResourceLibrary::load(QStringLiteral(TESSARO_BIN_DIR));
    platform::ui::LibraryResources source(*library);
    platform::ui::ResourceSource* previous = platform::ui::setResourceSource(&source);
    QString name;
    EXPECT_EQ(DownloadUrlToFile(folder.path(), nullptr, Http(QStringLiteral("/files/chair.m3d")), name), 1);
    EXPECT_EQ(name, "chair.m3d");
    EXPECT_EQ(Read("chair.m3d").size(), 4096);

    QString title;
    QTimer press;
    QObject::connect(&press, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<skProgressDialog*>(widget); dialog && dialog->isVisible()) {
                title = dialog->windowTitle();
                dialog->OnCancel();
            }
    });
    press.start(300);
    EXPECT_EQ(DownloadUrlToFile(folder.path(), nullptr, Http(QStringLiteral("/slow/desk.m3d")), name), 0);
    EXPECT_EQ(title, "ダウンロード");
    EXPECT_EQ(Files(), QStringList{"chair.m3d"});
    platform::ui::setResourceSource(previous);
}

class SecureDownloadTest : public UrlDownloadTest
{
protected:
    void SetUp() override
    {
        UrlDownloadTest::SetUp();
        ASSERT_TRUE(authority.made) << "openssl could not make the test authority";
        https = std::make_unique<WebTestServer>(QStringList{"--cert", authority.Path("server.pem"), "--key",
                                                         authority.Path("server.key"), "--http-port",
                                                         QString::number(http.Port())});
        ASSERT_GT(https->Port(), 0);
        trusted.extraCertificates = authority.Certificates("ca.pem");
    }
    QString Https(const QString& path) const
    {
        return QStringLiteral("https://127.0.0.1:%1%2").arg(https->Port()).arg(path);
    }

    TestAuthority authority;
    std::unique_ptr<WebTestServer> https;
    UrlDownload::Options trusted;
};

TEST_F(SecureDownloadTest, AVerifiedServerIsTaken)
{
    EXPECT_EQ(Fetch(Https(QStringLiteral("/files/chair.m3d")), trusted).outcome, Outcome::Done);
    EXPECT_EQ(Read("chair.m3d").size(), 4096);
}

TEST_F(SecureDownloadTest, AnUntrustedCertificateOrARedirectToHttpIsRefused)
{
    UrlDownload::Options other;
    other.extraCertificates = authority.Certificates("other.pem");
    EXPECT_EQ(Fetch(Https(QStringLiteral("/files/chair.m3d")), other).outcome, Outcome::Failed);
    EXPECT_EQ(Fetch(Https(QStringLiteral("/files/chair.m3d"))).outcome, Outcome::Failed);
    EXPECT_EQ(Fetch(Https(QStringLiteral("/to-http/chair.m3d")), trusted).outcome, Outcome::Failed);
    EXPECT_TRUE(Files().isEmpty());
}

TEST_F(SecureDownloadTest, APasswordIsAskedOnceOverHttps)
{
    const struct { const char* password; bool answered; Outcome outcome; } cases[] = {
        {"pass", true, Outcome::Done},
        {"wrong", true, Outcome::Failed},
        {"pass", false, Outcome::Failed},
    };
    for (const auto& c : cases) {
        int asked = 0;
        UrlDownload::Options options = trusted;
        options.askPassword = [&](const QUrl& url, QString& user, QString& password) {
            ++asked;
            EXPECT_EQ(url.scheme(), "https");
            user = QStringLiteral("user");
            password = QString::fromLatin1(c.password);
            return c.answered;
        };
        QFile::remove(folder.filePath(QStringLiteral("desk.m3d")));
        EXPECT_EQ(Fetch(Https(QStringLiteral("/secret/desk.m3d")), options).outcome, c.outcome) << c.password;
        EXPECT_EQ(asked, 1) << c.password;
        EXPECT_EQ(Files().size(), c.outcome == Outcome::Done ? 1 : 0) << c.password;
    }
}

} // namespace

// A download replaces a same-named file only when complete, keeping what the user gave it.
TEST_F(UrlDownloadTest, ADownloadReplacesItsFileAsEveryUsersFileIs)
{
    userfile::ExpectWrittenAsAUsersFile(QStringLiteral("chair.m3d"), [&](const QString&, const QString& into) {
        RecordedProgress progress;
        return UrlDownload::Fetch(Http(QStringLiteral("/files/chair.m3d")), into, progress).outcome ==
               UrlDownload::Outcome::Done;
    });
}
