// The document's part masters: finding, removing the unused ones, the stored forms and the XML.
#include "core/ModelTestDoubles.h"
#include "core/SymbolFiles.h"
#include "elements/polygon/skPolygon.h"
#include "parts/master/skPartMasterArray.h"
#include "platform/classlib/Exceptions.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

namespace {

// A placed part as the array sees it: a drawing object naming its master by index.
class TestPart : public skPrimitive, public IPartMasterUser
{
public:
    explicit TestPart(std::int32_t index) : master(index) {}
    skPrimitive* Clone() const override { return new TestPart(master); }
    std::int32_t GetMasterIndex() const override { return master; }
    void SetMasterIndex(std::int32_t index) override { master = index; }
    std::int32_t master;
};

// Two calls with one name give separate objects of equal content, which is what Find needs to see
// as equal. The result is a bare heap object: the tests either pass it to an array's Add or hold
// it in a unique_ptr.
skPartMaster* Master(const QString& name)
{
    auto* m = new skPartMaster;
    m->Name1 = name;
    m->ModelBytes = name.toUtf8();
    return m;
}

// Keeps the array's order, so comparing the result checks positions as well as contents.
QStringList Names(const skPartMasterArray& masters)
{
    QStringList names;
    for (qsizetype i = 0; i < masters.GetSize(); ++i)
        names << masters.GetAt(i)->Name1;
    return names;
}

class PartMasterArrayTest : public ::testing::Test
{
protected:
    // RemoveUnused finds the parts through the open document, so the document has to point at this
    // list before a test adds parts.
    PartMasterArrayTest() { fixture.document.list = &list; }
    TestPart* AddPart(std::int32_t index)
    {
        // The returned pointer lets a test read the index again after the array has renumbered it.
        auto* part = new TestPart(index);
        list.AddTailObject(part);
        return part;
    }

