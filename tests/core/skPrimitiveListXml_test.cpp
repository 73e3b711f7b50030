// The XML form of the list: one "primitivelist" element holding the live
// members' elements, with the greatest object ID in use as "pidmax".
#include "PrimitiveListFixtures.h"

#include "ModelTestDoubles.h"

using modeltest::TestXmlElement;
using modeltest::TestXmlWriter;

namespace {

// Writes an element named by its tag.
class XmlBox : public TestBox
{
public:
    using TestBox::TestBox;
    XmlElementPtr WriteXml(IXmlWriter& writer, XmlElementPtr parent, const skRect*) override
    {
        return writer.AddChild(parent, m_tag);
    }
};

QStringList childNames(const TestXmlElement& element)
{
    QStringList names;
    for (const auto& child : element.children)
        names << child->name;
    return names;
}

} // namespace

class PrimitiveListXmlTest : public PrimitiveListTest
{
protected:
    // The list's element written under a fresh root.
    std::shared_ptr<TestXmlElement> Write()
    {
        root = std::make_shared<TestXmlElement>(QStringLiteral("TessaroData"));
        XmlElementPtr element = list.WriteXml(writer, root);
        EXPECT_EQ(root->children.size(), 1);
        EXPECT_EQ(element, root->children.value(0));
        return std::dynamic_pointer_cast<TestXmlElement>(element);
    }
    static QString Attribute(const TestXmlElement& element, const QString& name)
    {
        for (const auto& [key, value] : element.attributes)
            if (key == name)
                return value;
        return QStringLiteral("<none>");
    }

    TestXmlWriter writer;
    std::shared_ptr<TestXmlElement> root;
};

TEST_F(PrimitiveListXmlTest, AnEmptyListWritesItsElementWithPidmaxZero)
{
    const auto element = Write();
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->name, "primitivelist");
    EXPECT_EQ(list.GetXmlName(), "primitivelist");
    EXPECT_TRUE(element->children.isEmpty());
    EXPECT_EQ(Attribute(*element, "pidmax"), "0");
}

TEST_F(PrimitiveListXmlTest, LiveMembersAreWrittenInOrderDeadOnesStillCountForPidmax)
{
    Put(new XmlBox(4, {0, 0, 1, 1}, "desk"));
    Put(new XmlBox(4, {0, 0, 1, 1}, "chair"));
    auto* wall = Put(new XmlBox(4, {0, 0, 1, 1}, "wall"));
    // The greatest ID is written unsigned and in full, above 32 bits.
    doc.ids.SetCounter(0x1'0000'0004ull);
    list.NextStep();
    auto* newest = Put(new XmlBox(4, {0, 0, 1, 1}, "deleted"));
    newest->MarkDeleted(list);

    auto element = Write();
    EXPECT_EQ(childNames(*element), (QStringList{"desk", "chair", "wall"}));
    EXPECT_EQ(Attribute(*element, "pidmax"), "4294967301");

    // Until the history is purged.
    list.PurgeHistory();
    element = Write();
    EXPECT_EQ(Attribute(*element, "pidmax"), QString::number(wall->m_id.GetValue()));
}
