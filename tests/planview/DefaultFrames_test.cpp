// The shipped drawing frames as the plan and the printed page show them, for each paper, its
// orientation and the drawing scale: every line of the frame (the border's four sides, the title
// block's outline and its rules) drawn along its whole length, and the plan's grid kept out of the
// title block by its white ground.
#include "RealViewFixture.h"

#include "elements/polygon/skPolygon.h"
#include "elements/polyline/skPolyline.h"
#include "planview/frame/FrameTemplates.h"
#include "planview/print/PlanPrint.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/PainterDC.h"

#include <QImage>

#include <cmath>

using namespace plantest;

namespace {

const QString kData = QStringLiteral(TESSARO_BIN_DIR "/data");
constexpr COLORREF kPlanGrid = RGB(0, 0, 255);
constexpr QRgb kPrintGrid = qRgb(102, 102, 102);
constexpr int kDpi = 100;
constexpr int kViewWidth = 1200, kViewHeight = 900;

// A plan point's pixel on a picture whose centre shows the plan point centre at the scale (plan
// millimetres a pixel), y up.
QPointF PixelOf(const skPoint& p, const skPoint& centre, double scale, const QImage& image)
{
    return {image.width() / 2.0 + (p.x - centre.x) / scale, image.height() / 2.0 - (p.y - centre.y) / scale};
}

// Whether something other than the white ground and the grid is painted within a pixel or two.
bool Inked(const QImage& image, QPointF at, QRgb grid)
{
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const QPoint p(int(std::lround(at.x())) + dx, int(std::lround(at.y())) + dy);
            if (!image.rect().contains(p))
                continue;
            const QRgb c = image.pixel(p) | 0xff000000;
            if (c != qRgb(255, 255, 255) && c != grid)
                return true;
        }
    return false;
}

class DefaultFramesTest : public RealViewTest
{
protected:
    DefaultFramesTest()
    {
        CCorbelView::SetPaperPainter([](CCorbelDoc& doc, const ::ViewTransform& v, CCorbelView::DC& dc, int mask,
                                        const platform::gdi::Rect& client, const skRect& visible) {
            doc.GetPaper().Draw(v, dc, &client, mask, visible, doc.GetCurrentLayer(), doc.GetDimOtherLayers(),
                                doc.GetDrawingScale());
        });
    }
    ~DefaultFramesTest() override { CCorbelView::SetPaperPainter({}); }

    // The paper of the size with its default frame at the scale, the paper on the frame, and the
    // grid shown one paper centimetre apart.
    void Prepare(int code, double width, double height, bool portrait, double scale)
    {
        skPaper& paper = document->GetPaper();
        paper.m_paperType = code;
        paper.m_portrait = portrait ? 1 : 0;
        paper.m_width = width;
        paper.m_height = height;
        paper.m_marginLeft = paper.m_marginRight = paper.m_marginTop = paper.m_marginBottom = 10;
        ASSERT_TRUE(paper.LoadFrameFile(FrameTemplates::DefaultPath(kData, code, portrait)));
        CCorbelDocState& s = document->State();
        s.m_dScale = scale;
        ASSERT_EQ(paper.CenterOnFrame(scale), 1);
        s.m_bShowGrid = 1;
        s.defaults.m_dGridSpan = 10 * scale;
        s.m_dGridOriginX = s.m_dGridOriginY = 0;
        s.m_nGridColor = std::int32_t(kPlanGrid);
    }

    // The frame's lines and its white ground at the drawing scale, as the paper shows them.
    void FrameAtScale(double scale, std::vector<std::pair<skPoint, skPoint>>& lines, skRect& ground) const
    {
        const skPaper& paper = document->GetPaper();
        skPoint c;
        ASSERT_GT(paper.GetFrameCenter(c), 0);
        const double k = scale / skPaper::kLayoutScale;
        const auto shown = [&](const skPoint& p) { return skPoint{c.x + k * (p.x - c.x), c.y + k * (p.y - c.y)}; };
        int grounds = 0;
        for (skPrimitive* object : paper.Frame().GetAliveMembers()) {
            if (auto* polygon = dynamic_cast<skPolygon*>(object)) {
                const skPoint a = shown(polygon->Points()[0]), b = shown(polygon->Points()[2]);
                ground = skRect(a.x, a.y, b.x, b.y);
                ground.Normalize();
                ++grounds;
            } else if (auto* line = dynamic_cast<skPolyline*>(object)) {
                ASSERT_EQ(line->Points().size(), 2u);
                lines.emplace_back(shown(line->Points()[0]), shown(line->Points()[1]));
            }
        }
        ASSERT_EQ(grounds, 1);
        // The border's four sides, the title block's top, left and label rules and its three row rules.
        ASSERT_EQ(lines.size(), 4u + 3u + 3u);
    }

