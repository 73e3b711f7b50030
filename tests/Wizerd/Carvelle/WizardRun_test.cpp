// The wizard driven in-process over the shipped catalogue: pieces placed on the arrange page, a
// door coloured on the colour page, and the cabinet saved into the favourites with the answer
// sent to a listening main program; failed saves say so and send nothing.
#include "Wizerd/Carvelle/CabinetConfig.h"
#include "Wizerd/Carvelle/CabinetSymbol.h"
#include "Wizerd/Carvelle/CarvelleApp.h"
#include "Wizerd/Carvelle/CarvelleResources.h"
#include "Wizerd/Carvelle/ColorListCtrl.h"
#include "Wizerd/Carvelle/MainSheet.h"
#include "Wizerd/Carvelle/WizardEndDialog.h"
#include "Wizerd/Carvelle/WizardEngine.h"
#include "platform/ui/WizardMessage.h"
#include "platform/engine3d/RecordingEngine.h"
#include "platform/m3d/CCWSDKApi.h"
#include "platform/m3d/M3dContainer.h"
#include "platform/m3d/M3dSymbol.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ResourceSource.h"
#include "tools/cabinetparts/CabinetCatalogue.h"
#include "CarvelleFixture.h"
#include "support/Waits.h"

#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace carvelle;
namespace e3d = platform::engine3d;

