// Scale, margins and grid over the real document, and the dialogs that ask them (built from the
// resource library): the typed scale's limits, the kept printable centre, the grid's range.
#include "PlanViewDoubles.h"

#include "document/DocumentFixture.h"
#include "PlanDialogTest.h"
#include "elements/polyline/skPolyline.h"
#include "planview/CCorbelView.h"
#include "planview/commands/SheetCommands.h"
#include "planview/dialogs/skSheetDialogs.h"
#include "planview/dialogs/skViewPointNameDialog.h"
#include "elements/viewpoint/sk3DViewPoint.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

using namespace plantest;
using SheetCommands::PageSetup;

namespace {

// Replaces the function that fits the drawing onto the sheet with a recorder, so the tests see the
// rectangle handed over and not the scale that a real fit would give.
class SheetCommandsTest : public doctest::DocumentTest
{
protected:
    SheetCommandsTest() : scope(viewHost, log), context{*document, modes, nullptr}
    {
        SheetCommands::SetDrawingAreaFitter([this](CCorbelDoc&, bool, double w, double h, double left, double bottom) {
            fitted.push_back({w, h, left, bottom});
        });
    }
    // The recorder captures this fixture, so it must go before the fixture does; a later call
    // would otherwise write into a destroyed vector.
    ~SheetCommandsTest() override { SheetCommands::SetDrawingAreaFitter({}); }

    skPaper& paper() { return document->GetPaper(); }
    // Returned by reference, so that the tests set and read the document's own scale through it.
    double& scale() { return document->State().m_dScale; }
    // The middle of the area inside the margins, in drawing units: the paper position times the
    // scale, plus the origin. With a 297 wide sheet, margins of 10, scale 100 and origin -1000, x
    // is 100 x (10 + 277 / 2) - 1000 = 13850.
    skPoint printableCentre()
    {
        return {scale() * (paper().m_marginLeft + (paper().m_width - paper().m_marginLeft - paper().m_marginRight) / 2) +
                    paper().m_originX,
                scale() * (paper().m_marginBottom + (paper().m_height - paper().m_marginTop - paper().m_marginBottom) / 2) +
                    paper().m_originY};
    }
    // Starts from the document's current setup, so that the scale is the one value that differs.
    PageSetup typed(double value)
    {
        PageSetup values = SheetCommands::CurrentPageSetup(*document);
        values.scale = value;
        return values;
    }

    // The order of these members matters: the scope is built from the host and the log, and the
    // context from the modes, so each must be declared after what it uses.
    RecordingViewHost viewHost;
    CallLog log;
    HostScope scope;
    PlanModes modes;
    DocCommandContext context;
    std::vector<std::array<double, 4>> fitted;
};

TEST_F(SheetCommandsTest, ATypedScaleIsHeldWithinItsLimitsAndKeepsThePrintableCentre)
{
    paper().m_width = 297;
    paper().m_height = 210;
    paper().m_marginLeft = paper().m_marginRight = paper().m_marginTop = paper().m_marginBottom = 10;
    paper().m_originX = -1000;
    paper().m_originY = 500;
    scale() = 100;
    // Taken at scale 100: (13850, 11000). At scale 200 the origin has to move to (-15850, -10000)
    // for the centre to stay there.
    const skPoint centre = printableCentre();
    SheetCommands::ApplyPageSetup(context, typed(200));
    EXPECT_EQ(scale(), 200);
    EXPECT_NEAR(printableCentre().x, centre.x, 1e-9);
    EXPECT_NEAR(printableCentre().y, centre.y, 1e-9);

    // Pairs of the typed and the kept scale. Values outside are pulled to the nearer limit instead
    // of being refused, and the limits 5 and 35000 themselves pass unchanged.
    const std::pair<double, double> limits[] = {{2, 5}, {50000, 35000}, {5, 5}, {35000, 35000}};
    for (const auto& [value, held] : limits) {
        SheetCommands::ApplyPageSetup(context, typed(value));
        EXPECT_EQ(scale(), held) << value;
    }
    // A page setup leaves the modified mark alone, while the grid setting below sets it.
    EXPECT_FALSE(document->IsModified());
}

TEST_F(SheetCommandsTest, AutomaticScaleStoresTheMarginsAndFitsOnlyWhatIsDrawn)
{
    PageSetup values = SheetCommands::CurrentPageSetup(*document);
    values.automaticScale = 1;
    values.left = 15;
    values.top = 20;
    values.showOutlines = 1;
    SheetCommands::ApplyPageSetup(context, values);
    EXPECT_EQ(paper().m_marginLeft, 15);
    EXPECT_EQ(paper().m_marginTop, 20);
    EXPECT_EQ(paper().m_shown, 1);
    EXPECT_EQ(paper().m_outlineFlag, 1);
    EXPECT_TRUE(fitted.empty()) << "an empty layout only takes the margins";

    // The rectangle expected below is the extent of this line: 4000 - 1000 wide, 1500 + 500 high,
    // with its lower left corner at (1000, -500).
    document->GetPrimitiveList()->AddTail(new skPolyline(5, 0, 0, 0, {{1000, -500}, {4000, 1500}}));
    SheetCommands::ApplyPageSetup(context, values);
    // Exactly one call: the setup applied to the empty layout added none. The assertion also
    // guards the index used below.
    ASSERT_EQ(fitted.size(), 1u);
    EXPECT_EQ(fitted[0][0], 3000); // width
    EXPECT_EQ(fitted[0][1], 2000); // height
    EXPECT_EQ(fitted[0][2], 1000); // left
    EXPECT_EQ(fitted[0][3], -500); // bottom
}

TEST_F(SheetCommandsTest, GridSettingIsStoredAndMarksTheLayoutModified)
{
    // The grid is switched off in the same call, and its span must be stored all the same.
    SheetCommands::ApplyGridSetting(context, 450, false);
    EXPECT_EQ(document->State().defaults.m_dGridSpan, 450);
    EXPECT_EQ(document->State().m_bShowGrid, 0);
    EXPECT_TRUE(document->IsModified());
}

using SheetDialogTest = PlanDialogTest;

// UpdateData(true) reads the edit into the dialog and returns false when the text is refused. Both
// limits belong to the range, and text that is not a number fails like one outside it.
TEST_F(SheetDialogTest, GridWidthRunsFromTenToOneHundredThousand)
{
    skGridSetDialog dialog;
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.GetDlgItemText(skGridSetDialog::IDC_SPAN), QStringLiteral("1000"));
    for (const auto& [text, accepted] : std::vector<std::pair<QString, bool>>{
             {"5", false}, {"10", true}, {"100000", true}, {"100001", false}, {"x", false}}) {
        Type(dialog, skGridSetDialog::IDC_SPAN, text);
        EXPECT_EQ(dialog.UpdateData(true), accepted) << text.toStdString();
    }
}

