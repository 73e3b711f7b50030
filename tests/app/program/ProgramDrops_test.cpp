// The running program offscreen as plug-ins and dropped files reach it: a part file placed at a
// plan point through the host API (exactly there, neither snapped nor centred), bitmap buttons
// made and deleted, input modes started with the command's result, and part files dropped on the
// main frame filed and placed where they were dropped over the plan, the frame usable again, and
// ignored over the 3D window; the palette their kind calls for takes them, the layer switched, with
// its note once per run; a palette starting a wizard program with its file.
#include "app/hostapi/IKVTSApi.h"
#include "app/mainframe/CMainFrame.h"
#include "app/mainframe/WizardLink.h"
#include "app/program/PlanWindows.h"
#include "app/program/TessaroProgram.h"

#include "../WebTestServer.h"

#include "core/ExtractedPartLayer.h"
#include "core/ModelServices.h"
#include "core/PartFileHost.h"

#include "document/CCorbelDoc.h"
#include "palettes/OncePerRunMessages.h"
#include "palettes/PaletteServices.h"
#include "palettes/skBitmapButton.h"
#include "palettes/skLayoutPalette.h"
#include "palettes/skThumbnailPalette.h"
#include "parts/part/skPart.h"
#include "planview/CCorbelView.h"
#include "platform/registry/ApplicationKey.h"
#include "platform/registry/RegistryStore.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"
#include "view3d/View3DWindow.h"
#include "view3d/skViewFrame.h"

#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kPartFile = QStringLiteral(TESSARO_BIN_DIR "/data/parts/チェア/会議用/スタッキング/ChairStacking.m3d");
const QString kDoorFile = QStringLiteral(TESSARO_BIN_DIR "/data/fit/ドア/開き戸/両開き/DoorDouble.M3D");

class ProgramDropsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toUtf8());
        QDir().mkpath(m_dir.filePath("temp"));
        platform::registry::setMachineDataFolder(m_dir.filePath("machine"));
        platform::registry::resetApplicationKeyPath();
        m_previousBoxes = platform::ui::setMessageBoxHandler([this](const platform::ui::MessageBoxRequest& box) {
            messages << box.text;
            return int(platform::ui::IDNO);
        });
        // A catalogue of its own, which the palettes file dropped parts into: a door on the door
        // layer, a chair on the parts layer and no island patterns.
        const QString data = m_dir.filePath("data");
        for (const char* folder : {"fit", "parts/Chair", "Layout"})
            QDir().mkpath(QDir(data).filePath(folder));
        QFile::copy(kDoorFile, data + "/fit/DoorDouble.M3D");
        QFile::copy(kPartFile, data + "/parts/Chair/ChairStacking.m3d");
        platform::registry::createUserSection(u"Directories")->setString(u"CommonDataDir", data);
        CCorbelApp::Options options;
        options.programFolder = QStringLiteral(TESSARO_BIN_DIR);
        options.systemTemp = m_dir.filePath("temp");
        options.userDataRoot = m_dir.filePath("share");
        options.unattended = true;
        program = std::make_unique<TessaroProgram>(options);
        ASSERT_TRUE(program->Start());
        ASSERT_TRUE(view());
        doc().State().m_nCurrentLayer = 5;
        OncePerRunMessages::Reset();
        messages.clear();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        program.reset();
        platform::ui::setMessageBoxHandler(m_previousBoxes);
        qputenv("XDG_CONFIG_HOME", m_savedConfig);
        platform::registry::setMachineDataFolder({});
        platform::registry::resetApplicationKeyPath();
    }

    CCorbelView* view() const { return program->Windows().View(); }
    // A drop of the files on the widget at the point (its coordinates), run to its end; whether
    // it was taken.
    bool Drop(QWidget& target, QPoint at, const QStringList& files)
    {
        QList<QUrl> urls;
        for (const QString& file : files)
            urls << QUrl::fromLocalFile(file);
        return DropUrls(target, at, urls);
    }
    bool DropUrls(QWidget& target, QPoint at, const QList<QUrl>& urls)
    {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&target, &enter);
        QDropEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&target, &event);
        // The plan view answers the drop first and files and places after.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        return enter.isAccepted() && event.isAccepted();
    }
    // A copy of the model under a new name, as the user would drop it from the desktop.
    QString Dropped(const QString& model, const QString& name)
    {
        const QString path = m_dir.filePath("desktop/" + name);
        QDir().mkpath(m_dir.filePath("desktop"));
        QFile::remove(path);
        return QFile::copy(model, path) ? path : QString();
    }
    QString Catalogue(const QString& path) const { return m_dir.filePath("data/" + path); }
    static QString Note(unsigned id, const QString& layer = {})
    {
        const QString text = platform::ui::LoadString(id);
        return layer.isEmpty() ? text : QString(text).replace(QLatin1String("%s"), layer);
    }
    CMainFrame& frame() const { return *program->Windows().Frame(); }
    CCorbelDoc& doc() const { return *program->App().GetDocumentObject(); }
    std::vector<skPart*> Parts() const
    {
        std::vector<skPart*> parts;
        skPrimitiveList& list = *doc().GetPrimitiveList();
        list.ForEach([&](skPrimitive* object) {
            if (auto* part = dynamic_cast<skPart*>(object); part && list.IsLive(part))
                parts.push_back(part);
        });
        return parts;
    }

    QTemporaryDir m_dir;
    QStringList messages;
    QByteArray m_savedConfig;
    platform::ui::MessageBoxHandler m_previousBoxes;
    std::unique_ptr<TessaroProgram> program;
};

