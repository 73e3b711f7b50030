// Hit tests of walls (centre line, both outlines of a closed wall, the
// enclosed area) and the CBS keys of manual and automatic walls.
#include "WallFixture.h"

#include "platform/classlib/MemFile.h"

#include <gtest/gtest.h>

namespace {

QString utf16(CMemFile& file)
{
    const QByteArray bytes = file.Detach();
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
}

class WallDrawTest : public walltest::WallTest
{
};

TEST_F(WallDrawTest, ClosedWallIsHitOnBothOutlinesButNotInside)
{
    auto w = wall({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}}, 50, 50);
    w->UpdateClosedState();
    w->BuildOutline();
    struct Case
    {
        skPoint point;
        bool hit;
    };
    const Case cases[] = {
        {{500, 40}, true},   // the first segment's body, off the centre line: the second outline
        {{1040, 500}, true}, // the body of another segment: the first outline
        {{500, 0.5}, true},  // on the centre line
        {{500, 500}, false}, // enclosed by the wall
        {{500, -80}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(w->ContainsPoint(c.point, 1.0), c.hit) << c.point.x << "," << c.point.y;

    auto bare = wall({{0, 0}, {1000, 0}});
    EXPECT_TRUE(bare->ContainsPoint({500, 0.5}, 1.0)) << "without outline: the centre line";
    EXPECT_FALSE(bare->ContainsPoint({500, 30}, 1.0));
}

TEST_F(WallDrawTest, CbsKeys)
{
    auto manual = wall({{0, 0}, {1000, 0}}, 60, 40);
    CMemFile file;
    manual->WriteCbsSection(file);
    const QString text = utf16(file);
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Wall]\r\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("AutoHeight=0\r\nBottomHeight=0.000\r\nTopHeight=2400.000\r\n"
                                             "Thickness=100.000\r\nEdgeColor=302010\r\n")))
        << text.toStdString();
    manual->m_heightMethod = skWall::HeightAuto;
    CMemFile automatic;
    manual->WriteCbsKeys(automatic);
    const QString autoText = utf16(automatic);
    EXPECT_TRUE(autoText.contains(QStringLiteral("AutoHeight=1\r\nThickness=100.000\r\n"))) << autoText.toStdString();
}

} // namespace
