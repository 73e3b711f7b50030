// The converter's XML writer: documents read back by an independent parser (Python's
// xml.etree), handles that keep their document, and a save that fails keeping the old file.
#include "converter/service/CXMLWriter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

#include <sys/resource.h>

namespace {

// What Python's xml.etree makes of the file: every element as "path tag attributes [text]"
// in document order, attributes in the order the file gives them.
QStringList readByPython(const QString& path)
{
    static const char script[] = R"(
import sys, xml.etree.ElementTree as ET
def walk(e, depth):
    attrs = ' '.join('%s=%s' % kv for kv in e.attrib.items())
    print('%s%s %s [%s]' % ('.' * depth, e.tag, attrs, (e.text or '').strip()))
    for c in e: walk(c, depth + 1)
walk(ET.parse(sys.argv[1]).getroot(), 0)
)";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(script), path});
    if (!python.waitForFinished(10000) || python.exitCode() != 0)
        return {QStringLiteral("python failed: ") + QString::fromUtf8(python.readAllStandardError())};
    return QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(ConverterXmlWriter, WritesWhatAnIndependentParserReadsBackInOrder)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("folders.xml"));
    CXMLWriter writer;
    EXPECT_FALSE(writer.SaveXML(path)) << "nothing to save before a document";
    EXPECT_EQ(writer.AddChild(nullptr, QStringLiteral("x")), nullptr);

    const CXMLWriter::Element root = writer.CreateDocument(QStringLiteral("folders"), QStringLiteral("xml"),
                                                          QStringLiteral("version=\"1.0\" encoding=\"UTF-8\""));
    writer.SetNodeAttribute(root, QStringLiteral("count"), QStringLiteral("2"));
    const CXMLWriter::Element first = writer.AddChild(root, QStringLiteral("folder"));
    writer.SetNodeAttribute(first, QStringLiteral("id"), QStringLiteral("7"));
    writer.SetNodeAttribute(first, QStringLiteral("access"), QStringLiteral("A&B<\"C\">"));
    writer.SetNodeAttribute(first, QStringLiteral("id"), QStringLiteral("8")); // keeps its place
    writer.SetNodeText(writer.AddChild(first, QStringLiteral("name")), QStringLiteral("会議室 & <応接>"));
    const CXMLWriter::Element second = writer.AddChild(root, QStringLiteral("folder"));
    writer.AddChild(second, QStringLiteral("dropped"));
    writer.SetNodeText(second, QStringLiteral("マイフォルダ"));
    ASSERT_TRUE(writer.SaveXML(path));

    EXPECT_TRUE(fileBytes(path).startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_EQ(readByPython(path), (QStringList{QStringLiteral("folders count=2 []"),
                                               QStringLiteral(".folder id=8 access=A&B<\"C\"> []"),
                                               QStringLiteral("..name  [会議室 & <応接>]"),
                                               QStringLiteral(".folder  [マイフォルダ]")}));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("folders.xml")})
        << "no temporary file stays behind";

    // Without a processing instruction the document starts with its root.
    CXMLWriter plain;
    plain.SetNodeText(plain.CreateDocument(QStringLiteral("entry")), QStringLiteral("1"));
    const QString plainPath = folder.filePath(QStringLiteral("plain.xml"));
    ASSERT_TRUE(plain.SaveXML(plainPath));
    EXPECT_TRUE(fileBytes(plainPath).startsWith("<entry>"));
    EXPECT_EQ(readByPython(plainPath), QStringList{QStringLiteral("entry  [1]")});
}

TEST(ConverterXmlWriter, CopiesShareTheDocumentAndElementsOutliveTheirWriter)
{
    QTemporaryDir folder;
    CXMLWriter::Element child;
    CXMLWriter copy;
    {
        CXMLWriter writer;
        const CXMLWriter::Element root = writer.CreateDocument(QStringLiteral("list"));
        child = writer.AddChild(root, QStringLiteral("item"));
        copy = writer;
        EXPECT_EQ(copy.GetDocument(), writer.GetDocument());
        EXPECT_EQ(copy.GetRootElement(), root);
    }
    // The element and the copy keep the document alive after the first writer is gone.
    copy.SetNodeText(child, QStringLiteral("kept"));
    const QString path = folder.filePath(QStringLiteral("list.xml"));
    ASSERT_TRUE(copy.SaveXML(path));
    EXPECT_EQ(readByPython(path), (QStringList{QStringLiteral("list  []"), QStringLiteral(".item  [kept]")}));

    // Another document taken over: the root made last stays the writer's root.
    CXMLWriter other;
    other.CreateDocument(QStringLiteral("other"));
    const CXMLWriter::Element root = copy.GetRootElement();
    copy.SetDocument(other.GetDocument());
    EXPECT_EQ(copy.GetRootElement(), root);
    ASSERT_TRUE(copy.SaveXML(path));
    EXPECT_EQ(readByPython(path), QStringList{QStringLiteral("other  []")});
}

TEST(ConverterXmlWriter, AFailedSaveIsReportedAndTheOldFileKept)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("upload.xml"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("<old/>");
    }
    CXMLWriter writer;
    const CXMLWriter::Element root = writer.CreateDocument(QStringLiteral("items"), QStringLiteral("xml"), QString());
    for (int i = 0; i < 2000; ++i)
        writer.SetNodeText(writer.AddChild(root, QStringLiteral("item")), QStringLiteral("データ %1").arg(i));

    // A disk that fills up half way: the file size limit of this process, its signal ignored so
    // that the write fails as on a full disk.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved4k = writer.SaveXML(path);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved4k);
    EXPECT_EQ(fileBytes(path), QByteArray("<old/>"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("upload.xml")});
    // A folder that is not there.
    EXPECT_FALSE(writer.SaveXML(folder.filePath(QStringLiteral("missing/upload.xml"))));
    // With room again the same document is written whole.
    ASSERT_TRUE(writer.SaveXML(path));
    EXPECT_EQ(readByPython(path).size(), 2001);
}
