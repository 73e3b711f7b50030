// Painting through the drawing index visits only what meets the painted
// rectangle: a paint of part of the plan draws exactly what a paint of the
// whole plan draws there, in the same order, also after the list and the
// objects' bounds have changed.
#include "PrimitiveListFixtures.h"

#include <map>

namespace {

constexpr double kPlanSize = 100000.0;

class PlanDrawIndexTest : public PrimitiveListTest
{
protected:
    // Objects of every kind the passes tell apart, spread over the plan.
    void Populate(int count)
    {
        std::uint32_t seed = 12345;
        const auto next = [&](double range) {
            seed = seed * 1664525u + 1013904223u;
            return double(seed >> 8) / double(1u << 24) * range;
        };
        for (int i = 0; i < count; ++i) {
            const double x = next(kPlanSize), y = next(kPlanSize);
            // Mostly small things, some long ones.
            const double w = i % 17 == 0 ? next(kPlanSize / 2) : 50 + next(2000);
            const double h = i % 23 == 0 ? next(kPlanSize / 2) : 50 + next(2000);
            const skRect r(x, y, x + w, y + h);
            const QString tag = QString::number(i);
            skPrimitive* object = nullptr;
            switch (i % 8) {
            case 0: object = Put(new TestFloor(2, r, 0.0)); break;
            case 1: object = Put(new TestWall(2, r, tag)); break;
            case 2: object = Put(new TestString(i % 3 ? 1 : 5, r, tag)); break;
            case 3: object = Put(new TestPart(i % 2 ? 11 : 4, r, 700.0)); break;
            case 4: object = Put(new TestPolygon(3, r, tag)); break;
            case 5: object = Put(new TestPolyline(11, r, tag)); break;
            default: object = Put(new TestBox(int(next(13)), r, tag)); break;
            }
            static_cast<TestBox*>(object)->m_tag = tag;
            if (i % 11 == 0)
                object->Select();
            if (i % 13 == 0)
                object->SetShown(0);
            if (i % 19 == 0)
                object->m_group = 7;
            byTag[tag] = object;
        }
    }

    std::vector<QString> Paint(const skRect& clip)
    {
        platform::gdi::RecordingDC dc;
        list.Draw(ViewTransform{}, dc, clip, 4, false, nullptr, 0, 0);
        return Drawn(dc);
    }

    // What the paint of the whole plan draws of the objects that meet clip,
    // and the selection wherever it is.
    std::vector<QString> WholeWithin(const skRect& clip)
    {
        std::vector<QString> out;
        for (const QString& drawn : Paint(skRect(-kPlanSize, -kPlanSize, 3 * kPlanSize, 3 * kPlanSize))) {
            const QStringList fields = drawn.split(u':');
            const skPrimitive* object = byTag.at(fields[0]);
            if (fields[1] == u"2" || object->BoundsIntersect(clip))
                out.push_back(drawn);
        }
        return out;
    }

    void ExpectPartsMatchTheWhole(const char* when)
    {
        const skRect clips[] = {
            {10000, 10000, 15000, 14000},
            {0, 0, 2000, 2000},
            {kPlanSize * 0.5, kPlanSize * 0.25, kPlanSize * 0.6, kPlanSize * 0.3},
            {90000, 95000, 101000, 100500},
            {-5000, -5000, -1000, -1000}, // outside everything
            {kPlanSize * 0.6, kPlanSize * 0.7, -1000, 5000}, // much of the plan, corners swapped
        };
        for (const skRect& clip : clips) {
            const std::vector<QString> part = Paint(clip);
            EXPECT_EQ(part, WholeWithin(clip)) << when << " " << clip.x1 << "," << clip.y1;
            EXPECT_LT(part.size(), byTag.size()) << when;
        }
    }

    std::map<QString, skPrimitive*> byTag;
};

} // namespace

TEST_F(PlanDrawIndexTest, APaintOfPartOfThePlanDrawsWhatTheWholePaintDrawsThere)
{
    Populate(3000);
    ExpectPartsMatchTheWhole("first paints");

    doc.showAllTexts = true;
    ExpectPartsMatchTheWhole("all texts");

    // Objects moved into and out of the painted areas, others added: the index follows.
    for (int i = 0; i < 3000; i += 97)
        static_cast<TestBox*>(byTag.at(QString::number(i)))->MoveBy(10000 - double(i), 10000 + double(i) / 3);
    for (int i = 3000; i < 3040; ++i) {
        const QString tag = QString::number(i);
        byTag[tag] = Add(i % 13, {11000.0 + i, 11000, 12000.0 + i, 11500}, tag);
    }
    ExpectPartsMatchTheWhole("after edits");
}

TEST_F(PlanDrawIndexTest, NothingSelectedDrawsNoSelectionAndAMovedDrawingIsDrawnWhole)
{
    Add(4, {0, 0, 10, 10}, "near");
    Add(4, {50000, 0, 50010, 10}, "far");
    EXPECT_EQ(Paint({-100, -100, 100, 100}), (std::vector<QString>{"near:0:-1:0"}));

    // Drawn moved by a matrix, every object is tested where the matrix puts it.
    const skMatrix2D shift(1, 0, 0, 1, -50000, 0);
    platform::gdi::RecordingDC dc;
    list.Draw(ViewTransform{}, dc, skRect(-100, -100, 100, 100), 4, false, &shift, 0, 0);
    EXPECT_EQ(Drawn(dc), (std::vector<QString>{"far:0:-1:0"}));
}