namespace {

// Runs the whole sheet in one process. The app, engine and configuration are handed over as global
// pointers to members of the fixture, so they must outlive the sheet. Message boxes, the save
// dialog and the main program's end of the socket are replaced by callbacks that record what
// reaches them in m_messages, m_proposed and m_answers, which the tests then check.
class WizardRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previousSource = platform::ui::setResourceSource(&CarvelleResources());
        // A real box would stop the test until somebody pressed a button. The text is kept instead
        // and the box is answered with No, so a test can count the messages and read them.
        m_previousHandler = platform::ui::setMessageBoxHandler([this](const platform::ui::MessageBoxRequest &r) {
            m_messages << r.text;
            return int(platform::ui::IDNO);
        });
        QString error;
        // The catalogue has to be on disk before the sheet is created, as the first test finds its
        // eight pieces without asking for a fill. An ASSERT that fails in SetUp keeps the test
        // body from running.
        ASSERT_FALSE(writeCabinetCatalogue(m_dir.filePath(QStringLiteral("data/Wizard/Cabinet")), error).isEmpty())
            << qPrintable(error);
        // Made here because a save does not make it: the failed-save test removes this folder and
        // expects the finish to be refused.
        QDir().mkpath(m_dir.filePath(QStringLiteral("data/Parts/FAVORITE")));
        m_app.SetDataFolder(m_dir.filePath(QStringLiteral("data")));
        SetCarvelleApp(&m_app);
        SetWizardEngine(&m_engine);
        SetWizardData(&m_config);
        // The socket lies in the test's own temporary folder, so its name cannot clash with that
        // of another run. Its full name goes into the environment variable, which TearDown removes
        // again.
        ASSERT_TRUE(m_server.listen(m_dir.filePath(QStringLiteral("answer"))));
        qputenv(wizardmessage::kSocketVariable, m_server.fullServerName().toUtf8());
        // Both callbacks run while events are processed, so an answer shows up in m_answers after
        // a wait, not straight after the finish. One answer may arrive in several reads, hence the
        // appending.
        QObject::connect(&m_server, &QLocalServer::newConnection, [this] {
            QLocalSocket *socket = m_server.nextPendingConnection();
            QObject::connect(socket, &QLocalSocket::readyRead, [this, socket] { m_answers += socket->readAll(); });
        });
        // Stands in for the file dialog: it notes the proposed path and accepts it as long as
        // m_chosen is empty. The callback is static to the page and captures this, so TearDown
        // must clear it before the fixture goes.
        CFinishPage::SetSaveDialog([this](QWidget *, const QString &proposed) {
            m_proposed = proposed;
            return m_chosen.isEmpty() ? proposed : m_chosen;
        });
        m_sheet = std::make_unique<CMainSheet>(0, QImage());
        m_sheet->AddWizardPages();
        ASSERT_TRUE(m_sheet->Create());
        m_sheet->resize(900, 640);
        m_sheet->show();
        settle();
    }
    void TearDown() override
    {
        // The sheet goes first, while the engine, configuration and app it works on are still set.
        // The rest then puts back the process-wide state for the next test.
        m_sheet.reset();
        CFinishPage::SetSaveDialog(nullptr);
        qunsetenv(wizardmessage::kSocketVariable);
        SetWizardData(nullptr);
        SetWizardEngine(nullptr);
        SetCarvelleApp(nullptr);
        platform::ui::setMessageBoxHandler(m_previousHandler);
        platform::ui::setResourceSource(m_previousSource);
    }
    static void settle()
    {
        // Handling one event can post others, such as a repaint after a page change, so a single
        // round may not be enough.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // The tile of a piece by its name.
    const CListedItem *tile(const QString &name)
    {
        // Compares the first caption, and relies on the list holding CListedM3DItem entries, since
        // the cast is not checked. An unknown name gives null, and the tests dereference the
        // result at once, so a name passed here must be in the catalogue.
        for (const auto &item : m_sheet->arrangePage().partsList().items())
            if (static_cast<const CListedM3DItem &>(*item).captions.at(0) == name)
                return item.get();
        return nullptr;
    }
    // A point of the view whose scene x is nearest `x`.
    QPoint viewPointAt(double x)
    {
        // Inverts the engine's window-to-world mapping by search: it tries every second column of
        // the view's middle row and keeps the one with the smallest error. An x beyond what that
        // row shows gives the nearest column, not a failure. The result counts from the view's
        // corner, not the page's.
        const QRect view = m_sheet->arrangePage().ViewRect();
        QPoint best;
        double distance = 1e30;
        for (int px = 0; px < view.width(); px += 2) {
            e3d::Vec3f p;
            m_engine.EngineWindowToWorld(float(px), float(view.height() / 2), p);
            if (std::abs(p.x - x) < distance) {
                distance = std::abs(p.x - x);
                best = QPoint(px, view.height() / 2);
            }
        }
        return best;
    }
    // Finishes on the finish page and presses the end dialog's button of `answer`: succeeds when
    // the dialog came and the finish answered `finished`.
    static ::testing::AssertionResult finishAnswering(CFinishPage &finish, int answer, bool finished)
    {
        // Set up before the finish is called, because OnWizardFinish does not return while the
        // modal dialog is open; the callback presses the button from inside that call. For
        // AnotherCabinet the button's id is 1115, while for the other answers the value itself is
        // the id.
        testwait::ModalDialogAnswer end([answer](QWidget *widget) {
            auto *dialog = qobject_cast<CDialog *>(widget);
            ASSERT_NE(dialog, nullptr) << "not the end dialog";
            const unsigned button = answer == CDlgWizardEnd::AnotherCabinet ? 1115u : unsigned(answer);
            auto *pressed = qobject_cast<QPushButton *>(dialog->GetDlgItem(button));
            ASSERT_NE(pressed, nullptr) << "the end dialog has no button " << button;
            pressed->click();
        });
        if (finish.OnWizardFinish() != finished)
            return ::testing::AssertionFailure() << "the finish did not answer " << finished;
        // Reached when the finish returned as expected; this still fails if the dialog never came.
        return end.Answered();
    }
    // The background colour of a saved part's picture.
    static QRgb pictureBackground(const QString &path)
    {
        QFile file(path);
        platform::m3d::M3dContainer saved;
        if (!file.open(QIODevice::ReadOnly) ||
            platform::m3d::parseM3dFile(file.readAll(), saved) != platform::m3d::M3dError::None)
            return 0;
        // The top left pixel is taken as background, so the cabinet must not reach that corner.
        // The mask drops the alpha byte. A file that cannot be read gives 0, the same as black, so
        // a test should expect some other colour.
        const QImage picture = QImage::fromData(saved.thumbnail, "BMP");
        return picture.isNull() ? 0 : picture.pixel(0, 0) & 0xFFFFFF;
    }
    void next()
    {
        m_sheet->PressButton(platform::ui::ID_WIZNEXT);
        settle();
    }
    // Places a door unit, a drawer unit on it and a top beside them, and goes to the colour page.
    void buildCabinet()
    {
        CArrangeItemPage &arrange = m_sheet->arrangePage();
        // The first piece goes to the origin wherever it is dropped. Scene x 100 is then over its
        // 600 width, so the drawer unit is stacked on it, while x 2000 is clear of it and the 900
        // shelf is set alongside.
        ASSERT_TRUE(arrange.DropTile(*tile(QStringLiteral(u"扉ユニット600")), QPoint(10, 10)));
        ASSERT_TRUE(arrange.DropTile(*tile(QStringLiteral(u"引出ユニット600")), viewPointAt(100)));
        ASSERT_TRUE(arrange.DropTile(*tile(QStringLiteral(u"オープン棚900")), viewPointAt(2000)));
        settle();
        next();
        ASSERT_EQ(m_sheet->GetActivePage(), &m_sheet->colorPage());
    }

    QTemporaryDir m_dir;
    CCarvelleApp m_app;
    e3d::RecordingEngine m_engine;
    CabinetConfig m_config;
    QLocalServer m_server;
    QByteArray m_answers;
    QString m_proposed;
    QString m_chosen;
    // Declared after the engine, configuration and app, so it is destroyed before them even if
    // TearDown did not reset it.
    std::unique_ptr<CMainSheet> m_sheet;
    platform::ui::ResourceSource *m_previousSource = nullptr;
    platform::ui::MessageBoxHandler m_previousHandler;
    QStringList m_messages;
};

