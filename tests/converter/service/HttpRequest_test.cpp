// HTTP requests against the local HTTPS service: the bytes that arrive, status codes,
// redirects, refused certificates, time-outs, oversized replies and the proxy.
#include "AerieServer.h"
#include "converter/service/HttpRequest.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using converter_test::AerieServer;

namespace {

// The script can be changed, while host, port and the test CA come from the running server.
// Without that CA its certificate would be refused as untrusted.
HttpRequest requestTo(const AerieServer& server, const char* script = "/cgi-bin/uplist.pl")
{
    HttpRequest request;
    request.SetSecure(1);
    request.SetServer(server.host().toLatin1(), script);
    request.SetCaFile(server.caFile());
    return request;
}

}  // namespace

TEST(HttpRequest, AFormArrivesAsEncodedPairsEachIntroducedByAnAmpersand)
{
    AerieServer server;
    HttpRequest request = requestTo(server);
    // AddField returns the number of fields so far.
    EXPECT_EQ(request.AddField("mode", "upcheck"), 1);
    EXPECT_EQ(request.AddField("title", "a&b=c &amp; \x93\xfa"), 2);  // CP932 bytes
    ASSERT_EQ(request.PostForm(), HttpRequest::Ok);
    // In the value & becomes %26 and = becomes %3D, a blank becomes %20 and not +, and the bytes
    // 93 FA become %93%FA. The text &amp; is not read as an entity; its & and ; are encoded like
    // the others.
    EXPECT_EQ(server.lastBody(), "&mode=upcheck&title=a%26b%3Dc%20%26amp%3B%20%93%FA");
    const QJsonObject fields = server.lastRequest()["fields"].toObject();
    EXPECT_EQ(fields["title"].toString(), QString::fromUtf8("a&b=c &amp; 日"));
    EXPECT_EQ(server.lastRequest()["headers"].toObject()["User-Agent"].toString(), "HTTP");
    EXPECT_TRUE(request.GetResponse().contains("<id>0</id>"));
}

