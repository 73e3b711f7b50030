// The underlay's numeric commands with their real dialogs: the angle, the two factors and the
// placement typed, each change one undo step that takes the picture back; a cancel changes nothing.
#include "PlacingFixture.h"

#include "document/DocCommandIds.h"
#include "document/DocumentFixture.h"
#include "elements/polyline/skPolyline.h"
#include "elements/raster/skRaster.h"
#include "planview/CCorbelView.h"
#include "planview/commands/UnderlayDialogCommands.h"
#include "planview/modes/RasterDialogs.h"
#include "planview/modes/UnderlayHistory.h"
#include "platform/image/BmpBuilder.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

#include <functional>

using namespace plantest;

namespace {

// Runs the underlay commands through their modal dialogs against a document with a small picture.
// Picture() loads the raster, Run() queues an answer and then calls the command, and the tests
// compare the raster's bounds, its placement and the number of the last undo step before and
// after. The picture belongs to the document and not to the primitive list, so taking a change
// back needs two calls: Undo() on the list, then UnderlayHistory::ApplyUndo with the number of the
// step undone.
class UnderlayDialogCommandsTest : public PlacingViewTest
{
protected:
    UnderlayDialogCommandsTest() : context{*document, modes, &view} {}
    // The history is looked up through the document, so it has to be dropped here, while the base
    // class still holds the document.
    ~UnderlayDialogCommandsTest() override { UnderlayHistory::Forget(*document); }

    // An 8 x 4 picture at the origin.
    skRaster& Picture()
    {
        bmptest::Dib dib;
        dib.width = 8;
        dib.height = 4;
        // Four rows of 24 bytes: 8 pixels of 3 bytes each, already a multiple of four, so the rows
        // need no padding.
        dib.bits = QByteArray(4 * 24, '\x40');
        // Four pixels a metre make a pixel 250 mm wide, so the picture measures 2000 by 1000 mm at
        // scale 1.
        dib.xPelsPerMeter = dib.yPelsPerMeter = 4;
        skRaster& raster = *document->GetRaster();
        EXPECT_TRUE(raster.SetFromPackedDib(dib.Bytes()));
        raster.SetPlacement(0, 0, 1.0);
        return raster;
    }
    // Runs the command while `answer` fills the dialog it opens; OK unless cancel is asked.
    void Run(void (*command)(const DocCommandContext&), std::function<void(CDialog&)> answer, bool ok = true)
    {
        // The command does not return while its dialog is open, so the answer must be queued
        // first. The zero timer fires once the dialog's own event loop runs, when the dialog is
        // the active modal widget.
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<CDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr) << "no dialog opened";
            answer(*dialog);
            // OK counts only when the exchange accepts the values. A refused value ends the dialog
            // as a cancel, since a dialog left open would block the command and the test for good.
            dialog->EndDialog(ok && dialog->UpdateData(true) ? platform::ui::IDOK : platform::ui::IDCANCEL);
        });
        command(context);
    }
    static void Type(CDialog& dialog, unsigned id, const QString& text) { dialog.GetDlgItemAs<QLineEdit>(id)->setText(text); }

    DocCommandContext context;
};

} // namespace

TEST_F(UnderlayDialogCommandsTest, TheTypedAngleTurnsThePictureAndTheUnderlayObjects)
{
    if (!resources.Loaded())
        GTEST_SKIP() << "the dialogs come from libRes.so";
    skRaster& raster = Picture();
    // Taken before the command because the raster is changed in place.
    const skRect start = raster.GetBounds();
    // A level line beside the picture, so that the test can tell whether the objects turn with it.
    add(new skPolyline(0, 0, 0, 0, {{0, 0}, {2000, 0}}));
    const std::uint32_t before = list().GetLastStep();
    Run(&UnderlayDialogCommands::OnRotate, [](CDialog& d) { d.GetDlgItemAs<QComboBox>(1007)->setEditText("90"); });
    // The picture and the line turn in one common step, so a single undo covers both.
    EXPECT_EQ(list().GetLastStep(), before + 1);
    const skRect turned = raster.GetBounds();
    // The sides change places: 2000 by 1000 becomes 1000 by 2000.
    EXPECT_NEAR(turned.x2 - turned.x1, start.y2 - start.y1, 1e-6) << "the picture stands upright";
    EXPECT_NEAR(turned.y2 - turned.y1, start.x2 - start.x1, 1e-6);
    const auto lines = LiveOf<skPolyline>(list());
    ASSERT_EQ(lines.size(), 1u);
    // Equal x at both ends means the level line is now upright. The check holds for either sense
    // of rotation.
    EXPECT_NEAR(lines[0]->m_points[0].x, lines[0]->m_points[1].x, 1e-9);

    Run(&UnderlayDialogCommands::OnRotate, [](CDialog&) {}, false);
    EXPECT_EQ(list().GetLastStep(), before + 1) << "a cancel opens no step";
}