TEST_F(WizardRunTest, TheArrangePageOffersThePiecesWithASoundConfigurationAndStacksDrops)
{
    CArrangeItemPage &arrange = m_sheet->arrangePage();
    EXPECT_EQ(arrange.partsList().items().size(), 8u);
    EXPECT_FALSE(m_sheet->GetButton(platform::ui::ID_WIZNEXT)->isEnabled());
    // A damaged configuration keeps its piece out of the list.
    const QString folder = m_dir.filePath(QStringLiteral("data/Wizard/Cabinet"));
    // The model is a good copy of a shipped piece, so the configuration beside it is the one
    // reason to refuse it. Its layer count is the largest signed 32-bit number, which must not be
    // taken at its word for a loop or an allocation.
    ASSERT_TRUE(QFile::copy(folder + QStringLiteral(u"/天板600.m3d"), folder + QStringLiteral("/broken.m3d")));
    ASSERT_TRUE(carvelletest::writeFile(folder + QStringLiteral("/broken.dat"),
                                        "[FURNITURECONFIG]\r\nLAYERNUM=2147483647\r\n"));
    arrange.FillParts(folder);
    // Still eight: the refill replaced the old entries instead of adding to them, which would give
    // sixteen, and left the broken piece out.
    EXPECT_EQ(arrange.partsList().items().size(), 8u);

    ASSERT_TRUE(arrange.DropTile(*tile(QStringLiteral(u"扉ユニット600")), QPoint(300, 10)));
    ASSERT_TRUE(arrange.DropTile(*tile(QStringLiteral(u"天板600")), viewPointAt(500)));
    settle();
    ASSERT_EQ(m_config.placedParts.size(), 2u);
    // The reference stays good through the undo below, which removes the other piece. Clear
    // removes this one too, so base must not be read after command 1004.
    const PlacedPart &base = *m_config.placedParts[0];
    EXPECT_EQ(base.position.x, 0.0);
    EXPECT_EQ(base.position.y, 0.0);
    EXPECT_EQ(base.freeTop, 0);
    // The configuration keeps height in y and the engine keeps it in z: the top stands at 700 here
    // and at z 700 in the placement read below.
    EXPECT_EQ(m_config.placedParts[1]->position.y, 700.0);
    e3d::Placement placement;
    m_engine.EngineGetPlacement(m_config.placedParts[1]->objectHandle, placement);
    EXPECT_EQ(placement.position.y, -450.0f);
    EXPECT_EQ(placement.position.z, 700.0f);
    EXPECT_TRUE(m_sheet->GetButton(platform::ui::ID_WIZNEXT)->isEnabled());
    // Undo and Clear take the pieces away, last first, and Next goes off with the last.
    m_sheet->arrangePage().OnCmdMsg(1005, nullptr);
    EXPECT_EQ(m_config.placedParts.size(), 1u);
    // Taking the upper piece away must free the top of the one beneath, or nothing could be
    // stacked there again.
    EXPECT_EQ(base.freeTop, 1);
    m_sheet->arrangePage().OnCmdMsg(1004, nullptr);
    settle();
    EXPECT_TRUE(m_config.placedParts.empty());
    EXPECT_FALSE(m_sheet->GetButton(platform::ui::ID_WIZNEXT)->isEnabled());
}