TEST_F(ProgramDropsTest, PlugInsPlacePartsMakeButtonsAndStartModes)
{
    ASSERT_TRUE(QFileInfo::exists(kPartFile));
    IKVTSApi* api = GetKVTSAPI();
    ASSERT_NE(api, nullptr);
    const std::u16string path = kPartFile.toStdU16String();
    EXPECT_EQ(api->PlacePartFile(path.c_str(), 1234.5, -678.0), 1);
    ASSERT_EQ(Parts().size(), 1u);
    EXPECT_EQ(Parts().front()->m_position.x, 1234.5);
    EXPECT_EQ(Parts().front()->m_position.y, -678.0);
    EXPECT_EQ(Parts().front()->m_layer, 5);
    EXPECT_EQ(api->PlacePartFile(u"/nonexistent/part.m3d", 0, 0), 0);
    EXPECT_EQ(Parts().size(), 1u);

    const std::int32_t rect[4] = {10, 20, 60, 50};
    IKVTSApiObject* button = api->CreateBitmapButton(std::uint64_t(frame().winId()), u"島", 0, rect, 4711, 690, 693, 0,
                                                     692, 691);
    ASSERT_NE(button, nullptr);
    auto madeButton = [this]() -> skBitmapButton* {
        for (auto* found : frame().findChildren<skBitmapButton*>())
            if (found->property("controlId").toInt() == 4711)
                return found;
        return nullptr;
    };
    skBitmapButton* made = madeButton();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->pos(), QPoint(10, 20));
    EXPECT_EQ(made->size(), made->sizeHint());
    EXPECT_FALSE(made->GetBitmap(skBitmapButton::Normal).isNull());
    api->DeleteApiObject(button);
    EXPECT_EQ(madeButton(), nullptr);
    EXPECT_EQ(api->CreateBitmapButton(0xDEAD, u"", 0, rect, 1, 690, 0, 0, 0, 0), nullptr);

    // Without a 3D window nothing is posted.
    EXPECT_EQ(api->PostCommandTo3DFrame(32897, 0), 0);
    EXPECT_EQ(api->StartInputMode(9), 1);
    EXPECT_EQ(api->StartInputMode(12), 0);
}

// The program's side of filing stands in for the palettes, whose catalogue folders are the
// program folder's.
class FilingServices : public IPaletteServices
{
public:
    int CopyToExtractFolder(const QStringList& files) override
    {
        copied << files;
        return int(files.size());
    }
    QString FileExtractedParts(DropClassifier::PartArrival arrival) override
    {
        frameEnabled = frame->isEnabled();
        arrivals.push_back(arrival);
        return kPartFile;
    }
    QWidget* frame = nullptr;
    QStringList copied;
    bool frameEnabled = true;
    std::vector<DropClassifier::PartArrival> arrivals;
};

