/*
 * Checks the list of piece tiles: where tiles lie, which one a point selects, how far the list
 * scrolls and what it draws. The fill helper gives tiles and gaps fixed sizes, so the expected
 * numbers can be worked out by hand. Tile rectangles are counted from the content's corner, while
 * points for Select and the painted result include the list's own corner at (2, 26) and the scroll
 * offset.
 */
#include "Wizerd/Carvelle/ItemList.h"
#include "platform/image/DibPixels.h"
#include "CarvelleFixture.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace carvelle;

namespace {

// Five 123 x 73 tiles, two a row, gaps of 8, in a list 255 wide and 100 high at (2, 26).
void fill(CItemList &list, int count = 5)
{
    list.listRect = QRect(2, 26, 255, 100);
    list.itemsPerRow = 2;
    list.gapX = 8;
    list.gapY = 8;
    for (int i = 0; i < count; ++i) {
        auto item = std::make_unique<CListedM3DItem>();
        item->width = 123;
        item->height = 73;
        item->captions[0] = QStringLiteral("piece%1").arg(i);
        list.AddItem(std::move(item));
    }
}

TEST(ItemList, LaysTilesOutInRowsAndMeasuresWithoutTheTrailingGaps)
{
    CItemList list;
    EXPECT_EQ(list.Measure(), QSize(0, 0));
    fill(list);
    // A step is 123 + 8 = 131 across and 73 + 8 = 81 down. Tile 4 opens the third row at y = 162,
    // and the whole measures 2 * 131 - 8 = 254 by 3 * 81 - 8 = 235.
    EXPECT_EQ(list.ItemRect(1), QRect(131, 0, 123, 73));
    EXPECT_EQ(list.ItemRect(4), QRect(0, 162, 123, 73));
    EXPECT_EQ(list.Measure(), QSize(254, 235));
}

TEST(ItemList, SelectsTheTileUnderThePointAndNothingInTheGaps)
{
    CItemList list;
    fill(list);
    list.Select(2 + 131, 26);
    ASSERT_EQ(list.selected(), list.items()[1].get());
    EXPECT_EQ(list.items()[1]->state, 1);
    // In turn: between the columns (123 to 130), between the rows (73 to 80), below the last row,
    // and just right of the second column, which ends at 253.
    for (const QPoint gap : {QPoint(2 + 127, 40), QPoint(20, 26 + 77), QPoint(20, 26 + 240), QPoint(2 + 254, 30)}) {
        // A point outside the list clears the selection; tile 1 is then selected again, so each
        // gap has a selection to take away.
        list.Select(1, 1);
        list.Select(2 + 131, 26);
        list.Select(gap.x(), gap.y());
        EXPECT_EQ(list.selected(), nullptr) << gap.x() << "," << gap.y();
        EXPECT_EQ(list.items()[1]->state, 0);
    }
    // Scrolled, the tiles move under the point.
    list.ScrollTo(0, -81);
    // The point is 4 below the list's top; scrolled by 81 that is 85 in the content, inside the
    // second row, whose first tile is number 2.
    list.Select(20, 30);
    EXPECT_EQ(list.selected(), list.items()[2].get());
}

TEST(ItemList, ScrollingStopsAtBothEndsAndContentThatFitsNeverScrolls)
{
    struct Case {
        int requested;
        int expected;
    };
    // The offset runs from 100 - 235 = -135, where the last row meets the list's bottom, up to 0.
    const Case cases[] = {{-50, -50}, {20, 0}, {-500, 100 - 235}, {-135, -135}};
    CItemList list;
    fill(list);
    for (const Case &c : cases) {
        list.ScrollTo(0, c.requested);
        EXPECT_EQ(list.offsetY, c.expected) << c.requested;
    }
    list.ScrollTo(-30, 0); // the content is as wide as the list: no sideways scrolling
    EXPECT_EQ(list.offsetX, 0);
    CItemList small;
    fill(small, 2);
    small.ScrollTo(0, -40);
    EXPECT_EQ(small.offsetY, 0);
}

TEST(ItemList, RendersOnceAndPaintsTheCopyWithTheSelectionFrame)
{
    CItemList empty;
    empty.Render();
    EXPECT_TRUE(empty.offscreen().isNull());
    QImage screen(300, 200, QImage::Format_RGB32);
    screen.fill(Qt::green);
    {
        QPainter painter(&screen);
        empty.Paint(painter);
    }
    EXPECT_EQ(screen.pixelColor(10, 30), QColor(Qt::green));

    QTemporaryDir dir;
    QImage blue(40, 20, QImage::Format_RGB888);
    blue.fill(Qt::blue);
    const QString picture = dir.filePath(QStringLiteral("piece.m3d"));
    // The file opens with a BMP picture and goes on with other bytes, so the reader has to cope
    // with data after the picture.
    ASSERT_TRUE(carvelletest::writeFile(picture, platform::image::ImageToBmp(blue) + "model bytes"));
    CItemList list;
    fill(list, 2);
    static_cast<CListedM3DItem &>(*list.items()[0]).picturePath = picture;
    static_cast<CListedM3DItem &>(*list.items()[1]).picturePath = dir.filePath(QStringLiteral("absent.m3d"));
    list.Render();
    // The copy has the size of the list, not of its content, and its points count from the list's
    // corner.
    ASSERT_EQ(list.offscreen().size(), QSize(255, 100));
    EXPECT_EQ(list.offscreen().pixelColor(60, 30), QColor(Qt::blue));
    // A missing picture leaves the picture area blank; the caption is still drawn.
    EXPECT_EQ(list.offscreen().pixelColor(131 + 60, 30), QColor(Qt::white));
    // The lowest 12 rows of tile 1. Dark pixels are only counted, since the exact shapes depend on
    // the font.
    const QImage caption = list.offscreen().copy(131, 61, 123, 12);
    int dark = 0;
    for (int y = 0; y < caption.height(); ++y)
        for (int x = 0; x < caption.width(); ++x)
            dark += caption.pixelColor(x, y).lightness() < 128;
    EXPECT_GT(dark, 0);
    // Selected after Render, which is not called again, so the red frame found below must come
    // from Paint.
    list.Select(2 + 131, 26);
    {
        QPainter painter(&screen);
        list.Paint(painter);
    }
    EXPECT_EQ(screen.pixelColor(2 + 131 + 2, 26 + 30), QColor(255, 0, 0));
    EXPECT_EQ(screen.pixelColor(2 + 60, 26 + 30), QColor(Qt::blue));
    EXPECT_EQ(screen.pixelColor(1, 30), QColor(Qt::green)); // nothing outside the list
}

} // namespace
