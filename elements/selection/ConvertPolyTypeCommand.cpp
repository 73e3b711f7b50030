/*
 * Converts the selected plain shapes by the choice made in a dialog. The checks that can refuse
 * run before an undo step is opened, so a refusal there leaves the step count alone. A join can
 * still fail after its step is opened and then takes it back. Only a conversion that went through
 * marks the document modified and refreshes views and bars.
 */
#include "elements/selection/ConvertPolyTypeCommand.h"

#include "core/ModelServices.h"
#include "core/skPrimitiveList.h"
#include "elements/selection/CConvertPolyType.h"
#include "elements/selection/ShapeConversion.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"

namespace {

enum Message : unsigned {
    CannotSplitFurther = 3,  // "これ以上、分割できません。"
    OnlyOneShape = 4,        // "編集対象の図形が1つしか選ばれていないため、合体できません。"
    TooFewSides = 13,        // "選択した図形の辺が少ないため、合体できません。"
    EndsApart = 910,         // "頂点同士が離れているため、合体できませんでした。"
    CannotClose = 911,       // "頂点同士が離れているため、閉じた図形にできません。"
};

bool refuse(unsigned message)
{
    AfxMessageBox(platform::ui::LoadString(message));
    return false;
}

// Joins in a new step; a failed join takes the step back.
bool join(skPrimitiveList& list, int target)
{
    list.NextStep();
    const int result = JoinSelectedShapes(list, target);
    if (result == JoinDone)
        return true;
    list.SetSteps(list.GetLastStep() - 1);
    // Only a polygon join that failed for a reason other than JoinNothing reports that the shape
    // cannot be closed.
    return refuse(target == JoinToPolygon && result != JoinNothing ? CannotClose : EndsApart);
}

} // namespace

bool RunConvertPolyTypeCommand(IModelDocument& document, QWidget* parent)
{
    skPrimitiveList* list = document.GetPrimitiveList();
    const int shapes = list ? list->CountSelectedPlainPolys() : 0;
    if (shapes == 0)
        return false;
    CConvertPolyType dialog(parent);
    // A single shape has nothing to join with, so splitting is preselected.
    dialog.m_choice = shapes == 1 ? CConvertPolyType::Explode : CConvertPolyType::ToPolygon;
    if (dialog.DoModal() != platform::ui::IDOK)
        return false;

    switch (dialog.m_choice) {
    case CConvertPolyType::Explode:
        if (!list->HasSelectedSplittable())
            return refuse(CannotSplitFurther);
        list->NextStep();
        SplitSelectedIntoSegments(*list);
        break;
    case CConvertPolyType::ToPolygon:
        // Sides are counted, not shapes: one polyline of three segments may be closed into a
        // polygon.
        if (list->CountSelectedPlainPolySegments() < 3)
            return refuse(TooFewSides);
        if (!join(*list, JoinToPolygon))
            return false;
        break;
    case CConvertPolyType::ToPolyline:
        if (shapes < 2)
            return refuse(OnlyOneShape);
        if (!join(*list, JoinToPolyline))
            return false;
        break;
    default:
        return false;
    }
    document.SetModifiedFlag();
    document.RefreshViews();
    if (IModelApplication* application = ModelServices::Application())
        application->RefreshBars();
    return true;
}
