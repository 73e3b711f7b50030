// The ordered XML writer: elements and attributes in the order written, an attribute set again
// in its first place, element texts, texts escaped, UTF-8 with the declaration, and the save that
// replaces a file only when complete.
#include "platform/xml/CXMLWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::xml::CXMLWriter;

// An attribute's place is fixed by the first time it is set, and markup characters in a value come
// out as entities, while other text such as 会 stays as UTF-8.
TEST(CXMLWriter, KeepsTheOrderAsWrittenAndEscapesValues)
{
    CXMLWriter writer;
    // Before CreateDocument there is nothing to write, and the writer answers with empty bytes.
    EXPECT_TRUE(writer.ToUtf8().isEmpty());
    auto* root = writer.CreateDocument(QStringLiteral("Root"), QStringLiteral("xml"), QStringLiteral("version=\"1.0\""));
    auto* first = writer.AddChild(root, QStringLiteral("b"));
    writer.SetNodeAttribute(first, QStringLiteral("z"), QStringLiteral("1"));
    writer.SetNodeAttribute(first, QStringLiteral("a"), QStringLiteral("<&\"会>"));
    // The second value for z goes into the attribute's first place, so the expected text has z="2"
    // before a, although a was set in between.
    writer.SetNodeAttribute(first, QStringLiteral("z"), QStringLiteral("2"));
    writer.AddChild(root, QStringLiteral("a"));
    // A null node is tolerated here, and AddChild below answers a null parent with null, so a
    // chain of calls can go on after a failed one.
    writer.SetNodeAttribute(nullptr, QStringLiteral("x"), QStringLiteral("y"));
    EXPECT_EQ(writer.AddChild(nullptr, QStringLiteral("x")), nullptr);
    const QString text = QString::fromUtf8(writer.ToUtf8());
    // The declaration carries the encoding although CreateDocument was given the version alone.
    EXPECT_TRUE(text.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<Root><b z=\"2\" a=\"&lt;&amp;&quot;会&gt;\"/><a/></Root>")))
        << text.toStdString();
}

TEST(CXMLWriter, ElementTextsReplaceTheContentAndTheSaveLeavesNoHalfFile)
{
    CXMLWriter writer;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("upload.xml"));
    EXPECT_FALSE(writer.SaveXML(path)) << "nothing to save before the document";
    auto* root = writer.CreateDocument(QStringLiteral("entry"), QStringLiteral("xml"), QString());
    auto* title = writer.AddChild(root, QStringLiteral("title"));
    // The text set next replaces this child, so it must be absent from the saved title.
    writer.AddChild(title, QStringLiteral("dropped"));
    writer.SetNodeText(title, QStringLiteral("会議室 & <応接>"));
    // An empty text leaves the element without content, written as a self-closed tag.
    writer.SetNodeText(writer.AddChild(root, QStringLiteral("empty")), QString());
    ASSERT_TRUE(writer.SaveXML(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("<entry><title>会議室 &amp; &lt;応接&gt;</title><empty/></entry>")))
        << text.toStdString();
    // A temporary file left behind by the save would show up here as a second name.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("upload.xml")});
    EXPECT_FALSE(writer.SaveXML(folder.filePath(QStringLiteral("missing/upload.xml"))));
}