TEST_F(ProgramDropsTest, PartFilesDroppedOnTheFrameArePlacedWhereDroppedOverThePlan)
{
    FilingServices filing;
    filing.frame = &frame();
    // Without snapping the part's centre lands exactly on the drop point.
    doc().Defaults().m_nSnapMode = 6;
    IPaletteServices* previous = PaletteServices::Set(&filing);
    auto drop = [&](QPoint at, const QStringList& files) { return Drop(frame(), at, files); };
    const QPoint overPlan = view()->mapTo(&frame(), view()->rect().center() + QPoint(20, -10));
    const QStringList part = {kPartFile};

    EXPECT_TRUE(drop(overPlan, part));
    EXPECT_EQ(filing.copied, QStringList{kPartFile});
    EXPECT_FALSE(filing.frameEnabled) << "the frame waits while the parts are filed";
    EXPECT_EQ(filing.arrivals, std::vector{DropClassifier::PartArrival::FrameFileDrop});
    ASSERT_EQ(Parts().size(), 1u);
    skPoint centre;
    Parts().front()->GetAnchorOffset(centre, 8);
    const QPoint client = view()->rect().center() + QPoint(20, -10);
    const skPoint expected = view()->ClientToModel(client.x(), client.y());
    EXPECT_NEAR(Parts().front()->m_position.x + centre.x, expected.x, 1e-6);
    EXPECT_NEAR(Parts().front()->m_position.y + centre.y, expected.y, 1e-6);
    EXPECT_TRUE(frame().isEnabled());

    // Outside the plan the part is filed, not placed; layer 3 takes no part files; a text file is
    // no part file.
    EXPECT_TRUE(drop(QPoint(2, frame().height() - 2), part));
    EXPECT_EQ(Parts().size(), 1u);
    doc().State().m_nCurrentLayer = 3;
    EXPECT_FALSE(drop(overPlan, part));
    doc().State().m_nCurrentLayer = 5;
    EXPECT_FALSE(drop(overPlan, {m_dir.filePath("notes.txt")}));
    EXPECT_EQ(Parts().size(), 1u);
    EXPECT_TRUE(frame().isEnabled());

    // Over the 3D window the drop is ignored: nothing filed, nothing placed; once it is hidden the
    // same point takes parts again.
    frame().SendCommand(32897);
    View3DWindow* window = program->Windows().Window3D();
    ASSERT_TRUE(window && window->IsWindow());
    QWidget* window3D = window->Frame();
    window3D->setGeometry(QRect(frame().mapToGlobal(overPlan) - QPoint(50, 50), QSize(200, 150)));
    ASSERT_TRUE(window3D->frameGeometry().contains(frame().mapToGlobal(overPlan)));
    filing.copied.clear();
    EXPECT_TRUE(drop(overPlan, part));
    EXPECT_TRUE(filing.copied.isEmpty());
    EXPECT_EQ(Parts().size(), 1u);
    window3D->hide();
    EXPECT_TRUE(drop(overPlan, part));
    EXPECT_EQ(Parts().size(), 2u);
    EXPECT_TRUE(frame().isEnabled());
    PaletteServices::Set(previous);
}

// The program answers the part file helpers: the palette of the current work step, and for a door
// model in the extraction folder the switch to the door layer and its palette.
TEST_F(ProgramDropsTest, ADownloadedDoorModelSwitchesToTheDoorPalette)
{
    IPartFileHost* host = ModelServices::PartFileHost();
    ASSERT_NE(host, nullptr);
    PaletteServices::Get().ChangeLayer(5);
    auto* parts = dynamic_cast<IStepPalette*>(frame().GetPalette(PaletteId::Part));
    auto* doors = dynamic_cast<IStepPalette*>(frame().GetPalette(PaletteId::WindowPro2));
    ASSERT_TRUE(parts && doors);
    EXPECT_EQ(host->GetActiveStepPalette(), parts);
    const QString extract = host->GetExtractFolder();
    ASSERT_TRUE(QDir().mkpath(extract));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TESSARO_BIN_DIR "/data/fit/ドア/開き戸/両開き/DoorDouble.M3D"), extract + "/DoorDouble.M3D"));
    int switched = 0;
    EXPECT_EQ(SwitchLayerForExtractedPart(parts, switched), doors);
    EXPECT_EQ(switched, 1);
    EXPECT_EQ(doc().GetCurrentLayer(), 4);
    EXPECT_EQ(doors->GetPaletteKind(), IStepPalette::Kind::WindowPro2);
    QFile::remove(extract + "/DoorDouble.M3D");
}

