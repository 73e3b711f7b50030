// The oldest save format (version 18): the older object archive, written under
// schema 18 for that one save and read back with every object equal.
#include "DocumentFixture.h"

#include "elements/dimension/skDimension.h"
#include "elements/floor/skFloor.h"
#include "elements/polygon/skPolygon.h"
#include "elements/polyline/skPolyline.h"
#include "elements/string/skString.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/Exceptions.h"

using namespace doctest;

namespace {

// Stand-ins for the 3D window's and the parts' arrays where this build has none:
// the archive form of an empty array (an int32 count of 0).
template <int N>
class EmptyArray : public CObject
{
public:
    static const char* Name()
    {
        static const char* const names[] = {"sk3DViewPointArray", "sk3DLightArray", "skPartMasterArray"};
        return names[N];
    }
    static CObject* Create() { return new EmptyArray; }
    static const CRuntimeClass* Record()
    {
        static const CRuntimeClass record(Name(), RUNTIME_CLASS(CObject), &Create, VERSIONABLE_SCHEMA | 1);
        return &record;
    }
    const CRuntimeClass* GetRuntimeClass() const override { return Record(); }
    void Serialize(CArchive& ar) override
    {
        std::int32_t count = 0;
        if (ar.IsStoring())
            ar << count;
        else
            ar >> count;
        if (count != 0)
            throw CArchiveException(CArchiveException::badIndex);
    }
};

template <int N>
void provide()
{
    if (!CRuntimeClass::FromName(EmptyArray<N>::Name()))
        EmptyArray<N>::Record();
}

class OldArchiveTest : public DocumentTest
{
protected:
    OldArchiveTest()
    {
        provide<0>();
        provide<1>();
        provide<2>();
    }
};

TEST_F(OldArchiveTest, Version18ReadsBackWithTheObjectsLayersAndSettingsItCarries)
{
    add(new skPolyline(5, 3, 2, 0x0000FF, std::vector<skPoint>{{0, 0}, {1000, 0}, {1000, 800}}));
    add(new skPolygon(std::vector<skPoint>{{0, 0}, {500, 0}, {500, 500}}, 2, 0x00FF00, 2, 0xC0C0C0));
    add(new skString(12, 0, {100, 200}, 0, 0, 0x000000, QStringLiteral("受付"), QStringLiteral("ＭＳ ゴシック"), 300.0,
                     0.0));
    add(new skDimension(7, 0, 0, 0, 2, 0, 0, 0, QStringLiteral("ＭＳ ゴシック"), 250.0));
    skFloor::Values floor;
    floor.name1 = QStringLiteral("会議室");
    add(new skFloor(skPolygon(std::vector<skPoint>{{0, 0}, {3000, 0}, {3000, 2000}}, 2, 0, 0, 0), floor));
    CCorbelDocState& s = document->State();
    s.m_dScale = 200.0;
    s.m_bNoPickFloor = 1;
    s.m_bNoPickCeiling = 1;
    s.defaults.m_dGridSpan = 910.0;
    s.defaults.m_WallSettings.ceilingHeight = 2700.0;
    s.defaults.m_FloorSettings.thickness = 777.0; // element settings come from the registry, not the file
    s.m_Paper.m_marginLeft = 15.0;
    for (int i = 0; i < CCorbelDocState::kFilePropertyCount; ++i)
        s.m_strFileProperty[std::size_t(i)] = QStringLiteral("p%1").arg(i);

    const QString target = path(QStringLiteral("old.q3d"));
    document->SetSaveFormatSelector(SaveFormatVersion18);
    ASSERT_TRUE(document->DoSave(target, false)) << host.messages.join(u'\n').toStdString();
    document->SetSaveFormatSelector(SaveFormatCurrent);
    // The older schemas were for that save only.
    EXPECT_EQ(RUNTIME_CLASS(skPolyline)->GetSchema(), VERSIONABLE_SCHEMA | 25);
    EXPECT_EQ(RUNTIME_CLASS(skLayer)->GetSchema(), VERSIONABLE_SCHEMA | 25);

    CCorbelDoc reopened;
    application.document = &reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(target)) << host.messages.join(u'\n').toStdString();
    const CCorbelDocState& r = reopened.State();
    EXPECT_EQ(r.m_dScale, 200.0);
    EXPECT_EQ(r.m_bNoPickFloor, 1);
    EXPECT_EQ(r.m_bNoPickCeiling, 1);
    EXPECT_EQ(r.defaults.m_dGridSpan, 910.0);
    EXPECT_EQ(r.defaults.m_WallSettings.ceilingHeight, 2700.0);
    EXPECT_EQ(r.defaults.m_FloorSettings.thickness, 100.0);
    EXPECT_EQ(r.m_Paper.m_marginLeft, 15.0);
    for (int i = 0; i < CCorbelDocState::kFilePropertyCount; ++i)
        EXPECT_EQ(r.m_strFileProperty[std::size_t(i)], i < 17 ? QStringLiteral("p%1").arg(i) : QString()) << i;

