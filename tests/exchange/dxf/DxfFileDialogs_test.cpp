// The DXF commands through their file dialogs' panels, worked as the user works them: the input
// panel offers the selectable plan layers and opens on the input layer, the chosen layer takes
// the drawing and stays the input layer, the detail buttons change the document's settings at
// once; the underlay road takes the drawing onto layer 0.
#include "document/DocumentFixture.h"
#include "document/LibraryResourcesScope.h"

#include "exchange/dxf/DxfCommands.h"
#include "exchange/dxf/DxfDetailDialogs.h"
#include "planview/DocumentCommands.h"
#include "planview/PlanModes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QTimer>

namespace {

// Code and value lines alternate: one LINE on layer 壁 from (0, 0) to (10, 0). A successful import
// therefore makes one object.
const QByteArray kLine = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n壁\n10\n0\n20\n0\n11\n10\n21\n0\n0\nENDSEC\n0\nEOF\n";

class DxfFileDialogsTest : public doctest::DocumentTest
{
protected:
    void SetUp() override
    {
        if (!resources.Load())
            GTEST_SKIP() << "libRes.so is not built in this tree";
        // Takes the place of the file dialog: it builds the requested panel, lets the test work on
        // it, then answers as a user who cancels or who picks a file. It uses the fixture's
        // members, so TearDown must put the former handler back.
        previousDialogs = FileDialogs::SetHandler([this](const FileDialogRequest& request) {
            FileDialogAnswer answer;
            // Noted before anything can cancel, so a test can read the proposed name without
            // choosing a file.
            proposed = request.fileName;
            // Host and panel are local to the call, so work must not keep pointers to the
            // controls.
            QWidget host;
            platform::ui::DialogLayout panel;
            panelBuilt = FileDialogs::BuildPanel(request.panel, host, panel);
            if (panelBuilt && work)
                work(panel);
            // An empty path stands for Cancel. It is tested after work has run, so what the
            // panel's buttons changed has already happened.
            if (chosen.isEmpty())
                return answer;
            // Confirming comes while the panel's controls still exist, because the choice made in
            // them is read from there.
            if (request.panel.confirm)
                request.panel.confirm(panel);
            answer.ok = true;
            answer.path = chosen;
            return answer;
        });
        // The hooks read and set the input layer, list the layers to offer, and hand out the
        // fixture's own folder string, which the commands write to directly.
        DxfCommands::SetHooks({[this] { return inputLayer; }, [this](int layer) { inputLayer = layer; },
                               [] {
                                   // The second number is the layer itself: input layer 5 opens
                                   // the panel on 備品, and choosing 文字 puts the drawing on layer 7.
                                   return std::vector<DxfLayerChoice>{{0, 0, QStringLiteral("下絵")},
                                                                      {2, 5, QStringLiteral("備品")},
                                                                      {3, 7, QStringLiteral("文字")}};
                               },
                               [this] { return &folder; }});
        QFile file(path("in.dxf"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kLine);
    }
    void TearDown() override
    {
        FileDialogs::SetHandler(previousDialogs);
        // The hooks point into this fixture and must not outlive it.
        DxfCommands::SetHooks({});
    }
    // Presses a panel's detail button; the detail dialog that opens gets the inch radio and OK.
    static void SetInchesThrough(const platform::ui::DialogLayout& panel, unsigned button, unsigned inchRadio)
    {
        // Queued before the click, because the click does not return until the modal dialog
        // closes; the dialog's own event loop then runs this step.
        QTimer::singleShot(0, [inchRadio] {
            auto* dialog = qobject_cast<CDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->GetDlgItemAs<QAbstractButton>(inchRadio)->click();
            dialog->GetDlgItemAs<QAbstractButton>(1)->click();
        });
        panel.control<QAbstractButton>(button)->click();
    }
    // One entry for each living object, so comparing with a list of one checks the number of
    // objects and their layer together.
    std::vector<std::int32_t> layersOfObjects()
    {
        std::vector<std::int32_t> layers;
        for (const skPrimitive* object : list().GetAliveMembers())
            layers.push_back(object->m_layer);
        return layers;
    }

    doctest::LibraryResourcesScope resources;
    FileDialogHandler previousDialogs;
    std::function<void(const platform::ui::DialogLayout&)> work;
    bool panelBuilt = false;
    QString proposed;
    QString chosen;
    int inputLayer = 5;
    QString folder;
    PlanModes modes;
};

} // namespace

TEST_F(DxfFileDialogsTest, TheInputPanelOpensOnTheInputLayerAndTheChosenLayerTakesTheDrawing)
{
    QStringList offered;
    work = [&offered](const platform::ui::DialogLayout& panel) {
        auto* layers = panel.control<QComboBox>(CDxfInFileDialog::IDC_LAYERS);
        ASSERT_NE(layers, nullptr);
        for (int i = 0; i < layers->count(); ++i)
            offered << layers->itemText(i);
        EXPECT_EQ(layers->currentText(), QStringLiteral("備品"));
        // Moves away from the layer shown at first, so an import that ignored the choice would
        // land on 5 instead of 7.
        layers->setCurrentIndex(2);
    };
    chosen = path("in.dxf");
    DxfCommands::ReadDxfFile(DocCommandContext{*document, modes, nullptr});
    EXPECT_TRUE(panelBuilt);
    EXPECT_EQ(offered, (QStringList{QStringLiteral("下絵"), QStringLiteral("備品"), QStringLiteral("文字")}));
    EXPECT_EQ(layersOfObjects(), std::vector<std::int32_t>{7});
    EXPECT_EQ(inputLayer, 7) << "the chosen layer stays the input layer";
    EXPECT_EQ(folder, QFileInfo(chosen).absolutePath());
    EXPECT_TRUE(document->IsModified());
}

TEST_F(DxfFileDialogsTest, DetailButtonsChangeTheSettingsAtOnceEvenWhenNoFileIsChosen)
{
    work = [](const platform::ui::DialogLayout& panel) {
        SetInchesThrough(panel, CDxfInFileDialog::IDC_DETAILS, CDxfInDetailDialog::kControls.units[2]);
    };
    // No file is chosen, so the command ends as cancelled, yet the detail dialog's OK has already
    // reached the document.
    DxfCommands::ReadDxfFile(DocCommandContext{*document, modes, nullptr});
    // A reference to the live settings: the export checks further down see what the second command
    // changes.
    const DxfSettings& settings = document->Defaults().m_DxfSettings;
    EXPECT_EQ(settings.importUnit, 2);
    EXPECT_DOUBLE_EQ(settings.importRatio, 25.4);
    EXPECT_TRUE(layersOfObjects().empty());

    work = [](const platform::ui::DialogLayout& panel) {
        SetInchesThrough(panel, CDxfOutFileDialog::IDC_DETAILS, CDxfOutDetailDialog::kControls.units[2]);
    };
    DxfCommands::WriteDxfFile(*document);
    EXPECT_EQ(settings.exportUnit, 2);
    EXPECT_DOUBLE_EQ(settings.exportRatio, 25.4);
}

// The output proposes the layout's own name once it is saved, 無題.dxf before.
TEST_F(DxfFileDialogsTest, TheOutputProposesTheSavedLayoutsName)
{
    // With no path chosen the handler cancels, so these calls write no file and only record the
    // proposed name.
    DxfCommands::WriteDxfFile(*document);
    EXPECT_EQ(proposed, QStringLiteral("無題.dxf"));
    ASSERT_TRUE(document->DoSave(path("事務所.q3d"), true));
    DxfCommands::WriteDxfFile(*document);
    EXPECT_EQ(proposed, QStringLiteral("事務所.dxf"));
    ASSERT_TRUE(document->DoSave(path("plan.v2.q3d"), true));
    DxfCommands::WriteDxfFile(*document);
    EXPECT_EQ(proposed, QStringLiteral("plan.v2.dxf")) << "only the last extension goes";
}

TEST_F(DxfFileDialogsTest, TheUnderlayRoadAsksForTheDetailsAndTakesTheDrawingOntoLayerZero)
{
    // Closing the window instead of pressing OK counts as cancelling. The timer is set first
    // because ImportUnderlay blocks while its dialog is open.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->findChild<QAbstractButton*>()->window()->close(); });
    EXPECT_FALSE(DxfCommands::ImportUnderlay(*document, path("in.dxf"))) << "cancelled details import nothing";
    EXPECT_TRUE(layersOfObjects().empty());

    QTimer::singleShot(0, [] {
        qobject_cast<CDialog*>(QApplication::activeModalWidget())->GetDlgItemAs<QAbstractButton>(1)->click();
    });
    EXPECT_TRUE(DxfCommands::ImportUnderlay(*document, path("in.dxf")));
    // The drawing lands on layer 0 although the input layer was 5, and the input layer follows it
    // there.
    EXPECT_EQ(layersOfObjects(), std::vector<std::int32_t>{0});
    EXPECT_EQ(inputLayer, 0);
    EXPECT_EQ(folder, QFileInfo(path("in.dxf")).absolutePath());
}