// A palette names a wizard of the program folder, or gives any other program's path; the frame
// waits while it runs, and it gets the palette's file, the application key and the frame.
TEST_F(ProgramDropsTest, APaletteStartsAWizardProgramWithItsFile)
{
    const QString wizard = m_dir.filePath(QStringLiteral("tools/wizard"));
    QDir().mkpath(QFileInfo(wizard).path());
    QFile script(wizard);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$0.args\"\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QSignalSpy finished(&frame().GetWizardLink(), &WizardLink::wizardFinished);
    PaletteServices::Get().LaunchWizard(wizard, QStringLiteral("/data/a b.m3d"));
    EXPECT_FALSE(frame().isEnabled());
    ASSERT_TRUE(finished.wait(5000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame().isEnabled());
    QFile arguments(wizard + QStringLiteral(".args"));
    ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(arguments.readAll()).split(u'\n', Qt::SkipEmptyParts),
              (QStringList{QStringLiteral("/data/a b.m3d"), QStringLiteral("-R:") + platform::registry::applicationKeyPath(),
                           QStringLiteral("-H:%1").arg(qint64(frame().winId()))}));
}

// Doors dropped on the frame while the parts layer is current go to the door layer's favourites,
// placed nowhere; the note says so the first time in a run only.
TEST_F(ProgramDropsTest, ADoorDroppedOnThePartsLayerSwitchesToTheDoorLayerWithItsNoteOnce)
{
    const QPoint overPlan = view()->mapTo(&frame(), view()->rect().center());
    for (const QString name : {"DoorFirst.M3D", "DoorSecond.M3D"}) {
        SCOPED_TRACE(name.toStdString());
        PaletteServices::Get().ChangeLayer(5);
        ASSERT_TRUE(Drop(frame(), overPlan, {Dropped(kDoorFile, name)}));
        EXPECT_EQ(doc().GetCurrentLayer(), 4);
        EXPECT_EQ(frame().GetActiveStepPalette(), frame().GetPalette(PaletteId::WindowPro2));
        EXPECT_TRUE(QFileInfo::exists(Catalogue("fit/FAVORITE/" + name)));
        EXPECT_TRUE(Parts().empty());
        EXPECT_TRUE(frame().isEnabled());
    }
    EXPECT_EQ(messages, QStringList{Note(38459)});
}

// On its own layer a part dropped on the frame goes to the folder the palette shows, quietly; one
// dropped on the plan goes to the favourites.
TEST_F(ProgramDropsTest, APartDroppedOnItsOwnLayerGoesToTheFolderShownFromTheFrame)
{
    PaletteServices::Get().ChangeLayer(5);
    auto* parts = dynamic_cast<skThumbnailPalette*>(frame().GetPalette(PaletteId::Part));
    ASSERT_TRUE(parts);
    const QString shown = parts->GetCurrentFolderPath();
    ASSERT_FALSE(shown.isEmpty());
    ASSERT_FALSE(shown.contains(QLatin1String("FAVORITE")));
    const QPoint centre = view()->rect().center();
    ASSERT_TRUE(Drop(frame(), view()->mapTo(&frame(), centre), {Dropped(kPartFile, "Shown.m3d")}));
    EXPECT_TRUE(QFileInfo::exists(QDir(shown).filePath("Shown.m3d")));
    ASSERT_TRUE(Drop(*view(), centre, {Dropped(kPartFile, "Favourite.m3d")}));
    EXPECT_TRUE(QFileInfo::exists(Catalogue("parts/FAVORITE/Favourite.m3d")));
    EXPECT_EQ(doc().GetCurrentLayer(), 5);
    EXPECT_EQ(Parts().size(), 2u);
    EXPECT_TRUE(messages.isEmpty());
}

