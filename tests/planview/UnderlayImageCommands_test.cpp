// The underlay picture's flips and tint: only the picture changes, in one undo step each, and
// nothing happens without a picture or when the colour dialog is cancelled.
#include "PlacingFixture.h"

#include "document/DocCommandIds.h"
#include "document/DocumentFixture.h"
#include "elements/polyline/skPolyline.h"
#include "elements/raster/skRaster.h"
#include "planview/commands/UnderlayImageCommands.h"
#include "planview/modes/UnderlayHistory.h"
#include "platform/image/BmpBuilder.h"

#include <optional>

using namespace plantest;

namespace {

// Sends the picture commands to the document by their ids, the way a menu would, after the
// constructor has mapped their handlers. Picture() loads a raster with one marked pixel, and
// White() finds that pixel again, so a flip shows as a move of the mark. The tint gets its colour
// from a replaceable question instead of a dialog. Both the undo history and that question live
// outside the fixture, and the destructor clears them for the next test.
class UnderlayImageCommandsTest : public PlacingViewTest
{
protected:
    UnderlayImageCommandsTest() : context{*document, modes, &view} { UnderlayImageCommands::Map(context); }
    ~UnderlayImageCommandsTest() override
    {
        // Has to run while the base class still holds the document, by which the history is found.
        UnderlayHistory::Forget(*document);
        // The question set by the tint test refers to local variables of that test, so it must not
        // stay installed after them.
        UnderlayImageCommands::SetColourQuestion({});
    }

    // A 4 x 2 grey picture whose bottom-left pixel is white.
    skRaster& Picture()
    {
        bmptest::Dib dib;
        dib.width = 4;
        dib.height = 2;
        // Two rows of 12 bytes, 4 pixels of 3 bytes each; 12 is a multiple of four, so there is no
        // padding.
        dib.bits = QByteArray(2 * 12, '\x40');
        // Marks the first pixel of the first stored row. One mark in a corner is enough to tell
        // both flips apart, which an even picture could not do.
        dib.bits[0] = dib.bits[1] = dib.bits[2] = '\xFF';
        dib.xPelsPerMeter = dib.yPelsPerMeter = 4;
        skRaster& raster = *document->GetRaster();
        EXPECT_TRUE(raster.SetFromPackedDib(dib.Bytes()));
        raster.SetPlacement(0, 0, 1.0);
        return raster;
    }
    // The blue, green and red bytes of a pixel of the two 4-pixel rows, in their stored order.
    static const char* Pixel(const skRaster& raster, int x, int row)
    {
        // Fits only the 4-pixel picture above. Column 3 of row 1, for example, starts at byte 12 +
        // 9 = 21.
        constexpr int kStride = 12;
        return raster.m_bits.constData() + row * kStride + 3 * x;
    }
    // Where the white pixel is: its column and stored row.
    static QPoint White(const skRaster& raster)
    {
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                if (QByteArray(Pixel(raster, x, y), 3) == QByteArray(3, '\xFF'))
                    return {x, y};
        // No white pixel gives a position outside the picture, so a lost mark fails the comparison
        // instead of passing for column 0.
        return {-1, -1};
    }
    // Asserts that the document has a handler for the id. This holds even where the command then
    // finds nothing to change.
    void Run(unsigned id) { ASSERT_TRUE(document->OnCmdMsg(id, nullptr)); }

    DocCommandContext context;
};

} // namespace

TEST_F(UnderlayImageCommandsTest, FlipsTurnOnlyThePictureOverAndUndoTakesItBack)
{
    skRaster& raster = Picture();
    add(new skPolyline(0, 0, 0, 0, {{0, 0}, {2000, 0}}));
    const std::uint32_t before = list().GetLastStep();
    const QPoint start = White(raster);
    ASSERT_EQ(start.x(), 0);
    Run(DocCmd::UnderlayFlipHorizontal);
    // Left and right change places: column 0 becomes 3 - 0 = 3, and the row stays.
    EXPECT_EQ(White(raster), QPoint(3, start.y()));
    Run(DocCmd::UnderlayFlipVertical);
    EXPECT_EQ(White(raster), QPoint(3, 1 - start.y())) << "32958 flips top to bottom";
    EXPECT_EQ(list().GetLastStep(), before + 2);
    EXPECT_TRUE(document->IsModified());
    const auto lines = LiveOf<skPolyline>(list());
    ASSERT_EQ(lines.size(), 1u);
    // A flip of the objects as well would have moved the line's right end away from 2000.
    EXPECT_EQ(lines[0]->m_points[1].x, 2000) << "the underlay layer's objects stay";

    ASSERT_TRUE(list().Undo());
    EXPECT_TRUE(UnderlayHistory::ApplyUndo(*document, before + 2));
    // Only the second flip is undone, so the row is back while the column is still the flipped
    // one.
    EXPECT_EQ(White(raster), QPoint(3, start.y()));
}

TEST_F(UnderlayImageCommandsTest, TintColoursThePictureAndACancelOrNoPictureChangeNothing)
{
    // Empty stands for a cancelled colour dialog; the question below reads it at each call, so the
    // test can change the answer later.
    std::optional<platform::gdi::COLORREF> answer;
    int asked = 0;
    UnderlayImageCommands::SetColourQuestion([&] {
        ++asked;
        return answer;
    });
    const std::uint32_t before = list().GetLastStep();
    Run(DocCmd::UnderlayFlipHorizontal);
    Run(DocCmd::UnderlayColour);
    EXPECT_EQ(list().GetLastStep(), before) << "no picture, no step";
    EXPECT_FALSE(document->IsModified());

    skRaster& raster = Picture();
    // The captured bytes serve as a snapshot, so a later comparison notices a change in the
    // picture.
    const QByteArray grey = UnderlayHistory::Capture(raster);
    Run(DocCmd::UnderlayColour);
    EXPECT_EQ(UnderlayHistory::Capture(raster), grey) << "cancelled";
    answer = platform::gdi::RGB(0, 0, 255);
    Run(DocCmd::UnderlayColour);
    // Once without a picture, once cancelled and once answered: the colour is asked for even when
    // there is no picture to tint.
    EXPECT_EQ(asked, 3);
    EXPECT_NE(UnderlayHistory::Capture(raster), grey);
    // Column 1 is a grey pixel, not the white mark, and had equal channels before. Read as
    // unsigned, because a plain char may be signed and would turn values above 127 negative.
    const auto* tinted = reinterpret_cast<const std::uint8_t*>(Pixel(raster, 1, 0));
    EXPECT_GT(tinted[0], tinted[2]) << "the grey took the blue tint";
    // The step number is still the one from the start plus one, so neither the run without a
    // picture nor the cancelled one opened a step.
    EXPECT_EQ(list().GetLastStep(), before + 1);
}
