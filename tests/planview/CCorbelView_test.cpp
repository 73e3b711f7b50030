/*
 * Checks a plan view of 200 by 100 pixels in two ways: by the calls it makes on a recording device
 * context, and by the pixels of pictures grabbed from the widget. A stub paper painter notes the
 * mask of each call and writes it out as text, which lets the tests order the paint steps and
 * count how often the plan is drawn afresh. Repaints, pans and single new objects must work from
 * the cached plan, so that count stays at 1 until a pan ends. Marks sent from a worker wait for
 * the event loop.
 */
#include "PlanViewDoubles.h"

#include "document/DocumentFixture.h"
#include "elements/polyline/skPolyline.h"
#include "planview/CCorbelView.h"
#include "platform/gdi/RecordingDC.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>

#include <algorithm>
#include <thread>

using namespace platform::gdi;
using namespace plantest;

namespace {

constexpr COLORREF kGridColor = RGB(0, 0, 255);
constexpr COLORREF kLineColor = RGB(255, 0, 0);

class CCorbelViewTest : public doctest::DocumentTest
{
protected:
    // scope is built from viewHost and log, and view from modes, so those must stay declared ahead
    // of them.
    CCorbelViewTest() : scope(viewHost, log), view(document.get(), modes)
    {
        // At the starting scale of 100 plan units per pixel this size shows 20000 by 10000 units,
        // with the plan origin at pixel (100, 50). The pixel figures in the tests rest on it.
        view.resize(200, 100);
        CCorbelDocState& s = document->State();
        s.defaults.m_dGridSpan = 1000;
        s.m_bShowGrid = 1;
        s.m_nGridColor = std::int32_t(kGridColor);
        CCorbelView::SetPaperPainter([this](CCorbelDoc&, const ::ViewTransform&, DeviceContext& dc, int mask, const Rect&,
                                            const skRect&) {
            paperMasks.push_back(mask);
            dc.TextOut(0, 0, QStringLiteral("paper %1").arg(mask));
        });
    }
    // The painter is set statically and its lambda holds this, so it has to be cleared here; a
    // later paint would otherwise write into a destroyed paperMasks.
    ~CCorbelViewTest() override { CCorbelView::SetPaperPainter({}); }

    int PlanDraws() const
    {
        // A full draw calls the painter with several masks, so counting a single one of them gives
        // one per plan draw.
        return int(std::count(paperMasks.begin(), paperMasks.end(), int(skPaper::DrawFrameObjects)));
    }

    RecordingViewHost viewHost;
    CallLog log;
    HostScope scope;
    PlanModes modes;
    CCorbelView view;
    std::vector<int> paperMasks;
};

// The index of the first call that matches, or -1.
template <typename Match>
int FirstCall(const std::vector<RecordedCall>& calls, Match match)
{
    const auto it = std::find_if(calls.begin(), calls.end(), match);
    return it == calls.end() ? -1 : int(it - calls.begin());
}

} // namespace

TEST_F(CCorbelViewTest, PaintsPaperGridFrameObjectsFeedbackAndPrintableAreaInThatOrder)
{
    add(new skPolyline(document->GetCurrentLayer(), 0, 0, kLineColor, {{-500, -500}, {500, 500}}));
    auto mode = std::make_unique<FakeMode>("input", log);
    mode->feedback = [](const ::ViewTransform&, DeviceContext& dc) { dc.TextOut(0, 0, QStringLiteral("feedback")); };
    modes.StartMode(std::move(mode));

    RecordingDC dc;
    view.OnDraw(dc);
    const auto& calls = dc.Calls();
    const auto text = [](const char* t) { return [t](const RecordedCall& c) { return c.text == QLatin1String(t); }; };
    const int paperUnder = FirstCall(calls, text("paper 7"));
    const int grid = FirstCall(calls, [](const RecordedCall& c) {
        return c.op == Op::LineTo && c.state.pen.color == kGridColor;
    });
    const int frame = FirstCall(calls, text("paper 8"));
    const int object = FirstCall(calls, [](const RecordedCall& c) {
        return c.op != Op::TextOut && c.state.pen.color == kLineColor;
    });
    const int feedback = FirstCall(calls, text("feedback"));
    const int paperOver = FirstCall(calls, text("paper 2"));
    // Fixing the first index at 0 also proves that the later steps were found: a missing call
    // gives -1, which cannot be greater than the index before it.
    EXPECT_EQ(paperUnder, 0);
    EXPECT_LT(paperUnder, grid);
    // The frame over the grid (its title block's ground keeps the grid out), under the drawing.
    EXPECT_LT(grid, frame);
    EXPECT_LT(frame, object);
    EXPECT_LT(object, feedback);
    EXPECT_LT(feedback, paperOver);
    // Logical (0, 0) is the client centre, y up.
    EXPECT_EQ(dc.LPtoDP({10, 10}), (Point{110, 40}));
}

