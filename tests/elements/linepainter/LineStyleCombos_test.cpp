// The line-style and line-end lists: their entries, choosing by value, and the drawn samples.

#include "elements/linepainter/LineStyleCombos.h"
#include "tests/platform/ui/RecordResources.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Builds the two combo boxes on a table of recorded strings, then checks three things: the entries
// with their data, selection by value, and the samples painted into an image. SetUp fills the
// table before a test constructs a combo, because the entry texts come from it. SetStyle and
// SetEndStyle turn a value into a current index, and GetStyle and GetEndStyle turn the index back
// into a value. The sample tests need no combo object and count pixels of what the static
// DrawSample functions paint.
class LineStyleCombosTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each string carries its own id, so an entry that loads the wrong resource shows which
        // one it took.
        for (unsigned id = 33368; id <= 33398; ++id)
            resources.strings[id] = QStringLiteral("s%1").arg(id);
        resources.strings[33368] = QStringLiteral(u"なし");
        resources.strings[33396] = QStringLiteral(u"極太点線");
    }

    RecordResources resources;
};

TEST_F(LineStyleCombosTest, EntriesInBothModes)
{
    const CLineStyleCB all;
    // One "なし" entry plus ten width classes of five styles: 1 + 10 * 5 = 51. An entry's index is 1
    // + 5 * class + style.
    ASSERT_EQ(all.count(), 51);
    EXPECT_EQ(all.itemText(0), QStringLiteral(u"なし"));
    EXPECT_EQ(all.itemData(0).toInt(), 5);
    EXPECT_EQ(all.itemText(1), QStringLiteral("s33369"));
    // The data packs the width above the low byte and the style into it, so width 3 with style 1
    // is 769.
    EXPECT_EQ(all.itemData(12).toInt(), 3 << 8 | 1);
    EXPECT_EQ(all.itemText(30), QStringLiteral("s33398"));
    EXPECT_EQ(all.itemText(35), QStringLiteral("s33398")); // the heavier classes share the names
    EXPECT_EQ(all.itemData(50).toInt(), 20 << 8 | 4);
    EXPECT_EQ(all.currentIndex(), 0);

    const CLineStyleCB withoutNone(nullptr, CLineStyleCB::kNoNoneMode);
    // Without "なし" every index moves down by one, so style 4 at width 20 is entry 49 here and 50
    // in the full list.
    ASSERT_EQ(withoutNone.count(), 50);
    EXPECT_EQ(withoutNone.itemData(0).toInt(), 0);
}

TEST_F(LineStyleCombosTest, SetAndGetStyle)
{
    struct Case
    {
        int mode, style, width;
        int index; // -1: nothing selected
        int gotStyle, gotWidth;
    };
    const Case cases[] = {
        {0, 2, 12, 38, 2, 12},  // "極太点線"
        {0, 5, 0, 0, 5, 0},     // "なし"
        {1, 5, 0, 0, 0, 0},     // no "なし": the first entry, "極細実線"
        {0, 3, 7, 0, 5, 0},     // no width class 7: the first entry
        {0, 0, 2, 6, 0, 2},
        {1, 4, 20, 49, 4, 20},
        {0, -1, 0, -1, 0, 0},
        {0, 1, -1, -1, 0, 0},
    };
    for (const Case& c : cases) {
        CLineStyleCB combo(nullptr, c.mode);
        // A pair that is not in the list selects the first entry, but -1 for either value clears
        // the selection.
        combo.SetStyle(c.style, c.width);
        EXPECT_EQ(combo.currentIndex(), c.index) << c.style << "/" << c.width << " mode " << c.mode;
        // 99 is no value the cases expect, so it shows whether GetStyle wrote to its arguments.
        int style = 99, width = 99;
        const int got = combo.GetStyle(style, width);
        EXPECT_EQ(got, c.index >= 0 ? 1 : 0);
        if (got) {
            EXPECT_EQ(style, c.gotStyle);
            EXPECT_EQ(width, c.gotWidth);
        } else {
            EXPECT_EQ(style, 99); // untouched
            EXPECT_EQ(width, 99);
        }
    }
    CLineStyleCB combo;
    combo.SetStyle(2, 12);
    // Entry 38 is the third of its class and takes string 33396, the same name as entry 28.
    EXPECT_EQ(combo.currentText(), QStringLiteral(u"極太点線"));
}