    // Every frame line drawn along its length, and no grid pixel inside the title block's ground.
    static void ExpectFrameDrawn(const QImage& image, const std::vector<std::pair<skPoint, skPoint>>& lines,
                                 const skRect& ground, const skPoint& centre, double scale, QRgb grid,
                                 const std::string& where)
    {
        constexpr int kSteps = 60;
        for (const auto& [a, b] : lines) {
            int gaps = 0;
            for (int i = 1; i < kSteps; ++i) {
                const double t = double(i) / kSteps;
                gaps += !Inked(image, PixelOf({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}, centre, scale, image),
                               grid);
            }
            EXPECT_EQ(gaps, 0) << where << ": the line from (" << a.x << ", " << a.y << ") to (" << b.x << ", "
                               << b.y << ") is missing at " << gaps << " of " << kSteps - 1 << " places";
        }
        const QPointF topLeft = PixelOf({ground.x1, ground.y2}, centre, scale, image);
        const QPointF bottomRight = PixelOf({ground.x2, ground.y1}, centre, scale, image);
        int gridPixels = 0;
        for (int y = int(topLeft.y()) + 4; y < int(bottomRight.y()) - 4; ++y)
            for (int x = int(topLeft.x()) + 4; x < int(bottomRight.x()) - 4; ++x)
                gridPixels += (image.pixel(x, y) | 0xff000000) == grid;
        EXPECT_EQ(gridPixels, 0) << where << ": the grid shows in the title block";
    }
};

} // namespace

TEST_F(DefaultFramesTest, EachPaperOrientationAndScaleShowsTheWholeFrameOverTheGridInThePlanAndOnThePage)
{
    const struct
    {
        int code;
        const char* name;
        double width, height; // lying, millimetres
    } papers[] = {{9, "A4", 297, 210}, {8, "A3", 420, 297}};
    // A layer other than the frame's is current, as while a layout is drawn: the plan shows the
    // frame dimmed.
    document->SetCurrentLayer(5, false);
    for (const auto& p : papers)
        for (const bool portrait : {false, true})
            for (const double scale : {50.0, 100.0, 200.0}) {
                const double w = portrait ? p.height : p.width, h = portrait ? p.width : p.height;
                const std::string where = std::string(p.name) + (portrait ? " 縦 1:" : " 横 1:")
                                          + std::to_string(int(scale));
                Prepare(p.code, w, h, portrait, scale);
                if (HasFatalFailure())
                    return;
                std::vector<std::pair<skPoint, skPoint>> lines;
                skRect ground;
                FrameAtScale(scale, lines, ground);
                if (HasFatalFailure())
                    return;
                skPoint paperCentre;
                document->GetPaper().GetPaperCenter(scale, paperCentre);

                // The plan, the whole paper in the view.
                view.resize(kViewWidth, kViewHeight);
                planview::ViewTransform& t = view.Transform();
                t.scale = std::max(w / (kViewWidth - 40), h / (kViewHeight - 40)) * scale;
                t.originX = paperCentre.x;
                t.originY = paperCentre.y;
                QImage plan(kViewWidth, kViewHeight, QImage::Format_RGB32);
                plan.fill(Qt::white);
                {
                    platform::gdi::PainterDC dc(&plan);
                    view.OnDraw(dc);
                }
                ExpectFrameDrawn(plan, lines, ground, paperCentre, t.scale, platform::gdi::ToQColor(kPlanGrid).rgb(),
                                 "plan " + where);

                // The printed page.
                platform::print::PageMetrics metrics;
                metrics.dpiX = metrics.dpiY = kDpi;
                metrics.physicalWidth = metrics.printableWidth = int(std::lround(w / 25.4 * kDpi));
                metrics.physicalHeight = metrics.printableHeight = int(std::lround(h / 25.4 * kDpi));
                QImage page(metrics.physicalWidth, metrics.physicalHeight, QImage::Format_RGB32);
                page.fill(Qt::white);
                ASSERT_TRUE(PlanPrint::PaintPage(page, metrics, *document, PrintOptions{}));
                ExpectFrameDrawn(page, lines, ground, paperCentre, scale * 25.4 / kDpi, kPrintGrid, "page " + where);
            }
}