TEST(HttpRequest, AMultipartPostCarriesItsFilesAndEndsWithTheTestPart)
{
    AerieServer server;
    QTemporaryDir dir;
    // A file that holds the old fixed boundary: the boundary chosen must not occur in it.
    QFile file(dir.filePath("data.bin"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The length is given because the content holds a zero byte, at which a plain C string would
    // end.
    file.write("-------------------------------XXXXX\r\n\0binary", 44);
    file.close();
    HttpRequest request = requestTo(server, "/cgi-bin/nowhere.pl");
    request.AddField("mode", "x");
    request.AddFileField("file1", dir.filePath("data.bin"));
    QByteArray body, boundary;
    // The boundary is handed back with the body because it is chosen to suit the files' content,
    // and a test cannot know it beforehand.
    ASSERT_TRUE(request.MultipartBody(body, boundary));
    EXPECT_FALSE(QByteArray("-------------------------------XXXXX\r\n\0binary", 44).contains(boundary));
    EXPECT_TRUE(body.contains("; filename=\"data.bin\"\nContent-Type: application/octet-stream\r\n\r\n"));
    EXPECT_TRUE(body.endsWith("name=\"test\"\r\n\r\ntest\r\n--" + boundary + "--\r\n"));
    // The server records the request before it refuses the script, so the parts received can still
    // be checked below.
    EXPECT_EQ(request.PostMultipart(), HttpRequest::Refused);  // the script is unknown: 404
    const QJsonObject received = server.lastRequest();
    EXPECT_EQ(received["files"].toObject()["file1"].toArray()[1].toInt(), 44);
    EXPECT_EQ(received["fields"].toObject()["test"].toString(), "test");

    // Without a field or a file the test part is still there, so the body is not empty.
    HttpRequest none = requestTo(server, "/cgi-bin/nowhere.pl");
    ASSERT_TRUE(none.MultipartBody(body, boundary));
    EXPECT_TRUE(body.endsWith("test\r\n--" + boundary + "--\r\n"));
    // A file that cannot be read is a send error; nothing goes out.
    const int before = server.requests().size();
    HttpRequest missing = requestTo(server);
    missing.AddFileField("file1", dir.filePath("missing.zip"));
    EXPECT_EQ(missing.PostMultipart(), HttpRequest::SendFailed);
    EXPECT_EQ(server.requests().size(), before);
}

TEST(HttpRequest, StatusCodesRedirectsAndReplies)
{
    AerieServer server;
    const QString same = QStringLiteral("https://%1/cgi-bin/uplist.pl").arg(server.host());
    struct Case {
        const char* what;
        // Entries answer the requests in order, and after the last one the server answers as
        // usual. Two redirects therefore take three requests: two that are redirected and one that
        // succeeds.
        QJsonArray behaviour;
        int result;
        int requests;  // how many reached the server
    };
    // At a third redirect the client gives up without a fourth request, so the count is 3 again.
    // For the redirects that are refused the count stays 1: the form and its password are not sent
    // on.
    const Case cases[] = {
        {"404", {QJsonObject{{"status", 404}}}, HttpRequest::Refused, 1},
        {"407", {QJsonObject{{"status", 407}}}, HttpRequest::Refused, 1},
        {"500", {QJsonObject{{"status", 500}}}, HttpRequest::Refused, 1},
        {"two redirects within the host", {QJsonObject{{"redirect", same}}, QJsonObject{{"redirect", same}}}, HttpRequest::Ok, 3},
        {"a third redirect", {QJsonObject{{"redirect", same}}, QJsonObject{{"redirect", same}}, QJsonObject{{"redirect", same}}},
         HttpRequest::TooManyRedirects, 3},
        {"a redirect without Location", {QJsonObject{{"redirect", ""}}}, HttpRequest::Refused, 1},
        {"a redirect to plain HTTP", {QJsonObject{{"redirect", "http://" + server.host() + "/cgi-bin/uplist.pl"}}},
         HttpRequest::Refused, 1},
        {"a redirect to another host", {QJsonObject{{"redirect", "https://localhost:" + QString::number(server.port) + "/x"}}},
         HttpRequest::Refused, 1},
        {"305 names a proxy", {QJsonObject{{"redirect", same}, {"code", 305}}}, HttpRequest::Refused, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.behave(c.behaviour);
        const int before = server.requests().size();
        HttpRequest request = requestTo(server);
        request.AddField("mode", "upcheck");
        request.AddField("password", "secret");
        EXPECT_EQ(request.PostForm(), c.result);
        EXPECT_EQ(server.requests().size() - before, c.requests);
        // Empties the queue, so that no prepared answer is left for the next case.
        server.behave({});
    }
    // A reply with a zero byte is cut there.
    server.behave({QJsonObject{{"zero", true}}});
    HttpRequest request = requestTo(server);
    ASSERT_EQ(request.PostForm(), HttpRequest::Ok);
    EXPECT_EQ(request.GetResponse(), "<respons><id>0</id>");
}

TEST(HttpRequest, CertificatesForAnotherNameOutOfDateOrUntrustedAreRefused)
{
    for (const char* kind : {"other-name", "expired"}) {
        SCOPED_TRACE(kind);
        AerieServer server(kind);
        HttpRequest request = requestTo(server);
        EXPECT_EQ(request.PostForm(), HttpRequest::CertificateRefused);
        // The certificate is judged while the connection is set up, before the form is sent, so
        // the service records nothing.
        EXPECT_TRUE(server.requests().isEmpty());
    }
    AerieServer server;
    HttpRequest untrusted = requestTo(server);
    // The server and its good certificate are unchanged; taking away the test CA is enough for a
    // refusal.
    untrusted.SetCaFile({});
    EXPECT_EQ(untrusted.PostForm(), HttpRequest::CertificateRefused);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST(HttpRequest, AStalledOrOversizedReplyIsASendError)
{
    AerieServer server;
    // The first entry is for the stalled request and the second for the big one, so the two posts
    // must keep their order. The big reply has 17 * 1024 * 1024 = 17825792 bytes.
    server.behave({QJsonObject{{"stall", 5}}, QJsonObject{{"big", 17 * 1024 * 1024}}});
    HttpRequest stalled = requestTo(server);
    // Shorter limits let the request give up while the server is still stalling; the big request
    // below keeps the default limits.
    stalled.SetTimeouts(1000, 3000);
    EXPECT_EQ(stalled.PostForm(), HttpRequest::SendFailed);
    HttpRequest big = requestTo(server);
    EXPECT_EQ(big.PostForm(), HttpRequest::SendFailed);
}

TEST(HttpRequest, TheProxyTunnelsWithItsCredentialsAndRefusesWithout)
{
    AerieServer server;
    const QByteArray proxy = "127.0.0.1:" + QByteArray::number(server.proxyPort);
    HttpRequest without = requestTo(server);
    without.SetProxy("unused:1", proxy);  // HTTPS takes the second
    without.AddField("mode", "delelist");
    EXPECT_EQ(without.PostForm(), HttpRequest::Refused);  // 407
    // It is the proxy that answers 407, before a tunnel exists, so the service behind it sees no
    // request.
    EXPECT_TRUE(server.requests().isEmpty());

    HttpRequest with = requestTo(server);
    with.SetProxy("unused:1", proxy);
    with.SetProxyCredentials("proxyuser", "proxypass", "", "");
    with.AddField("mode", "delelist");
    EXPECT_EQ(with.PostForm(), HttpRequest::Ok);
    EXPECT_EQ(server.requests().size(), 1);
}

TEST(HttpRequest, HeaderValuesAreReadToTheirLineEnd)
{
    const QByteArray headers = "HTTP/1.1 302 Found\r\nLocation: https://a/b\r\nX: y\r\n";
    EXPECT_EQ(HttpRequest::GetHeaderValue(headers, "Location: "), "https://a/b");
    EXPECT_EQ(HttpRequest::GetHeaderValue(headers, "X: "), "y");
    // The name is matched with its case, and an empty name gives an empty value instead of the
    // first line.
    EXPECT_EQ(HttpRequest::GetHeaderValue(headers, "location: "), "");
    EXPECT_EQ(HttpRequest::GetHeaderValue(headers, ""), "");
}