    modeltest::ModelFixture fixture;
    skPrimitiveList list;
    skPartMasterArray masters;
};

TEST_F(PartMasterArrayTest, FindAnswersTheFirstEqualMaster)
{
    masters.Add(Master(QStringLiteral("A")));
    masters.Add(Master(QStringLiteral("B")));
    masters.Add(Master(QStringLiteral("B")));
    const std::unique_ptr<skPartMaster> b(Master(QStringLiteral("B")));
    const std::unique_ptr<skPartMaster> c(Master(QStringLiteral("C")));
    // B stands at 1 and 2, and the lower index is answered; a master without an equal gives -1.
    EXPECT_EQ(masters.Find(*b), 1);
    EXPECT_EQ(masters.Find(*c), -1);
    masters.GetAt(2)->ModelHandle = 7;
    // Only one handle was set by the test, yet the answer is 3, the size of the array.
    EXPECT_EQ(masters.Reset3DModels(), 3);
    EXPECT_EQ(masters.GetAt(2)->ModelHandle, -1);
    // With three masters, 3 is the first index out of range.
    EXPECT_THROW(masters.RemoveAt(3), CInvalidArgException);
}

TEST_F(PartMasterArrayTest, RemoveUnusedKeepsMastersOfLiveAndUndoablePartsAndRenumbers)
{
    // A to D get the indices 0 to 3, which the parts below refer to.
    for (const char* name : {"A", "B", "C", "D"})
        masters.Add(Master(QString::fromLatin1(name)));
    // Two parts share C, so the renumbering has to reach each user of a master and not just the
    // first one it meets.
    TestPart* c = AddPart(2);
    TestPart* c2 = AddPart(2);
    TestPart* deletedA = AddPart(0);
    list.NextStep();
    deletedA->MarkDeleted(list); // revived by an undo
    masters.RemoveUnused();
    // B (1) and D (3) have no user. A keeps index 0 through its deleted part alone, and C moves
    // from 2 to 1, so both of its parts must change from 2 to 1 as well.
    EXPECT_EQ(Names(masters), (QStringList{"A", "C"}));
    EXPECT_EQ(deletedA->master, 0);
    EXPECT_EQ(c->master, 1);
    EXPECT_EQ(c2->master, 1);

    // Without parts of A and C only C's stays: C's parts get index 0.
    skPrimitiveList other;
    fixture.document.list = &other;
    // Index 1 is C in the array as it now stands, A and C, and no longer the 2 it had at the
    // start.
    auto* onlyC = new TestPart(1);
    other.AddTailObject(onlyC);
    masters.RemoveUnused();
    EXPECT_EQ(Names(masters), QStringList{"C"});
    EXPECT_EQ(onlyC->master, 0);

    // Without an application nothing happens.
    ModelServices::SetApplication(nullptr);
    // Index 5 names no master, so a run that did its work would find C unused and remove it. The
    // size staying 1 shows that the call returned early.
    onlyC->master = 5;
    masters.RemoveUnused();
    EXPECT_EQ(masters.GetSize(), 1);
}

TEST_F(PartMasterArrayTest, StoredFormsKeepTheMastersInOrder)
{
    masters.Add(Master(QStringLiteral("A")));
    masters.Add(Master(QStringLiteral("B")));
    // Only B gets a symbol, so the count read back shows that a master's nested objects are stored
    // with it.
    masters.GetAt(1)->AddSymbol(new skPolygon({{0, 0}, {10, 0}, {10, 10}}, 1, 0, 0, 0));

    const QByteArray bytes = stored([&](CArchive& ar) { masters.Serialize(ar); });
    skPartMasterArray fromArchive;
    EXPECT_TRUE(unarchived(bytes, [&](CArchive& ar) { fromArchive.Serialize(ar); }));
    EXPECT_EQ(Names(fromArchive), (QStringList{"A", "B"}));
    EXPECT_EQ(fromArchive.GetAt(1)->Symbols.GetSize(), 1);

    modeltest::Image image;
    EXPECT_EQ(masters.SaveLoadStorage(image.cs, true), 1);
    EXPECT_EQ(image.Elements(), QStringList{"PartMasterArray/"});
    image.Reopen();
    skPartMasterArray fromStorage;
    // A master already in the array shows that loading replaces the contents: the result is A and
    // B, not three names.
    fromStorage.Add(Master(QStringLiteral("replaced")));
    EXPECT_EQ(fromStorage.SaveLoadStorage(image.cs, false), 1);
    EXPECT_EQ(Names(fromStorage), (QStringList{"A", "B"}));
    EXPECT_EQ(fromStorage.GetAt(1)->ModelBytes, QByteArray("B"));

    modeltest::Image empty;
    empty.Reopen();
    // The result is 1 here as well as after a real load, so it does not tell a caller whether
    // masters were read.
    EXPECT_EQ(fromStorage.SaveLoadStorage(empty.cs, false), 1); // no storage: unchanged
    EXPECT_EQ(fromStorage.GetSize(), 2);
}

TEST_F(PartMasterArrayTest, XmlElementHoldsSymbolsCentreAndCatalogueAttributes)
{
    std::unique_ptr<skPartMaster> m(Master(QStringLiteral("机")));
    // The centre expected below follows from this box: (0 + 1200) / 2 = 600 and (0 + 700) / 2 =
    // 350, each written with six decimals.
    m->PlanBox = skRect(0, 0, 1200, 700);
    m->Watt = 1.5;
    m->Total = 2;
    modeltest::TestXmlWriter writer;
    const auto root = std::make_shared<modeltest::TestXmlElement>(QStringLiteral("TessaroData"));
    m->WriteXml(writer, root, m->PlanBox);
    ASSERT_EQ(root->children.size(), 1);
    const auto& element = *root->children[0];
    EXPECT_EQ(element.name, QStringLiteral("partmaster"));
    ASSERT_EQ(element.children.size(), 2);
    EXPECT_EQ(element.children[0]->name, QStringLiteral("Symbols"));
    // The master has no symbols, but the element is still written, empty, so the centre stays the
    // second child.
    EXPECT_TRUE(element.children[0]->children.isEmpty());
    EXPECT_EQ(element.children[1]->name, QStringLiteral("center"));
    EXPECT_EQ(element.children[1]->attributes.value(0).second, QStringLiteral("600.000000,350.000000"));
    QStringList names;
    for (const auto& [name, value] : element.attributes)
        names << name;
    // The order counts too. The positions used below refer to this list, where Name1 is 6, Total
    // 12 and Watt 15, so an attribute inserted earlier shifts them.
    EXPECT_EQ(names, (QStringList{"id", "Reverse", "Kind", "Class1", "Class2", "Maker", "Name1", "Name2", "Number1",
                                  "Number2", "Color", "Spec", "Total", "Price", "SizeInfo", "Watt", "Remarks1",
                                  "Remarks2"}));
    EXPECT_EQ(element.attributes[6].second, QStringLiteral("机"));
    EXPECT_EQ(element.attributes[12].second, QStringLiteral("2"));
    EXPECT_EQ(element.attributes[15].second, QStringLiteral("1.500000"));
}

// The save dialog and the XML document of the export; the save fails when told to.
class FailingXmlHost : public ISymbolFileHost
{
public:
    // Passes the element calls on to the test writer and leaves the root with the host, because
    // the export owns the document through a unique_ptr and the test reads the tree after the
    // export has returned.
    class Document : public IXmlDocumentWriter
    {
    public:
        explicit Document(FailingXmlHost& host) : host(host) {}
        XmlElementPtr AddChild(const XmlElementPtr& parent, const QString& name) override
        {
            return elements.AddChild(parent, name);
        }
        void SetNodeAttribute(const XmlElementPtr& element, const QString& name, const QString& value) override
        {
            elements.SetNodeAttribute(element, name, value);
        }
        XmlElementPtr CreateDocument(const QString& rootName, const QString&, const QString&) override
        {
            host.root = std::make_shared<modeltest::TestXmlElement>(rootName);
            return host.root;
        }
        // Writes no file. The flag is read at the call, so a test can change the outcome between
        // two exports on one host.
        bool SaveXML(const QString&) override { return host.saves; }
        FailingXmlHost& host;
        modeltest::TestXmlWriter elements;
    };
    // Agrees at once with a fixed path, which takes the export past the dialog; nothing is created
    // at that path.
    bool AskSavePath(QString& path) override
    {
        path = QStringLiteral("/tmp/out.xml");
        return true;
    }
    std::unique_ptr<IXmlDocumentWriter> CreateXmlDocument() override { return std::make_unique<Document>(*this); }
    bool saves = true;
    std::shared_ptr<modeltest::TestXmlElement> root;
};

TEST_F(PartMasterArrayTest, ExportReportsAFailedSave)
{
    FailingXmlHost host;
    SymbolFiles::SetHost(&host);
    QStringList messages;
    // The handler records the text and answers OK without showing anything, so the export does not
    // wait for a user. It refers to the local list above and must not stay installed after the
    // test.
    const auto previous = platform::ui::setMessageBoxHandler([&](const platform::ui::MessageBoxRequest& request) {
        messages << request.text;
        return int(platform::ui::IDOK);
    });
    std::unique_ptr<skPartMaster> m(Master(QStringLiteral("A")));
    ExportPartMasterXml(*m);
    ASSERT_TRUE(host.root);
    EXPECT_EQ(host.root->name, QStringLiteral("TessaroData"));
    EXPECT_EQ(host.root->children.value(0)->name, QStringLiteral("partmaster"));
    // Checked before the second export, so the single message counted later comes from the failed
    // save.
    EXPECT_TRUE(messages.isEmpty());
    host.saves = false;
    ExportPartMasterXml(*m);
    EXPECT_EQ(messages.size(), 1);
    // The handler and the host both depend on locals of this test, so they are taken out before
    // those go.
    platform::ui::setMessageBoxHandler(previous);
    SymbolFiles::SetHost(nullptr);
}

} // namespace
