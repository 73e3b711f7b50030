// The palette base: set up once (one event 75), the background strip repeated down the palette,
// and the picture grid's repaint request taken by the palette itself.
#include "palettes/skPaletteBase.h"

#include "PaletteTestHost.h"

#include "core/plugin/CustomEvents.h"
#include "platform/gdi/RecordingDC.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

using palettetest::Pic;
using palettetest::TestHost;

namespace {

// Keeps the number of each event raised and Param7 of its record side by side, so entry i of both
// lists belongs to the same event.
class CountingSink : public ICustomEventSink
{
public:
    void RaiseEvent(tagCUSTOMEVENT& record, int eventNumber) override
    {
        events.push_back(eventNumber);
        layers.push_back(record.Param7);
    }
    std::vector<int> events, layers;
};

class PaletteSinkHost : public TestHost
{
public:
    // Hands out the sink a test sets, or null while none is set. The pointer is borrowed, so the
    // sink must stay alive while the palette may raise events.
    ICustomEventSink* GetCustomizer() const override { return sink; }
    ICustomEventSink* sink = nullptr;
};

} // namespace

TEST(skPaletteBase, InitialisesOnceAndTellsThePlugInsWithItsLayer)
{
    PaletteSinkHost host;
    CountingSink sink;
    host.sink = &sink;
    host.edition = 1;
    skPaletteBase palette(host);
    palette.SetLayerNumber(5);
    palette.InitPaletteBase(&palette, QStringLiteral("備品の配置"));
    ASSERT_NE(palette.GetTitleWindow(), nullptr);
    EXPECT_EQ(palette.GetTitleWindow()->text(), QStringLiteral("備品の配置"));
    // The second call, with another title, must change nothing: the first title stays, and the
    // one-element lists below show that no further event was raised.
    palette.InitPaletteBase(&palette, QStringLiteral("別の題"));
    EXPECT_EQ(palette.GetTitleWindow()->text(), QStringLiteral("備品の配置"));
    EXPECT_EQ(sink.events, std::vector<int>{skPaletteBase::kInitPaletteEvent});
    EXPECT_EQ(sink.layers, std::vector<int>{5});
}

TEST(skPaletteBase, BackgroundStripRepeatsDownTheWholeHeight)
{
    platform::gdi::RecordingDC dc;
    // A strip 10 high over a height of 35 is drawn with its top at 0, 10, 20 and 30. The fourth
    // copy reaches 40 and keeps its full size instead of being cut at 35.
    skPaletteBase::TileStrip(dc, Pic(249, 10), 35);
    const auto strips = dc.CallsOf(platform::gdi::Op::StretchImage);
    ASSERT_EQ(strips.size(), 4u);  // the last one partly covered
    EXPECT_EQ(strips[3].rect, (platform::gdi::Rect{0, 30, 249, 40}));
    dc.Clear();
    skPaletteBase::TileStrip(dc, QImage(), 35);
    EXPECT_TRUE(dc.Calls().empty());
}

TEST(skPaletteBase, TheGridsRepaintRequestIsTakenByThePalette)
{
    TestHost host;
    skPaletteBase palette(host);
    QEvent request(QEvent::Type(QEvent::User + skPaletteBase::kRepaintMessage));
    // sendEvent returns what the receiver's event handling returned, so true means the palette
    // itself took the request.
    EXPECT_TRUE(QCoreApplication::sendEvent(&palette, &request));
}