// A part dropped on the plan while the door layer is current goes to the parts layer's favourites
// and is placed there, with the note naming that layer.
TEST_F(ProgramDropsTest, APartDroppedOnTheDoorLayerGoesToThePartsLayer)
{
    PaletteServices::Get().ChangeLayer(4);
    ASSERT_EQ(frame().GetActiveStepPalette(), frame().GetPalette(PaletteId::WindowPro2));
    ASSERT_TRUE(Drop(*view(), view()->rect().center(), {Dropped(kPartFile, "Stool.m3d")}));
    EXPECT_EQ(doc().GetCurrentLayer(), 5);
    EXPECT_TRUE(QFileInfo::exists(Catalogue("parts/FAVORITE/Stool.m3d")));
    ASSERT_EQ(Parts().size(), 1u);
    EXPECT_EQ(Parts().front()->m_layer, 5);
    EXPECT_EQ(messages, QStringList{Note(38466, QStringLiteral("備品"))});
    EXPECT_TRUE(frame().isEnabled());
}

// Part links dropped on the plan are downloaded and routed the same way, with the download's
// own notes: a door from the parts layer goes to the door layer, a chair from the door layer to
// the parts layer, where it is placed.
TEST_F(ProgramDropsTest, PartLinksDroppedOnThePlanAreRoutedWithTheDownloadNotes)
{
    QTemporaryDir served;
    ASSERT_TRUE(QFile::copy(kDoorFile, served.filePath("LinkedDoor.M3D")));
    ASSERT_TRUE(QFile::copy(kPartFile, served.filePath("LinkedChair.m3d")));
    WebTestServer server({"--root", served.path()});
    ASSERT_GT(server.Port(), 0);
    auto dropLink = [&](const QString& name) {
        const QUrl link(QStringLiteral("http://127.0.0.1:%1/root/%2").arg(server.Port()).arg(name));
        return DropUrls(*view(), view()->rect().center(), {link});
    };
    PaletteServices::Get().ChangeLayer(5);
    ASSERT_TRUE(dropLink("LinkedDoor.M3D"));
    EXPECT_EQ(doc().GetCurrentLayer(), 4);
    EXPECT_TRUE(QFileInfo::exists(Catalogue("fit/FAVORITE/LinkedDoor.M3D")));
    EXPECT_TRUE(Parts().empty());
    ASSERT_TRUE(dropLink("LinkedChair.m3d"));
    EXPECT_EQ(doc().GetCurrentLayer(), 5);
    EXPECT_TRUE(QFileInfo::exists(Catalogue("parts/FAVORITE/LinkedChair.m3d")));
    EXPECT_EQ(Parts().size(), 1u);
    EXPECT_EQ(messages, (QStringList{Note(38456), Note(38464, QStringLiteral("備品"))}));
    EXPECT_TRUE(frame().isEnabled());
}

// The island patterns take no parts: dropped on the frame or the plan while the island palette is
// shown, the parts go to the single parts layer's favourites, each way with its own note.
TEST_F(ProgramDropsTest, PartsDroppedOnTheIslandPaletteGoToTheSinglePartsLayer)
{
    struct Case
    {
        bool onFrame;
        unsigned note;
    };
    for (const Case c : {Case{true, 38465}, Case{false, 38462}}) {
        SCOPED_TRACE(c.note);
        messages.clear();
        PaletteServices::Get().ChangeLayer(5);
        PaletteServices::Get().ChangeLayer(skLayoutPalette::kIslandPatternLayer);
        ASSERT_EQ(frame().GetActiveStepPalette(), frame().GetPalette(PaletteId::Layout));
        const QString name = c.onFrame ? "FrameStool.m3d" : "PlanStool.m3d";
        const QPoint centre = view()->rect().center();
        ASSERT_TRUE(c.onFrame ? Drop(frame(), view()->mapTo(&frame(), centre), {Dropped(kPartFile, name)})
                              : Drop(*view(), centre, {Dropped(kPartFile, name)}));
        EXPECT_EQ(doc().GetCurrentLayer(), 5);
        EXPECT_EQ(frame().GetActiveStepPalette(), frame().GetPalette(PaletteId::Part));
        EXPECT_TRUE(QFileInfo::exists(Catalogue("parts/FAVORITE/" + name)));
        EXPECT_EQ(messages, QStringList{Note(c.note)});
        EXPECT_TRUE(frame().isEnabled());
    }
    EXPECT_EQ(Parts().size(), 2u);
}

} // namespace
