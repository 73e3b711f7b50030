// The polygon and ellipse handlers of the Properties command: the dialog of one
// polygon (its rectangle variant with the size), of one ellipse and of several
// of either, each confirmed dialog one undo step with the defaults written;
// Cancel and refused values change nothing.
#include "elements/ShellPropertiesTest.h"

#include "elements/shell/RectSizeFields.h"
#include "elements/ellipse/skEllipse.h"
#include "elements/linepainter/LineStyleCombos.h"
#include "elements/polygon/PolygonProperties.h"
#include "elements/polygon/skBrushChangeDialogs.h"
#include "elements/polygon/skMultiBrushChangeDialogs.h"
#include "uikit/ColorPicker.h"

namespace {

using shelltest::outline;
using shelltest::rectangle;

// Drives the polygon and ellipse handlers through the dialog that fits the selection: one shape,
// one rectangle, or several. An answer is installed first, then the handler is called with a
// context over the shared list and defaults, and the result is read from live(). An accepted
// dialog replaces the shapes by new objects, so earlier pointers hold the old values until Undo().
// The dialogs for several shapes apply, and write as defaults, only values whose box is ticked.
class PolygonPropertiesTest : public elementtest::ShellPropertiesTest
{
protected:
    // Starts without a fill and with a height of 1000, so tests vary just the width.
    skEllipse* addEllipse(double width)
    {
        auto ellipse = std::make_unique<skEllipse>(width, 1000);
        ellipse->m_hatchStyle = 0;
        return addTo(std::move(ellipse));
    }
    PropertyEditContext context() { return {list(), nullptr, &defaults}; }
    static CLineStyleCB* styles(CDialog& d)
    {
        // The polygon and ellipse dialogs share this control id, so one helper serves both. It
        // returns null if the control is of another class.
        return dynamic_cast<CLineStyleCB*>(d.GetDlgItem(skBrushDialogValues::IDC_LINE_STYLE));
    }
};

using Face = std::pair<std::uint8_t, std::uint32_t>;

TEST_F(PolygonPropertiesTest, OnePolygonTakesItsPenAndFillInOneStep)
{
    skPolygon* original = addTo(std::make_unique<skPolygon>(
        outline({{0, 0}, {4000, 0}, {2000, 3000}}, 0x102030, 0, 0x405060)));
    original->Select();
    const std::uint32_t step = list().GetCurrentStep();

    // A fill is chosen before cancelling, so the checks below show that the choice is thrown away
    // with the dialog.
    Answer<skSingleBrushChangeDialog>([](skSingleBrushChangeDialog& d) { Choose(d, d.IDC_HATCH_STYLE, 3); }, false);
    EXPECT_FALSE(EditPolygonProperties(context()));
    EXPECT_TRUE(answered);
    EXPECT_EQ(list().GetCurrentStep(), step);
    EXPECT_EQ(defaults.calls, 0);

    Answer<skSingleBrushChangeDialog>([](skSingleBrushChangeDialog& d) {
        // No fill: the face colour is hidden until a hatch is chosen.
        EXPECT_TRUE(d.GetDlgItem(d.IDC_FACE_COLOR)->isHidden());
        // The list opens on the polygon's own line: width 3 above the low byte and style 2 in it.
        EXPECT_EQ(styles(d)->currentData().toInt(), 3 << 8 | 2);
        styles(d)->SetStyle(5, 0);
        // Selecting from code does not raise this signal, so it is sent as if the user had chosen
        // entry 0, the one for no line.
        emit styles(d)->activated(0);
        Choose(d, d.IDC_HATCH_STYLE, 4);
        EXPECT_FALSE(d.GetDlgItem(d.IDC_FACE_COLOR)->isHidden());
    });
    ASSERT_TRUE(EditPolygonProperties(context()));
    EXPECT_EQ(list().GetCurrentStep(), step + 1);
    const auto polygons = live<skPolygon>();
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_NE(polygons[0], original);
    EXPECT_EQ(polygons[0]->m_lineStyle, 5);
    EXPECT_EQ(polygons[0]->m_hatchStyle, 4);
    EXPECT_EQ(polygons[0]->m_lineColor, 0x102030u);
    ASSERT_TRUE(defaults.polygon);
    // The fill colour was not changed in the dialog, yet it is marked for the defaults: one
    // polygon's dialog writes its whole set.
    EXPECT_TRUE(defaults.polygon->pen.setLineStyle && defaults.polygon->setHatchColor);
    list().Undo();
    EXPECT_EQ(live<skPolygon>(), std::vector<skPolygon*>{original});
}

TEST_F(PolygonPropertiesTest, AFaceColourChosenFillsAnUnfilledPolygon)
{
    skSingleBrushChangeDialog dialog;
    // Starts without a fill, so the chosen colour would stay invisible unless the dialog also
    // picks a style.
    dialog.m_hatchStyle = 0;
    ASSERT_TRUE(dialog.Create());
    auto* face = dynamic_cast<CColorPicker*>(dialog.GetDlgItem(dialog.IDC_FACE_COLOR));
    ASSERT_NE(face, nullptr);
    face->SetColor(0x00FF00);
    // SetColor() only sets the picker's value; this signal is what tells the dialog about a user's
    // choice.
    emit face->colorChosen(0x00FF00);
    // Read without UpdateData(true): the dialog changes its member and the list as soon as the
    // colour is chosen.
    EXPECT_EQ(dialog.m_hatchStyle, 1);
    EXPECT_EQ(dialog.GetDlgItemAs<QComboBox>(dialog.IDC_HATCH_STYLE)->currentIndex(), 1);
    EXPECT_EQ(dialog.m_hatchColor, 0x00FF00u);
}

TEST_F(PolygonPropertiesTest, ARectangularPolygonTakesItsSize)
{
    skPolygon* original = addTo(std::make_unique<skPolygon>(outline(rectangle(0, 0, 3000, 2000))));
    original->Select();
    struct Case
    {
        const char* width;
        bool refused;
    };
    // Zero and text that is no number are refused, while 0.01 is accepted and really replaces the
    // polygon.
    for (const Case& c : {Case{"0", true}, Case{"abc", true}, Case{"0.01", false}}) {
        resources.messages.clear();
        Answer<skSingleBrushRectChangeDialog>([&](skSingleBrushRectChangeDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(RectSizeFields::IDC_DEPTH), "2000");
            Type(d, RectSizeFields::IDC_WIDTH, c.width);
        });
        EXPECT_EQ(EditPolygonProperties(context()), !c.refused) << c.width;
        // Separates a refused confirmation from a handler that failed for some other reason.
        EXPECT_EQ(refused, c.refused) << c.width;
        EXPECT_EQ(resources.messages.size(), c.refused ? 1 : 0) << c.width;
    }
    Answer<skSingleBrushRectChangeDialog>([](skSingleBrushRectChangeDialog& d) {
        Type(d, RectSizeFields::IDC_WIDTH, "5000");
    });
    // Nothing is selected again after the 0.01 pass, so the replacement polygon must have taken
    // over the selection.
    ASSERT_TRUE(EditPolygonProperties(context()));
    double width = 0, depth = 0;
    ASSERT_TRUE(live<skPolygon>().front()->GetRectangleSize(&width, &depth));
    EXPECT_DOUBLE_EQ(width, 5000);
    // The depth was never typed and has to survive both accepted edits.
    EXPECT_DOUBLE_EQ(depth, 2000);
}

