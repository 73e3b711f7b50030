/*
 * Turns the wizard's answers into one floor and a closed ring of walls in the document's primitive
 * list. ApplyWizardAnswers opens a new step before anything is added, so that all objects are born
 * in the same one. The walls follow either the chosen outline or, for inner sizes, the outline of
 * the grown floor. Joints are computed last, when every wall is in the list.
 */
#include "app/startmenu/WizardPlan.h"

#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "elements/floor/skFloor.h"
#include "elements/wall/skWall.h"

#include <memory>

namespace WizardPlan {

namespace {

constexpr std::uint8_t kWallLineWidth = 3;
constexpr double kWallHalfThickness = 50.0;

// CalcBounds only computes, so the result has to be stored; call this once the object's points are
// final.
void Finish(skPrimitive& object)
{
    skRect bounds;
    object.CalcBounds(bounds, nullptr);
    object.SetBounds(bounds);
}

// The list holds the object from here on, which is why callers release their pointer when passing
// it in.
void Append(skPrimitiveList& list, skPrimitive* object)
{
    object->SetBorn(list);
    list.AddTail(object);
}

} // namespace

// The floor comes back without points or bounds and outside any list; the caller owns it until it
// is appended.
skFloor* NewWizardFloor(CCorbelDoc& document)
{
    const FloorSettings& settings = document.Defaults().m_FloorSettings;
    skFloor::Attrs attrs;
    attrs.nameDisplay = settings.showFloorName;
    attrs.colorUpper = settings.upperColor;
    attrs.colorLower = settings.lowerColor;
    attrs.height = settings.height;
    attrs.thickness = settings.thickness;
    attrs.hatchColor = RGB(192, 192, 192);
    attrs.hatchStyle = settings.hatchStyle;
    attrs.lineColor = COLORREF(settings.lineColor);
    attrs.layer = kWallLayer;
    return new skFloor(attrs);
}

skWall* AddWizardWall(skPrimitiveList& list, const skPoint& start, const skPoint& end, CCorbelDoc& document)
{
    const WallSettings& settings = document.Defaults().m_WallSettings;
    skWall::Attrs attrs;
    attrs.lineColor = COLORREF(settings.lineColor);
    attrs.edgeColor = COLORREF(settings.edgeColor);
    attrs.heightMethod = skWall::HeightAuto;
    attrs.colorLeft = settings.leftColor;
    attrs.colorRight = settings.rightColor;
    attrs.layer = kWallLayer;
    attrs.bottom = 0.0;
    attrs.top = 0.0;
    attrs.thickLeft = kWallHalfThickness;
    attrs.thickRight = kWallHalfThickness;
    auto* wall = new skWall(attrs);
    wall->SetLineStyle(0);
    wall->SetLineWidth(kWallLineWidth);
    wall->m_points = {start, end};
    // The closed state and the bounds both depend on the points, so they follow the assignment,
    // and the wall is appended complete.
    wall->UpdateClosedState();
    Finish(*wall);
    Append(list, wall);
    return wall;
}

skWall* AddWizardWallTransformed(const skPoint& start, const skPoint& end, const skMatrix2D& transform,
                                 CCorbelDoc& document, skPrimitiveList& list)
{
    skWall* wall = AddWizardWall(list, start, end, document);
    wall->Transform(transform);
    return wall;
}

void ApplyWizardAnswers(const StartWizardAnswers& answers, CCorbelDoc& document)
{
    skPrimitiveList& list = *document.GetPrimitiveList();
    list.NextStep();
    std::unique_ptr<skFloor> floor(NewWizardFloor(document));
    const WizardOutline outline = MakeWizardOutline(answers.shape, answers.sizes);
    // A rectangle ignores the orientation answer; its transform is computed but not applied.
    const bool turned = answers.shape != StartWizardAnswers::Rectangle;
    const skMatrix2D transform = WizardOrientationTransform(answers.orientation, outline.width, outline.height);
    floor->m_points = outline.points;
    if (turned)
        floor->Transform(transform);
    Finish(*floor);

    if (!answers.inner) {
        Append(list, floor.release());
        const std::size_t n = outline.points.size();
        for (std::size_t i = 0; i < n; ++i) {
            const skPoint& a = outline.points[i];
            // The modulo closes the ring: with 6 points, the wall for i = 5 runs from point 5 back
            // to point 0. The outline itself was never turned, only the floor, so each wall is
            // transformed on its own.
            const skPoint& b = outline.points[(i + 1) % n];
            if (turned)
                AddWizardWallTransformed(a, b, transform, document, list);
            else
                AddWizardWall(list, a, b, document);
        }
    } else {
        // The sizes are inner sizes: the floor grows outward by half the wall thickness setting
        // and the walls stand on its grown outline.
        const WallSettings& walls = document.Defaults().m_WallSettings;
        std::unique_ptr<skFloor> grown(floor->CopyOffset(walls.leftThickness + walls.rightThickness));
        // Without a grown copy the original floor is used, and the walls stand on the inner
        // outline.
        if (!grown)
            grown = std::move(floor);
        Finish(*grown);
        // These points come from the floor after it was turned, so the walls need no transform
        // here.
        const std::vector<skPoint> points = grown->m_points;
        Append(list, grown.release());
        for (std::size_t i = 0; i < points.size(); ++i)
            AddWizardWall(list, points[i], points[(i + 1) % points.size()], document);
    }
    // A joint needs both walls of a corner, so this waits until the last one is appended.
    list.UpdateWallJoints(nullptr);
    document.SetModifiedFlag(true);
}

} // namespace WizardPlan