TEST_F(CCorbelViewTest, APanShowsTheCachedPlanShiftedAndDrawsThePlanOnceWhenItEnds)
{
    const QColor major = ToQColor(kGridColor);
    QImage before = view.grab().toImage();
    EXPECT_EQ(PlanDraws(), 1);
    // Row 23 is plan y (50 - 23) * 100 = 2700, between the grid rows at multiples of 1000, so the
    // pixel's colour comes from a column and not from a row.
    EXPECT_EQ(before.pixelColor(100, 23), major); // the major column through the origin
    EXPECT_NE(before.pixelColor(130, 23), major);
    view.grab();
    EXPECT_EQ(PlanDraws(), 1); // a repaint copies the cache

    view.OnMButtonDown(MK_MBUTTON, 100, 50);
    view.OnMouseMove(MK_MBUTTON, 115, 50);
    view.OnMouseMove(MK_MBUTTON, 130, 50);
    // The grabbed plan point stays under the cursor.
    EXPECT_DOUBLE_EQ(view.Transform().originX, -3000);
    EXPECT_DOUBLE_EQ(view.Transform().originY, 0);
    QImage during = view.grab().toImage();
    EXPECT_EQ(PlanDraws(), 1);
    EXPECT_EQ(during.pixelColor(130, 23), major);

    // Moving on without the button ends the pan; the plan is drawn again once.
    view.OnMouseMove(0, 140, 50);
    // The ending move's own position is not applied: the column stays at pixel 130 below instead
    // of going on to 140.
    EXPECT_FALSE(view.IsPanning());
    EXPECT_EQ(viewHost.viewUpdates, 1);
    QImage after = view.grab().toImage();
    EXPECT_EQ(PlanDraws(), 2);
    EXPECT_EQ(after.pixelColor(130, 23), major);
}

TEST_F(CCorbelViewTest, TheWalkerMarkFromAWorkerReachesTheViewOnItsThread)
{
    std::thread worker([this] { view.DrawWalkerMark(1000, 500); });
    worker.join();
    // The worker has finished, yet nothing shows: the mark waits in the event queue until the
    // view's own thread handles it.
    EXPECT_TRUE(view.WalkerMarkRect().IsEmpty());
    QCoreApplication::processEvents();
    // Bottom-centred on the point in the text mapping (y down from the client centre).
    EXPECT_EQ(view.WalkerMarkRect(), (Rect{2, -21, 18, -5}));

    std::thread eraser([this] { view.EraseWalkerMark(); });
    eraser.join();
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.WalkerMarkRect().IsEmpty());
}

TEST_F(CCorbelViewTest, VisibleModelRectangleAndTipWindow)
{
    view.Transform().originX = 1000;
    skPoint size;
    view.GetVisibleModelSize(size);
    EXPECT_DOUBLE_EQ(size.x, 20000);
    EXPECT_DOUBLE_EQ(size.y, 10000);
    skRect visible;
    view.GetVisibleModelRect(visible);
    EXPECT_DOUBLE_EQ(std::min(visible.x1, visible.x2), -9000);

    view.ShowTipText(QStringLiteral("幅 900"));
    ASSERT_NE(view.TipWindow(), nullptr);
    EXPECT_EQ(view.TipWindow()->text(), QStringLiteral("幅 900"));
    view.ShowTipText(QString());
    EXPECT_EQ(view.TipWindow(), nullptr);
}

TEST_F(CCorbelViewTest, ANewObjectIsDrawnOverTheCachedPlanWithoutDrawingThePlanAgain)
{
    const QColor red = ToQColor(kLineColor);
    const auto redInColumn = [&](const QImage& image, int x) {
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y) == red)
                return true;
        return false;
    };
    EXPECT_FALSE(redInColumn(view.grab().toImage(), 150));
    // The line is not added to the document, so a fresh plan draw could not show it; red in column
    // 150 must come from drawing onto the cache.
    skPolyline line(document->GetCurrentLayer(), 0, 0, kLineColor, {{-100000, 1000}, {100000, 1000}});
    view.DrawPrimitive(line);
    const QImage after = view.grab().toImage();
    EXPECT_EQ(PlanDraws(), 1) << "the cache is drawn over, not drawn again";
    EXPECT_TRUE(redInColumn(after, 150));
}