TEST_F(LineStyleCombosTest, TheDroppedListKeepsTheChosenEntryRemembered)
{
    CLineStyleCB combo;
    combo.SetStyle(1, 3);
    // The signal makes the combo store its current index, 1 + 5 * 2 + 1 = 12. The later move to 20
    // must leave that number alone.
    emit combo.dropDown();
    combo.setCurrentIndex(20);
    EXPECT_EQ(combo.RememberedIndex(), 12);
}

TEST_F(LineStyleCombosTest, LineEnds)
{
    CLineEndCB combo;
    ASSERT_EQ(combo.count(), 7);
    EXPECT_EQ(combo.itemText(6), QStringLiteral("7"));
    // Values outside the list fall back to 0, and here -1 does so too instead of clearing. 259 is
    // 256 + 3, so it would pass for 3 if only the low byte were compared.
    for (const auto& [set, expected] : {std::pair{3, 3}, {6, 6}, {9, 0}, {-1, 0}, {259, 0}}) {
        combo.SetEndStyle(set);
        int id = 99;
        EXPECT_EQ(combo.GetEndStyle(id), 1);
        EXPECT_EQ(id, expected) << set;
    }
    // No value clears this list in the cases above, so the empty selection is set directly on the
    // combo box.
    combo.setCurrentIndex(-1);
    int id = 99;
    EXPECT_EQ(combo.GetEndStyle(id), 0);
    EXPECT_EQ(id, 99);
}

// Black pixels along a row of a drawn sample.
int BlackInRow(const QImage& image, int y)
{
    int black = 0;
    // Only pure black counts; a pixel blended with the white background is left out.
    for (int x = 0; x < image.width(); ++x)
        black += image.pixelColor(x, y) == QColor(Qt::black);
    return black;
}

TEST_F(LineStyleCombosTest, SamplesAreTheLinesTheyName)
{
    const QRect rect(0, 0, 100, 18);
    const auto draw = [&](auto paint) {
        QImage image(rect.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        paint(painter);
        // Painting has to end before the image is returned, since the painter still refers to it.
        painter.end();
        return image;
    };
    const int centre = 9;
    const QImage solid = draw([&](QPainter& p) { CLineStyleCB::DrawSample(p, rect, 0, 0); });
    const QImage dotted = draw([&](QPainter& p) { CLineStyleCB::DrawSample(p, rect, 2, 0); });
    // One pixel of the 100 may be missing, so the check does not depend on how the line's last
    // pixel is drawn.
    EXPECT_GE(BlackInRow(solid, centre), 99);
    EXPECT_GT(BlackInRow(dotted, centre), 5);
    EXPECT_LT(BlackInRow(dotted, centre), BlackInRow(solid, centre));

    // The square mark fills its box; the plain end draws only the line.
    const QImage square = draw([&](QPainter& p) { CLineEndCB::DrawSample(p, rect, 3); });
    const QImage plain = draw([&](QPainter& p) { CLineEndCB::DrawSample(p, rect, 0); });
    // Three rows above the line only a mark can be black, which tells the two ends apart.
    EXPECT_EQ(square.pixelColor(8, centre - 3), QColor(Qt::black));
    EXPECT_EQ(plain.pixelColor(8, centre - 3), QColor(Qt::white));
    EXPECT_EQ(plain.pixelColor(0, centre), QColor(Qt::black));
    // With a mark the drawing starts further in, while the plain line begins at pixel 0.
    EXPECT_EQ(square.pixelColor(1, centre), QColor(Qt::white));
}

} // namespace