TEST_F(WizardRunTest, TheColourPageOffersEachCategorysColoursAndColoursTheLayersObjects)
{
    buildCabinet();
    CSelectColorPage &page = m_sheet->colorPage();
    QTabBar *tabs = page.tabs();
    ASSERT_NE(tabs, nullptr);
    QStringList names;
    for (int i = 0; i < tabs->count(); ++i)
        names << tabs->tabText(i);
    // Three pieces give four tabs, in this order; the tests use index 1 for the doors.
    EXPECT_EQ(names, (QStringList{QStringLiteral(u"本体"), QStringLiteral(u"扉"), QStringLiteral(u"引出し"),
                                  QStringLiteral(u"棚")}));
    tabs->setCurrentIndex(1);
    settle();
    CColorListCtrl *list = page.colorList();
    ASSERT_EQ(list->count(), 8);
    for (int row = 0; row < list->count(); ++row)
        EXPECT_FALSE(list->Entry(row)->picture.isNull()) << row;
    EXPECT_EQ(list->Entry(0)->picture.size(), QSize(64, 64)); // a colour file's sample
    EXPECT_EQ(list->Entry(5)->picture.size(), QSize(36, 36)); // a texture

    list->setCurrentRow(1); // アイボリー
    settle();
    ColorCategory *doors = page.TabCategory(1);
    ASSERT_NE(doors->GetChosenColor(), nullptr);
    EXPECT_EQ(doors->GetChosenColor()->name, QStringLiteral(u"アイボリー"));
    const CabinetLayer *doorLayer = m_config.FindLayer(QStringLiteral(u"扉"));
    ASSERT_FALSE(doorLayer->objects.empty());
    // Takes the first object of the layer that has a shape, as an object may answer with a
    // negative number.
    int shape = -1;
    for (const int object : doorLayer->objects)
        if (shape < 0)
            shape = m_engine.EngineGetObjectShape(object);
    ASSERT_GE(shape, 0);
    std::string meshName;
    e3d::MaterialRecord record;
    m_engine.EngineGetMaterial(m_engine.EngineGetMeshMaterial(shape, 0), record, meshName);
    EXPECT_EQ(meshName, "door_face");
    EXPECT_EQ(record, e3d::MaterialRecord::fromRgb(0xCCE4EC));
    // A wood texture on the same faces.
    list->setCurrentRow(5);
    settle();
    // A negative index would mean that the mesh has no texture. The shape is the one coloured
    // before, so the texture went onto the same faces.
    EXPECT_GE(m_engine.EngineGetMeshTexture(shape, 0), 0);

    // Back from the finish page keeps the choice; back from the arrange page clears it.
    next();
    m_sheet->PressButton(platform::ui::ID_WIZBACK);
    settle();
    // The category is asked for anew after each page change instead of going through the doors
    // pointer, which may not outlast a rebuild of the tabs.
    EXPECT_NE(page.TabCategory(1)->GetChosenColor(), nullptr);
    m_sheet->PressButton(platform::ui::ID_WIZBACK);
    settle();
    next();
    EXPECT_EQ(page.TabCategory(1)->GetChosenColor(), nullptr);
}

TEST_F(WizardRunTest, LongColourNamesEndInDotsAndNeverInHalfACharacter)
{
    const QFontMetrics metrics(QApplication::font());
    // The tree is one character but two UTF-16 units, so a cut that counts units could leave the
    // first half alone at the end.
    const QString name = QStringLiteral(u"とても長い名前のナチュラルオーク") + QString::fromUcs4(U"\U0001F333", 1);
    for (int width : {40, 60, 80, 100, 140}) {
        const QString cut = ElideColorName(name, metrics, width);
        // Which widths need a cut depends on the font of the machine, so a name that fits must
        // come back unchanged and the other checks are skipped.
        if (metrics.horizontalAdvance(name) <= width) {
            EXPECT_EQ(cut, name);
            continue;
        }
        EXPECT_TRUE(cut.endsWith(QStringLiteral("..."))) << width;
        // Where the column is narrower than the three dots, the dots alone are still allowed, so
        // the limit is the wider of the two.
        EXPECT_LE(metrics.horizontalAdvance(cut), std::max(width, metrics.horizontalAdvance(QStringLiteral("..."))));
        const QString kept = cut.chopped(3);
        EXPECT_TRUE(name.startsWith(kept));
        EXPECT_FALSE(!kept.isEmpty() && kept.back().isHighSurrogate());
    }
}

