// The ordered XML writer: elements and attributes in the order written, an attribute set again
// in its first place, texts escaped, UTF-8 with the declaration.
#include "platform/xml/CXMLWriter.h"

#include <gtest/gtest.h>

using platform::xml::CXMLWriter;

TEST(CXMLWriter, KeepsTheOrderAsWrittenAndEscapesValues)
{
    CXMLWriter writer;
    EXPECT_TRUE(writer.ToUtf8().isEmpty());
    auto* root = writer.CreateDocument(QStringLiteral("Root"), QStringLiteral("xml"), QStringLiteral("version=\"1.0\""));
    auto* first = writer.AddChild(root, QStringLiteral("b"));
    writer.SetNodeAttribute(first, QStringLiteral("z"), QStringLiteral("1"));
    writer.SetNodeAttribute(first, QStringLiteral("a"), QStringLiteral("<&\"会>"));
    writer.SetNodeAttribute(first, QStringLiteral("z"), QStringLiteral("2"));
    writer.AddChild(root, QStringLiteral("a"));
    writer.SetNodeAttribute(nullptr, QStringLiteral("x"), QStringLiteral("y"));
    EXPECT_EQ(writer.AddChild(nullptr, QStringLiteral("x")), nullptr);
    const QString text = QString::fromUtf8(writer.ToUtf8());
    EXPECT_TRUE(text.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<Root><b z=\"2\" a=\"&lt;&amp;&quot;会&gt;\"/><a/></Root>")))
        << text.toStdString();
}