TEST_F(SheetDialogTest, PageSetupOffersTheScalesAndTakesATypedOneOnlyWhenChosen)
{
    skPageSetupDialog dialog;
    // The dialog opens with the automatic scale chosen, which is why the list of scales starts
    // disabled although a scale is set.
    dialog.m_automaticScale = 1;
    dialog.m_scale = 100;
    ASSERT_TRUE(dialog.Create());
    auto* combo = dialog.GetDlgItemAs<QComboBox>(skPageSetupDialog::IDC_SCALE);
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 26);
    EXPECT_EQ(combo->itemText(0), "5");
    EXPECT_EQ(combo->itemText(25), "35000");
    EXPECT_FALSE(combo->isEnabled()) << "automatic scale";
    dialog.CheckRadioButton(skPageSetupDialog::IDC_NUMERIC, skPageSetupDialog::IDC_AUTOMATIC,
                            skPageSetupDialog::IDC_NUMERIC);
    // Unlike setting the mark, click() sends the signal that a user's press sends; the list is
    // checked after it.
    dialog.GetDlgItemAs<QAbstractButton>(skPageSetupDialog::IDC_NUMERIC)->click();
    EXPECT_TRUE(combo->isEnabled());
    // Writes into the edit part of the combo without choosing an entry, as typing does.
    combo->setEditText("250");
    Type(dialog, skPageSetupDialog::IDC_TOP, "12.5");
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.m_automaticScale, 0);
    EXPECT_EQ(dialog.m_scale, 250);
    EXPECT_EQ(dialog.m_top, 12.5);
    // The scale and the other margin are still valid, so this margin alone, one above its limit,
    // makes the update fail.
    Type(dialog, skPageSetupDialog::IDC_LEFT, "10000");
    EXPECT_FALSE(dialog.UpdateData(true)) << "margins run to 9999";
}

// A step of -1 raises the height by 50 and +1 lowers it: 2400, 2450, 2400, 2350. From 9990 a step
// up would give 10040 and is held at 10000.
TEST_F(SheetDialogTest, RoomHeightSpinStepsFiftyWithinItsRange)
{
    skCeilHeightDialog dialog;
    dialog.m_height = 2400;
    ASSERT_TRUE(dialog.Create());
    dialog.OnSpin(-1); // the up arrow
    EXPECT_EQ(dialog.GetDlgItemText(skCeilHeightDialog::IDC_HEIGHT), "2450");
    dialog.OnSpin(1);
    dialog.OnSpin(1);
    EXPECT_EQ(dialog.m_height, 2350);
    // This goes into the edit alone; the spin has to read it from there, or it would step on from
    // 2350.
    Type(dialog, skCeilHeightDialog::IDC_HEIGHT, "9990");
    dialog.OnSpin(-1);
    EXPECT_EQ(dialog.m_height, 10000);
    Type(dialog, skCeilHeightDialog::IDC_HEIGHT, "0");
    EXPECT_FALSE(dialog.UpdateData(true)) << "1 mm at least";
}

TEST_F(SheetDialogTest, AViewPointNameMustBeNewAndShort)
{
    // Declared before the dialog, which is given its address, so the array outlives it.
    sk3DViewPointArray points;
    points.Add(std::make_unique<sk3DViewPoint>());
    points.GetAt(0).Name = QStringLiteral("窓際");
    skViewPointNameDialog dialog(&points);
    ASSERT_TRUE(dialog.Create());
    // A name already in the array is refused with a single message, and the dialog stays usable
    // for the next attempts.
    Type(dialog, skViewPointNameDialog::IDC_NAME, QStringLiteral("窓際"));
    EXPECT_FALSE(dialog.UpdateData(true));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("同じ視点名がすでに登録されています。"));
    // One character too many is cut off while typing rather than refused later.
    Type(dialog, skViewPointNameDialog::IDC_NAME, QString(121, u'あ'));
    EXPECT_EQ(dialog.GetDlgItemText(skViewPointNameDialog::IDC_NAME).size(), 120) << "the edit takes 120 at most";
    Type(dialog, skViewPointNameDialog::IDC_NAME, QStringLiteral("入口"));
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.m_name, QStringLiteral("入口"));
}

} // namespace