TEST_F(PolygonPropertiesTest, SeveralPolygonsTakeOnlyTheTickedValues)
{
    // The two differ in fill style and colour, so a value wrongly spread from one to the other
    // would show.
    skPolygon* a = addTo(std::make_unique<skPolygon>(outline({{0, 0}, {100, 0}, {50, 80}}, 0x111111, 1, 0x222222)));
    skPolygon* b = addTo(std::make_unique<skPolygon>(outline({{0, 0}, {90, 0}, {40, 70}}, 0x333333, 2, 0x444444)));
    a->Select();
    b->Select();
    Answer<skMultiBrushChangeDialog>([](skMultiBrushChangeDialog& d) {
        // The boxes start clear even though the dialog already shows values.
        for (unsigned box : {d.IDC_CHANGE_LINE_STYLE, d.IDC_CHANGE_LINE_COLOR, d.IDC_CHANGE_HATCH_STYLE,
                             d.IDC_CHANGE_FACE_COLOR})
            EXPECT_EQ(d.IsDlgButtonChecked(box), 0u) << box;
        Choose(d, d.IDC_HATCH_STYLE, 6);
        EXPECT_EQ(d.IsDlgButtonChecked(d.IDC_CHANGE_HATCH_STYLE), 1u);
        // A value changed and then its box cleared by hand stays out.
        styles(d)->SetStyle(1, 4);
        // Sent by hand so that the change counts as the user's and the box has something to be
        // cleared from.
        emit styles(d)->activated(styles(d)->currentIndex());
        d.CheckDlgButton(d.IDC_CHANGE_LINE_STYLE, 0);
    });
    ASSERT_TRUE(EditPolygonProperties(context()));
    const auto polygons = live<skPolygon>();
    ASSERT_EQ(polygons.size(), 2u);
    std::vector<Face> faces;
    for (const skPolygon* polygon : polygons) {
        EXPECT_EQ(polygon->m_lineStyle, 2);
        faces.push_back({polygon->m_hatchStyle, polygon->m_hatchColor});
    }
    // Both take the new style 6, while each keeps its own colour because that box was never
    // ticked.
    EXPECT_EQ(faces, (std::vector<Face>{{6, 0x222222}, {6, 0x444444}}));
    // The defaults follow the boxes as well: the cleared line style stays out and the ticked fill
    // style goes in.
    EXPECT_FALSE(defaults.polygon->pen.setLineStyle);
    EXPECT_TRUE(defaults.polygon->setHatchStyle);
}

