// The XML export read by an independent reader: Debian's python3 checks the MD5 against
// hashlib, decodes the Base64 and parses the document with xml.etree, whose element and
// attribute order and values are compared with the layout.
#include "document/DocumentFixture.h"

#include "document/contents/CContentsDataSet.h"
#include "document/contents/CContentsSetManager.h"
#include "document/contents/CStorageContentsData.h"
#include "elements/leader/skLeader.h"
#include "elements/polyline/skPolyline.h"
#include "elements/string/skString.h"
#include "exchange/xml/XmlExport.h"
#include "uikit/CTSFileDialog.h"

#include <QProcess>

using namespace doctest;

namespace {

// The first 32 bytes are the hex MD5 and the rest is the Base64 text; the digest covers that text,
// not the decoded document. With validate=True any character outside the Base64 alphabet, a line
// break included, is an error. The root prints as its tag alone, a child as its tag and attribute
// names, an item indented by two spaces with its values, so each line of output has a fixed place
// to test.
const char* kChecker = R"(
import base64, hashlib, sys, xml.etree.ElementTree as ET
data = open(sys.argv[1], 'rb').read()
digest, body = data[:32].decode('ascii'), data[32:]
assert digest == hashlib.md5(body).hexdigest(), 'md5'
root = ET.fromstring(base64.b64decode(body, validate=True))
print(root.tag)
for child in root:
    print(child.tag, ' '.join(child.attrib.keys()))
    for item in child:
        print(' ', item.tag, '|'.join(f'{k}={v}' for k, v in item.attrib.items()))
)";

class XmlExportTest : public DocumentTest
{
protected:
    // A failed assert or a parse error in the script ends python with a non-zero status, and its
    // traceback becomes the failure message. The checks are EXPECT because ASSERT needs a function
    // that returns void.
    QString Check(const QString& file)
    {
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(kChecker), file});
        EXPECT_TRUE(python.waitForFinished(30000));
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        return QString::fromUtf8(python.readAllStandardOutput());
    }
};

TEST_F(XmlExportTest, TheFileIsTheMd5OfItsBase64TextAndAnOrderedDocument)
{
    // The colour holds red in its lowest byte: 0x8000FF is red FF, green 00, blue 80, which the
    // file must give as #ff0080.
    add(new skPolyline(5, 0, 0, 0x8000FF, std::vector<skPoint>{{0, 0}, {10, 40}}));
    add(new skString(5, 0, {1, 2}, 0, 0x11, 0, QStringLiteral("会議室 <A&B>"), QStringLiteral("ＭＳ ゴシック"), 300.0, 0.0));
    auto* leader = new skLeader(7, 0, 0, 2, 0, QStringLiteral("AB\nCD"), QStringLiteral("ＭＳ ゴシック"), 0, 0, 5, 250.0,
                                0.5, 8.0);
    leader->AddPoint({0, 0});
    leader->AddPoint({5, 5});
    add(leader);
    auto contents = std::make_unique<CContentsDataSet>(42, 0);
    contents->SetData(std::make_unique<CStorageContentsData>(QStringLiteral("品名"), 0, QStringLiteral("書類 & 図面")));
    document->GetContentsSets().AddSet(std::move(contents));
    const QString file = path(QStringLiteral("layout.xml"));
    QString error;
    ASSERT_TRUE(XmlExport::Write(*document, file, &error)) << error.toStdString();
    // Dropping empty parts removes the piece after the last line break, so the last entry is the
    // last item printed.
    const QStringList lines = Check(file).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 6) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("TessaroData"));
    EXPECT_EQ(lines[1], QStringLiteral("primitivelist pidmax"));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("  polyline PID="))) << lines[2].toStdString();
    EXPECT_TRUE(lines[2].contains(QStringLiteral("|layer=5|points=0.000000,0.000000 10.000000,40.000000|stroke=#ff0080|stroke-width=1|")))
        << lines[2].toStdString();
    EXPECT_TRUE(lines[3].contains(QStringLiteral("|string=会議室 <A&B>|"))) << lines[3].toStdString();
    EXPECT_TRUE(lines[4].contains(QStringLiteral("|string1=AB|string2=CD|"))) << lines[4].toStdString();
    // print() puts a space after the tag even when no attribute names follow, so the trailing
    // space shows that the element has no attributes.
    EXPECT_EQ(lines[lines.size() - 2], QStringLiteral("contents "));
    EXPECT_EQ(lines.last(), QStringLiteral("  item PID=42"));
}

TEST_F(XmlExportTest, TheCommandReportsAFileItCannotWrite)
{
    // The folder "missing" is not created here, so the path answered cannot be opened for writing.
    const FileDialogHandler previous = FileDialogs::SetHandler([this](const FileDialogRequest& request) {
        EXPECT_EQ(request.defaultExtension, QStringLiteral("xml"));
        return FileDialogAnswer{true, path(QStringLiteral("missing/layout.xml")), false};
    });
    XmlExport::OnExportXml(*document);
    // Put back before the assertions: a failing ASSERT leaves the test at once, and the handler
    // holds a pointer to this fixture.
    FileDialogs::SetHandler(previous);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("layout.xml"))) << boxes[0].toStdString();
}

} // namespace
