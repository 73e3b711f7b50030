#include "platform/gdi/CachedCanvas.h"

#include <gtest/gtest.h>

#include <QPaintEvent>
#include <QWidget>

using namespace platform::gdi;

TEST(CachedCanvas, PlanIsDrawnOnceUntilStaleAndFeedbackLeavesNoMark)
{
    CachedCanvas canvas;
    canvas.Resize({40, 30});
    int draws = 0;
    const auto plan = [&](DeviceContext& dc) {
        ++draws;
        dc.SelectPen(Pen::Null());
        dc.SelectBrush(Brush::Solid(RGB(0, 0, 255)));
        dc.Rectangle(0, 0, 20, 30);
    };
    canvas.Update(plan, RGB(255, 255, 255));
    canvas.Update(plan, RGB(255, 255, 255));
    EXPECT_EQ(draws, 1);
    EXPECT_TRUE(canvas.IsValid());
    const QImage cached = canvas.Image().copy();
    EXPECT_EQ(cached.pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_EQ(cached.pixelColor(30, 5), QColor(Qt::white));

    // A rubber band in NOT-XOR over the plan, painted onto the window.
    QImage window(40, 30, QImage::Format_RGB32);
    window.fill(Qt::black);
    {
        QPainter painter(&window);
        canvas.Paint(painter, window.rect(), [](DeviceContext& dc) {
            dc.SetROP2(R2_NOTXORPEN);
            dc.SelectPen(Pen::Create(PS_SOLID, 0, RGB(255, 0, 0)));
            dc.MoveTo(0, 10);
            dc.LineTo(40, 10);
        });
    }
    EXPECT_EQ(window.pixelColor(30, 10), QColor(Qt::red));
    EXPECT_EQ(window.pixelColor(30, 20), QColor(Qt::white));
    EXPECT_NE(window.pixelColor(5, 10), QColor(Qt::blue));
    EXPECT_EQ(canvas.Image(), cached);

    // Only the exposed part is copied.
    QImage part(40, 30, QImage::Format_RGB32);
    part.fill(Qt::black);
    {
        QPainter painter(&part);
        canvas.Paint(painter, QRect(20, 0, 20, 30));
    }
    EXPECT_EQ(part.pixelColor(5, 5), QColor(Qt::black));
    EXPECT_EQ(part.pixelColor(30, 5), QColor(Qt::white));

    // The feedback over an exposed part, twice: each paint starts again from the cached plan, so a
    // NOT-XOR line shows both times instead of taking itself away, and nothing reaches past the part.
    for (int paint = 0; paint < 2; ++paint) {
        part.fill(Qt::black);
        QPainter painter(&part);
        canvas.Paint(painter, QRect(20, 5, 20, 10), [](DeviceContext& dc) {
            dc.SetROP2(R2_NOTXORPEN);
            dc.SelectPen(Pen::Create(PS_SOLID, 0, RGB(255, 0, 0)));
            dc.MoveTo(0, 10);
            dc.LineTo(40, 10);
        });
        painter.end();
        EXPECT_EQ(part.pixelColor(30, 10), QColor(Qt::red)) << "paint " << paint;
        EXPECT_EQ(part.pixelColor(30, 6), QColor(Qt::white));
        EXPECT_EQ(part.pixelColor(5, 10), QColor(Qt::black));
        EXPECT_EQ(part.pixelColor(30, 20), QColor(Qt::black));
    }
    EXPECT_EQ(canvas.Image(), cached);

    canvas.Invalidate();
    canvas.Update(plan, RGB(255, 255, 255));
    EXPECT_EQ(draws, 2);
    canvas.Resize({50, 30});
    EXPECT_FALSE(canvas.IsValid());
    canvas.Resize({0, 0});
    canvas.Update(plan, RGB(255, 255, 255));
    EXPECT_EQ(draws, 2); // nothing to draw on
}

namespace {

// A plan window as the view paints itself: the cached plan, then the feedback.
class PlanWindow : public QWidget
{
public:
    CachedCanvas canvas;
    Point rubberEnd{30, 25};

protected:
    void paintEvent(QPaintEvent* event) override
    {
        canvas.Resize(size());
        canvas.Update(
            [](DeviceContext& dc) {
                dc.SelectPen(Pen::Create(PS_SOLID, 0, RGB(0, 0, 0)));
                dc.SelectBrush(Brush::Hatched(HS_CROSS, RGB(0, 128, 0)));
                dc.Rectangle(5, 5, 35, 35);
            },
            RGB(255, 255, 255));
        QPainter painter(this);
        canvas.Paint(painter, event->rect(), [this](DeviceContext& dc) {
            dc.SetROP2(R2_NOTXORPEN);
            dc.SelectPen(Pen::Create(PS_SOLID, 0, RGB(255, 0, 0)));
            dc.MoveTo(0, 0);
            dc.LineTo(rubberEnd.x, rubberEnd.y);
        });
    }
};

} // namespace

TEST(CachedCanvas, WidgetPaintsCachedPlanWithFeedbackOnTop)
{
    PlanWindow window;
    window.resize(40, 40);
    const QImage first = window.grab().toImage();
    EXPECT_EQ(first.pixelColor(5, 20), QColor(Qt::black));  // plan outline
    EXPECT_EQ(first.pixelColor(2, 2), QColor(Qt::red));     // rubber band over white
    const QImage plan = window.canvas.Image().copy();

    window.rubberEnd = {0, 39}; // the band moves: the old one leaves no trace
    const QImage second = window.grab().toImage();
    EXPECT_EQ(second.pixelColor(2, 2), QColor(Qt::white));
    EXPECT_EQ(second.pixelColor(0, 20), QColor(Qt::red));
    EXPECT_EQ(window.canvas.Image(), plan);
}