    // The objects come back on their layers with their shapes; the old format knows no IDs,
    // so the reader gives them new ones.
    const std::vector<skPrimitive*> objects = reopened.GetPrimitiveList()->GetAliveMembers();
    const std::vector<skPrimitive*> originals = list().GetAliveMembers();
    ASSERT_EQ(objects.size(), originals.size());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        EXPECT_EQ(objects[i]->GetRuntimeClass(), originals[i]->GetRuntimeClass()) << i;
        EXPECT_EQ(objects[i]->m_layer, originals[i]->m_layer) << i;
        EXPECT_EQ(objects[i]->m_bounds.x2, originals[i]->m_bounds.x2) << i;
        EXPECT_NE(objects[i]->m_id.GetValue(), 0u) << i;
    }
    auto* line = dynamic_cast<skPolyline*>(objects[0]);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Points().size(), 3u);
    EXPECT_EQ(line->GetLineWidth(), 2);
    auto* text = dynamic_cast<skString*>(objects[2]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_text, QStringLiteral("受付"));
    application.document = document.get();
}

TEST_F(OldArchiveTest, PropertyCountsOutsideTheTextsAreReadWhole)
{
    // A version-18 body whose property count says 20: every text is read, the first 18 kept,
    // and the rest of the file still lines up.
    const QString target = path(QStringLiteral("old.q3d"));
    document->SetSaveFormatSelector(SaveFormatVersion18);
    for (int i = 0; i < CCorbelDocState::kFilePropertyCount; ++i)
        document->State().m_strFileProperty[std::size_t(i)] = QStringLiteral("t%1").arg(i);
    ASSERT_TRUE(document->DoSave(target, false));
    document->SetSaveFormatSelector(SaveFormatCurrent);
    QByteArray bytes = fileBytes(target);

    // The count 17 is followed by the first text "t0" (tagged UTF-16, 2 characters).
    const QByteArray countAndFirst = QByteArray::fromHex("11000000" "fffeff02") + QByteArray("t\0" "0\0", 4);
    const qsizetype at = bytes.indexOf(countAndFirst);
    ASSERT_GT(at, 0);
    QByteArray extra;
    for (const char* text : {"x", "y", "z"})
        extra += QByteArray::fromHex("fffeff01") + QByteArray(text, 1) + QByteArray(1, '\0');
    // After the 17 texts: three more, and the count raised to 20.
    qsizetype after = at + 4;
    for (int i = 0; i < 17; ++i) {
        const int length = QStringLiteral("t%1").arg(i).size();
        after += 4 + 2 * length;
    }
    bytes.insert(after, extra);
    bytes.replace(at, 4, QByteArray::fromHex("14000000"));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    ASSERT_TRUE(document->OnOpenDocument(target)) << host.messages.join(u'\n').toStdString();
    EXPECT_EQ(document->State().m_strFileProperty[16], QStringLiteral("t16"));
    EXPECT_EQ(document->State().m_strFileProperty[17], QStringLiteral("x"));
}

} // namespace