TEST_F(UnderlayDialogCommandsTest, FactorsAndPlacementAreUndoneWithTheirStep)
{
    if (!resources.Loaded())
        GTEST_SKIP() << "the dialogs come from libRes.so";
    skRaster& raster = Picture();
    const skRect start = raster.GetBounds();
    const std::uint32_t before = list().GetLastStep();
    Run(&UnderlayDialogCommands::OnRatio, [](CDialog& d) {
        // The factors start at the neutral 1 and not at an earlier value.
        EXPECT_EQ(d.GetDlgItemText(1023), "1");
        Type(d, 1023, "2");
        Type(d, 1024, "0.5");
    });
    ASSERT_EQ(list().GetLastStep(), before + 1);
    skRect stretched = raster.GetBounds();
    // 1023 is the x factor and 1024 the y factor: 2000 becomes 4000 wide, 1000 becomes 500 high.
    EXPECT_NEAR(stretched.x2 - stretched.x1, 2 * (start.x2 - start.x1), 1e-6);
    EXPECT_NEAR(stretched.y2 - stretched.y1, (start.y2 - start.y1) / 2, 1e-6);
    EXPECT_TRUE(document->IsModified());

    Run(&UnderlayDialogCommands::OnPlacement, [](CDialog& d) {
        // This dialog uses the ids 1023 and 1024 again, now for the origin's x and y; 1072 is the
        // scale.
        EXPECT_EQ(d.GetDlgItemText(1072), "1");
        Type(d, 1023, "500");
        Type(d, 1024, "-250");
        Type(d, 1072, "3");
    });
    ASSERT_EQ(list().GetLastStep(), before + 2);
    EXPECT_DOUBLE_EQ(raster.m_originX, 500);
    EXPECT_DOUBLE_EQ(raster.m_originY, -250);
    EXPECT_DOUBLE_EQ(raster.m_scale, 3);

    // Out of range: refused with the validation message, and then cancelled.
    Run(&UnderlayDialogCommands::OnPlacement, [](CDialog& d) { Type(d, 1072, "0"); });
    // The one message comes from the exchange inside Run(), which then cancels the dialog; the
    // step number and the scale below stay as they were.
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(list().GetLastStep(), before + 2);
    EXPECT_DOUBLE_EQ(raster.m_scale, 3);

    // Steps are undone newest first: the placement goes back here, while the stretching from the
    // step before stays until the second undo.
    ASSERT_TRUE(list().Undo());
    EXPECT_TRUE(UnderlayHistory::ApplyUndo(*document, before + 2));
    EXPECT_DOUBLE_EQ(raster.m_originX, 0);
    EXPECT_DOUBLE_EQ(raster.m_scale, 1);
    ASSERT_TRUE(list().Undo());
    EXPECT_TRUE(UnderlayHistory::ApplyUndo(*document, before + 1));
    stretched = raster.GetBounds();
    // With both steps undone the width is again the one measured before the factors were applied.
    EXPECT_NEAR(stretched.x2 - stretched.x1, start.x2 - start.x1, 1e-6);
}

TEST_F(UnderlayDialogCommandsTest, NothingToWorkOnOpensNoDialog)
{
    int opened = 0;
    // A guard against hanging: if a command did open a dialog, the repeating timer would count it
    // and close it. When none opens, no event loop runs and the count stays 0.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* dialog = dynamic_cast<CDialog*>(QApplication::activeModalWidget())) {
            ++opened;
            dialog->EndDialog(platform::ui::IDCANCEL);
        }
    });
    closer.start(0);
    UnderlayDialogCommands::OnRotate(context);
    UnderlayDialogCommands::OnRatio(context);
    EXPECT_EQ(opened, 0) << "no picture and nothing on the underlay layer";
}