TEST_F(WizardRunTest, ASaveIntoTheFavouritesWritesThePartAndTellsTheMainProgram)
{
    buildCabinet();
    m_sheet->colorPage().tabs()->setCurrentIndex(1);
    settle();
    m_sheet->colorPage().colorList()->setCurrentRow(2);
    next();
    CFinishPage &finish = m_sheet->finishPage();
    finish.m_productName = QStringLiteral(u"収納キャビネット");
    finish.m_destination = 0;
    // Carries the members set above to the page's controls, as in MFC. Without it the finish could
    // work from what the controls held before.
    finish.UpdateData(false);
    ASSERT_TRUE(finishAnswering(finish, CDlgWizardEnd::EndWizard, true));
    const QString path = m_dir.filePath(QStringLiteral(u"data/Parts/FAVORITE/収納キャビネット.m3d"));
    EXPECT_EQ(QDir::cleanPath(m_proposed), QDir::cleanPath(path));
    ASSERT_TRUE(QFileInfo::exists(path));
    const QByteArray answer = wizardmessage::encode(2053, 1);
    // Waits for at least the full length, then compares exactly, so extra bytes that have arrived
    // fail the test too.
    ASSERT_TRUE(testwait::WaitUntil([&] { return m_answers.size() >= answer.size(); })) << "no answer came";
    EXPECT_EQ(m_answers, answer);
    EXPECT_TRUE(m_messages.isEmpty()) << qPrintable(m_messages.join(u'\n'));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    platform::m3d::M3dContainer saved;
    ASSERT_EQ(platform::m3d::parseM3dFile(file.readAll(), saved), platform::m3d::M3dError::None);
    // The maps are read with at(), which throws when a block is missing, so a part saved without
    // its properties or plan fails here.
    EXPECT_EQ(ReadPartProperties(saved.blocks.at({-1, kPropertyBlock})).texts[3], QStringLiteral(u"収納キャビネット"));
    EXPECT_EQ(saved.blocks.at({-1, kPlanBoxBlock}).size(), kPlanBoxSize);
    std::vector<platform::m3d::SymbolDef> defs;
    EXPECT_TRUE(platform::m3d::parseSymbolBlock(saved.blocks.at({-1, kPlanSymbolBlock}), defs));
    EXPECT_FALSE(defs.empty());
    CCWSDKApi api;
    Mmt_PartsDefInfo info;
    ASSERT_EQ(api.Mmi_GetPartsDefInfo(path, -1, &info), 0);
    // The width over all is 600 for the door unit plus 900 for the shelf; the drawer unit stands
    // on the first and adds nothing.
    EXPECT_FLOAT_EQ(info.boundary[1].x - info.boundary[0].x, 1500.0f);
    // No work file is left beside the part.
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(WizardRunTest, FailedSavesSaySoKeepTheOldFileAndSendNothing)
{
    buildCabinet();
    next();
    CFinishPage &finish = m_sheet->finishPage();
    finish.m_productName = QStringLiteral("Desk");

    // The favourites folder is the main program's to make.
    QDir(m_dir.filePath(QStringLiteral("data/Parts/FAVORITE"))).removeRecursively();
    finish.m_destination = 0;
    finish.UpdateData(false);
    EXPECT_FALSE(finish.OnWizardFinish());
    // One message exactly: a failure must be reported, but not twice.
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages[0].contains(QStringLiteral(u"お気に入り")));

    // A save that fails at its last step (the target is a folder that a file cannot
    // replace): what stood at the target stays as it was, and no work file is left.
    const QString folder = m_dir.filePath(QStringLiteral("out"));
    const QString old = folder + QStringLiteral("/Desk.m3d/keep.txt");
    // Desk.m3d is made as a folder with a file in it, at the very path the save wants for its
    // part.
    ASSERT_TRUE(carvelletest::writeFile(old, "old part"));
    finish.m_destination = 1;
    finish.m_folder = folder;
    finish.UpdateData(false);
    m_messages.clear();
    {
        // The end dialog does not come after a failed save.
        testwait::NoModalDialog none;
        EXPECT_FALSE(finish.OnWizardFinish());
        EXPECT_TRUE(none.NoneCame());
    }
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages[0].contains(QStringLiteral(u"保存できませんでした")));
    QFile kept(old);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old part"));
    // Hidden entries are listed as well, so a work file with a leading dot would be noticed.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Desk.m3d")});
    // An answer sent by mistake would need event processing to arrive, so the test gives it 100
    // ms. m_answers is not cleared in between, so this covers both failed saves.
    QTest::qWait(100);
    EXPECT_TRUE(m_answers.isEmpty());
}