TEST_F(PolygonPropertiesTest, EllipsesTakeTheirSizeAndPen)
{
    skEllipse* one = addEllipse(2000);
    one->Select();
    Answer<skSingleEllipseChangeDialog>([](skSingleEllipseChangeDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(d.IDC_WIDTH), "2000");
        Type(d, d.IDC_WIDTH, "3000");
        // No signal is sent this time; the dialog for one ellipse has no boxes to tick.
        styles(d)->SetStyle(5, 0);
    });
    ASSERT_TRUE(EditEllipseProperties(context()));
    ASSERT_EQ(live<skEllipse>().size(), 1u);
    EXPECT_DOUBLE_EQ(live<skEllipse>()[0]->m_width, 3000);
    ASSERT_TRUE(defaults.ellipse);
    EXPECT_TRUE(defaults.ellipseKeepsNoLine) << "one ellipse's dialog keeps the empty line style";

    // The edit replaced the first ellipse, so the current object is selected and not the old
    // pointer.
    live<skEllipse>()[0]->Select();
    addEllipse(4000)->Select();
    Answer<skMultiEllipseChangeDialog>([](skMultiEllipseChangeDialog& d) {
        // The dialog for several ellipses uses the same id for the height as the one for a single
        // ellipse.
        Type(d, skSingleEllipseChangeDialog::IDC_HEIGHT, "500");
        EXPECT_EQ(d.IsDlgButtonChecked(d.IDC_CHANGE_HEIGHT), 1u);
    });
    ASSERT_TRUE(EditEllipseProperties(context()));
    std::vector<std::pair<double, double>> sizes;
    for (const skEllipse* ellipse : live<skEllipse>())
        sizes.push_back({ellipse->m_width, ellipse->m_height});
    // Pairs sort by width first, so the result does not depend on the order in the list.
    std::sort(sizes.begin(), sizes.end());
    // The height 500 goes to both, while the unticked widths stay 3000 and 4000.
    EXPECT_EQ(sizes, (std::vector<std::pair<double, double>>{{3000, 500}, {4000, 500}}));
    EXPECT_FALSE(defaults.ellipseKeepsNoLine);
}

} // namespace
