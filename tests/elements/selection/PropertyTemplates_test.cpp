// Every control number the property dialogs bind stands in their templates of
// the resource library, and every template fits the size it declares.
#include "elements/ResourceDialogTest.h"

#include "elements/controlpoint/skPointChangeDialogs.h"
#include "elements/dimension/skDimChangeDialogs.h"
#include "elements/door/skDoorChangeDialogs.h"
#include "elements/image/skImageChangeDialogs.h"
#include "elements/polygon/skBrushChangeDialogs.h"
#include "elements/polygon/skMultiBrushChangeDialogs.h"
#include "elements/polyline/skPenChangeDialogs.h"
#include "elements/string/skStringDialog.h"
#include "elements/wire/skWireChangeDialogs.h"

#include "platform/ui/ResourceSource.h"

#include <vector>

namespace {

// Checks the property dialogs' templates as data, without opening a dialog. One table pairs each
// dialog number with the control numbers it needs, and a single loop looks every pair up in the
// resource source of the fixture. The same loop requires the two closing buttons and compares the
// controls' extents with the size of the form. A dialog that binds a further control needs its
// number added to the table, or its absence from the template goes unnoticed here.
class PropertyTemplatesTest : public elementtest::ResourceDialogTest
{
};

TEST_F(PropertyTemplatesTest, EveryBoundControlIsInItsTemplate)
{
    using B = skBrushDialogValues;
    using P = skPenDialogValues;
    using E = skPenEndValues;
    using T = skTextDialogValues;
    using W = skWireDialogValues;
    using D = skDimDialogValues;
    // Shared by the single and the multi dimension dialog; what only one of them has is added in
    // its table entry.
    const std::vector<unsigned> dimension = {D::IDC_LOCK,      D::IDC_FONT,      D::IDC_SIZE,      D::IDC_TEXT_COLOR,
                                             D::IDC_ITALIC,    D::IDC_BOLD,      D::IDC_UNDERLINE, D::IDC_LINE_TYPE,
                                             D::IDC_LINE_COLOR, D::IDC_PUSH_SIZE, D::IDC_DISTANCE,  D::IDC_TEXT_FLOAT};
    // The four controls that all five brush and ellipse entries have in common.
    const std::vector<unsigned> brush = {B::IDC_LINE_STYLE, B::IDC_LINE_COLOR, B::IDC_HATCH_STYLE, B::IDC_FACE_COLOR};
    const std::vector<unsigned> text = {T::IDC_TEXT, T::IDC_FONT, T::IDC_SIZE, T::IDC_COLOR, T::IDC_ANGLE,
                                        T::IDC_ITALIC, T::IDC_BOLD, T::IDC_UNDERLINE};
    // Takes the base list by value, so each entry extends its own copy and the shared list stays
    // as it was for the next one. For instance, brush with two more numbers gives six, while brush
    // itself keeps four.
    auto with = [](std::vector<unsigned> ids, std::initializer_list<unsigned> more) {
        ids.insert(ids.end(), more);
        return ids;
    };
    // One row of the table: a template number and the controls that must be found in it.
    struct Case
    {
        unsigned dialog;
        std::vector<unsigned> controls;
    };
    // Numbers come from the dialogs' constants where the table has a name for them and stand as
    // plain numbers otherwise. The last row also gives its dialog as a plain number. An entry may
    // list its controls in any order, because each is looked up on its own.
    const Case cases[] = {
        {skSingleBrushChangeDialog::IDD, with(brush, {B::IDC_FACE_LABEL, B::IDC_PREVIEW})},
        {skSingleBrushRectChangeDialog::IDD, with(brush, {B::IDC_FACE_LABEL, B::IDC_PREVIEW, 1023, 1024})},
        {skSingleEllipseChangeDialog::IDD, with(brush, {B::IDC_FACE_LABEL, B::IDC_PREVIEW, 1023, 1024})},
        {skMultiBrushChangeDialog::IDD, with(brush, {1079, 1080, 1081, 1082})},
        {skMultiEllipseChangeDialog::IDD, with(brush, {1079, 1080, 1081, 1082, 1023, 1024, 1040, 1042})},
        {skSinglePenChangeDialog::IDD,
         {P::IDC_LINE_STYLE, P::IDC_LINE_COLOR, P::IDC_PREVIEW, E::IDC_START_STYLE, E::IDC_START_SIZE,
          E::IDC_END_STYLE, skSinglePenChangeDialog::IDC_END_SIZE}},
        {skSinglePenRectChangeDialog::IDD, {P::IDC_LINE_STYLE, P::IDC_LINE_COLOR, P::IDC_PREVIEW, 1023, 1024}},
        {skMultiPenChangeDialog::IDD,
         {P::IDC_LINE_STYLE, P::IDC_LINE_COLOR, E::IDC_START_STYLE, E::IDC_START_SIZE, E::IDC_END_STYLE,
          skMultiPenChangeDialog::IDC_END_SIZE, 1079, 1080, 1081, 1637, 1636, 1638}},
        {skSinglePointChangeDialog::IDD, {1619, 1023, 1622}},
        {skMultiPointChangeDialog::IDD, {1619, 1023, 1622, 1082, 1621}},
        {skSingleStrChangeDialog::IDD, text},
        {skMultiStrChangeDialog::IDD, with(text, {1081, 1082, 1083, 1084, 1085, 1086})},
        {skSingleWireChangeDialog::IDD,
         {P::IDC_LINE_STYLE, P::IDC_LINE_COLOR, P::IDC_PREVIEW, W::IDC_STRAIGHT, W::IDC_CRANKED, W::IDC_ROUNDING,
          W::IDC_ROUNDING_LABEL, W::IDC_ROUNDING_UNIT}},
        {skMultiWireChangeDialog::IDD,
         {P::IDC_LINE_STYLE, P::IDC_LINE_COLOR, W::IDC_STRAIGHT, W::IDC_CRANKED, W::IDC_ROUNDING, 1079, 1080, 1081,
          1082}},
        {skSingleImageChangeDlg::IDD, {1023, 1024}},
        {skMultiImageChangeDlg::IDD, {1023, 1024, 1002, 1003}},
        {skSingleDoorChangeDialog::IDD, {1040, 1042, 1043, skSingleDoorChangeDialog::IDC_INFO}},
        {skMultiDoorChangeDialog::IDD, {1040, 1042, 1043, 1147, 1231, 1148}},
        {skSingleDimChangeDialog::IDD, with(dimension, {D::IDC_TEXT})},
        {skMultiDimChangeDialog::IDD, with(dimension, {1059, 1079, 1080, 1082, 1083, 1084, 1086, 1087, 1089, 1090})},
        {1641, {1023, 1024, 1453, 1454, 1455, 1456, 1006, 1869}},
    };
    for (const Case& c : cases) {
        const platform::resource::DialogTemplate* form = source->dialog(c.dialog);
        // An assertion, not an expectation: the form is dereferenced right below, so a missing
        // template has to end the test here. Rows after it are then not checked.
        ASSERT_NE(form, nullptr) << c.dialog;
        // A missing control is only recorded, so one run names every gap in the template.
        for (unsigned id : c.controls)
            EXPECT_NE(form->control(id), nullptr) << "template " << c.dialog << " has no control " << id;
        // Buttons 1 and 2 are the standard OK and Cancel numbers. They are demanded of every
        // template here and so are not repeated in the table.
        for (unsigned id : {1u, 2u})
            EXPECT_NE(form->control(id), nullptr) << "template " << c.dialog << " has no button " << id;
        // Right and bottom edges may touch the border but not pass it: in a form 200 wide, a
        // control at 150 may be 50 wide, not 51. Combo boxes are exempt because their template
        // height includes the opened drop-down list, which may hang below the dialog.
        for (const auto& control : form->controls)
            EXPECT_TRUE((control.x + control.cx <= form->cx && control.y + control.cy <= form->cy) ||
                        control.kind == platform::resource::ControlKind::ComboBox)
                << "control " << control.id << " of template " << c.dialog << " stands outside it";
    }
}

} // namespace