TEST_F(WizardRunTest, ANameThatCannotNameTheFileIsAskedForAgainOnThePage)
{
    // Each name is paired with the number expected back: 136 for empty or blank, 137 for a
    // separator, colon or control character, 138 for a leading dot and 0 for a usable name. A dot
    // further in, as in W900 D450.5, is allowed.
    const std::pair<const char16_t *, unsigned> names[] = {
        {u"", 136},       {u"   ", 136},    {u"W900/D450", 137}, {u"a\\b", 137}, {u"x:y", 137},
        {u"tab\tname", 137}, {u".hidden", 138}, {u"収納キャビネット", 0}, {u"W900 D450.5", 0}};
    for (const auto &[name, problem] : names)
        EXPECT_EQ(ProductNameProblem(QString::fromUtf16(name)), problem) << QString::fromUtf16(name).toStdString();

    buildCabinet();
    next();
    CFinishPage &finish = m_sheet->finishPage();
    for (const auto *name : {u"", u"W900/D450"}) {
        finish.m_productName = QString::fromUtf16(name);
        finish.m_destination = 0;
        finish.UpdateData(false);
        m_messages.clear();
        EXPECT_FALSE(finish.OnWizardFinish());
        ASSERT_EQ(m_messages.size(), 1);
        EXPECT_TRUE(m_messages[0].startsWith(QStringLiteral(u"品名"))) << m_messages[0].toStdString();
        EXPECT_EQ(m_sheet->GetActivePage(), &finish);
    }
    EXPECT_TRUE(m_proposed.isEmpty()) << "the save dialog was asked";
    // This folder rightly holds FAVORITE, so just names with .m3d count here. FAVORITE itself must
    // be empty, folders included, which would catch a W900 folder made from the slash.
    EXPECT_TRUE(QDir(m_dir.filePath(QStringLiteral("data/Parts")))
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .filter(QStringLiteral(".m3d"))
                    .isEmpty());
    EXPECT_TRUE(QDir(m_dir.filePath(QStringLiteral("data/Parts/FAVORITE")))
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty());
}

TEST_F(WizardRunTest, AnotherCabinetKeepsThePiecesOnTheViewsBackgroundWithTheFirstsPicture)
{
    buildCabinet();
    next();
    CFinishPage &finish = m_sheet->finishPage();
    finish.m_productName = QStringLiteral("First");
    finish.m_destination = 0;
    finish.UpdateData(false);
    // The part is saved, yet the finish answers false, because the sheet has to stay open for the
    // next cabinet.
    ASSERT_TRUE(finishAnswering(finish, CDlgWizardEnd::AnotherCabinet, false));
    settle();

    // The arrange page again, with the first cabinet's pieces to build on, in the views' own
    // background rather than the picture's.
    EXPECT_EQ(m_sheet->GetActivePage(), &m_sheet->arrangePage());
    EXPECT_EQ(m_config.placedParts.size(), 3u);
    EXPECT_TRUE(m_sheet->GetButton(platform::ui::ID_WIZNEXT)->isEnabled());
    const auto backgrounds = m_engine.callsOf("EngineSetBackgroundColor");
    ASSERT_FALSE(backgrounds.empty());
    // Only the last call matters: the picture may set its own colour while it is drawn, but the
    // views' colour must be set again afterwards.
    EXPECT_EQ(backgrounds.back().args.at(0), double(kPreviewBackground));

    // The second cabinet's picture has the first's background.
    next();
    ASSERT_EQ(m_sheet->GetActivePage(), &m_sheet->colorPage());
    next();
    finish.m_productName = QStringLiteral("Second");
    finish.UpdateData(false);
    ASSERT_TRUE(finishAnswering(finish, CDlgWizardEnd::EndWizard, true));
    const QString favourites = m_dir.filePath(QStringLiteral("data/Parts/FAVORITE/"));
    // Both sides are without alpha, here 0x8080FF, which also differs from the 0 that an
    // unreadable file would give.
    EXPECT_EQ(pictureBackground(favourites + QStringLiteral("First.m3d")), qRgb(128, 128, 255) & 0xFFFFFF);
    EXPECT_EQ(pictureBackground(favourites + QStringLiteral("Second.m3d")), qRgb(128, 128, 255) & 0xFFFFFF);
    EXPECT_TRUE(m_messages.isEmpty()) << qPrintable(m_messages.join(u'\n'));
}

} // namespace
