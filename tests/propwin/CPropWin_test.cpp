/*
 * Runs the property window through its shows, fades and hides against an engine that records calls
 * instead of drawing. The fixture writes two model files, installs an engine factory and a message
 * sink, and makes the window on first use. ShowPropWindow fills the texts and, for a model
 * preview, starts the engine, which a hide must end again. Tests call OnTimer themselves with a
 * timer's number (1 turns the preview, 2 fades in, 3 fades out, 4 checks the cursor), so the fades
 * need no waiting.
 */
#include "propwin/CPropWin.h"

#include "propwin/CImageButtonEx2.h"
#include "propwin/CVellumApp.h"
#include "propwin/PropMessage.h"

#include "ResFixture.h"
#include "../platform/image/MaterialBuilder.h"
#include "../platform/m3d/M3dTestFiles.h"

#include "platform/classlib/MemArchive.h"
#include "platform/engine3d/RecordingEngine.h"
#include "platform/m3d/M3dBitmap.h"
#include "platform/registry/RegistryKey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>

using platform::engine3d::RecordingEngine;

namespace {

// Builds the stored properties block field by field; the order and the types must match what the
// window reads. The price is the fourth of the doubles, and a version above 1 adds one more text
// at the end.
QByteArray propertiesBlock(std::uint32_t version, const QString& maker, const QString& product, double price)
{
    return StoreToBytes([&](CArchive& ar) {
        ar << version << std::uint32_t(0) << std::uint32_t(0);
        // The texts are told apart by position alone: the sixth is shown as the number and the
        // ninth as IdSpec1.
        const QString texts[9] = {"", "", maker, product, "", "N-100", "", u"白"_qs, u"備考"_qs};
        for (const QString& t : texts)
            ar << t;
        ar << 0.0 << 0.0 << 0.0 << price << std::uint32_t(0);
        if (version > 1)
            ar << QString();
    });
}

class PropWindow : public WithRes
{
protected:
    void SetUp() override
    {
        WithRes::SetUp();
        // Settings that follow this variable land in the temporary folder and not in the user's
        // own configuration.
        qputenv("XDG_CONFIG_HOME", dir.filePath("config").toLocal8Bit());
        // The call hands back the factory it replaces, which TearDown puts back.
        previous = CVellumApp::SetEngineFactory([this]() -> std::unique_ptr<platform::engine3d::IEngine3D> {
            if (noEngine)
                return nullptr;
            auto made = std::make_unique<RecordingEngine>();
            // Borrowed pointer: the engine belongs to whoever takes the returned unique_ptr, and
            // the tests use this one to read the recorded calls.
            engine = made.get();
            return made;
        });
        // A message is kept as its number in decimal, or as its text when the number is 0, so the
        // tests compare with strings such as "38202".
        SetPropMessageSink([this](int id, const QString& text, QMessageBox::Icon, const QString&) {
            messages.push_back(id ? QString::number(id) : text);
        });
        using namespace platform::m3d;
        // The cabinet carries a gray bitmap and a properties block, the desk neither, so the two
        // cover both sources of the texts.
        cabinet = m3dtest::writeFile(dir, "cabinet.m3d",
                                     writeModelFile(m3dtest::cabinetModel(), makeBmp(4, 2, std::vector<std::uint32_t>(8, 0xFF808080)),
                                                    {{{-1, 101}, propertiesBlock(1, "Korvath", u"書庫"_qs, 45000)}}));
        desk = m3dtest::writeFile(dir, "desk.m3d", writeModelFile(m3dtest::deskModel()));
    }
    void TearDown() override
    {
        // The window goes first, while its sink and factory are still in place. Both capture this
        // fixture, so they must be replaced before it is destroyed.
        window.reset();
        SetPropMessageSink(nullptr);
        CVellumApp::SetEngineFactory(previous);
        WithRes::TearDown();
    }
    // Makes the window on the first call and returns the same one afterwards. A test that wants no
    // engine must set noEngine before that call, because the engine is asked for as the window is
    // made.
    CPropWin& Window()
    {
        if (!window) {
            window = std::make_unique<CPropWin>();
            // The source reads the member each time it is asked, so a test moves the pointer by
            // assigning cursor.
            window->SetCursorSource([this] { return cursor; });
        }
        return *window;
    }
    // Reads through the borrowed engine pointer, so it needs a window made with noEngine false.
    int Calls(const char* role) const { return int(engine->callsOf(role).size()); }

    QTemporaryDir dir;
    QString cabinet, desk;
    bool noEngine = false;
    RecordingEngine* engine = nullptr;
    std::vector<QString> messages;
    QPoint cursor{0, 0};
    std::unique_ptr<CPropWin> window;
    CVellumApp::EngineFactory previous;
};

} // namespace

TEST_F(PropWindow, ModelShowFillsTheTextsAndTurnsThePreview)
{
    CPropWin& w = Window();
    ASSERT_EQ(w.ShowPropWindow(cabinet, CPropWin::ModelPreview, 300, 400, nullptr), 0);
    EXPECT_TRUE(w.isVisible());
    // The given y is where the window ends: 400 less the height of 180 puts its top at 220.
    EXPECT_EQ(w.geometry(), QRect(300, 220, 625, 180));
    EXPECT_EQ(w.Text(CPropWin::IdFileName), "cabinet.m3d");
    EXPECT_EQ(w.Text(CPropWin::IdMaker), "Korvath");
    EXPECT_EQ(w.Text(CPropWin::IdNumber), "N-100");
    EXPECT_EQ(w.Text(CPropWin::IdName), u"cabinet 書庫"_qs);
    EXPECT_EQ(w.Text(CPropWin::IdPrice), "45,000" + Res(38001));
    EXPECT_EQ(w.Text(CPropWin::IdSize), u"W120×D60×H72"_qs); // version 1: from the box
    EXPECT_EQ(w.Text(CPropWin::IdSpec1), u"備考"_qs);
    EXPECT_TRUE(w.Control(CPropWin::IdMakerButton)->isVisibleTo(&w));
    EXPECT_FALSE(w.Control(CPropWin::IdBigButton)->isVisibleTo(&w));
    EXPECT_TRUE(w.EngineStarted() && w.ModelLoaded());
    EXPECT_EQ(w.PreviewImage().size(), QSize(148, 125));
    ASSERT_EQ(engine->callsOf("EngineBindOffscreen").size(), 1u);
    // The engine draws offscreen at exactly the size of the preview picture.
    EXPECT_EQ(engine->callsOf("EngineBindOffscreen")[0].args, (std::vector<double>{148, 125}));

    platform::engine3d::OrbitView before, after;
    engine->EngineGetOrbit(before);
    // One tick of timer 1 turns the view by one step of NextPreviewAngle.
    w.OnTimer(1);
    engine->EngineGetOrbit(after);
    EXPECT_NEAR(after.azimuth, NextPreviewAngle(before.azimuth), 1e-4);

    // Every show starts the engine again, ending the earlier start first; a hide ends it.
    for (int i = 0; i < 3; ++i)
        w.ShowPropWindow(i % 2 ? desk : cabinet, CPropWin::ModelPreview, 300, 400, nullptr);
    // The first show and the three of the loop make four starts. The last one is still running, so
    // there are three ends until the hide below adds the fourth.
    EXPECT_EQ(Calls("EngineStart"), 4);
    EXPECT_EQ(Calls("EngineEnd"), 3);
    w.ShowWindow(0);
    EXPECT_EQ(Calls("EngineStart"), Calls("EngineEnd"));
    EXPECT_EQ(Calls("EngineBindOffscreen"), Calls("EngineUnbind"));
    EXPECT_FALSE(w.EngineStarted() || w.ModelLoaded() || w.isVisible());
    EXPECT_TRUE(messages.empty());
}

TEST_F(PropWindow, ModelWithoutPropertiesBlockTakesTheAttributeTexts)
{
    CPropWin& w = Window();
    // The cabinet is shown first so that anything left over from it would be noticed: the desk
    // must show neither its number N-100, nor its price, nor its size.
    w.ShowPropWindow(cabinet, CPropWin::ModelPreview, 0, 300, nullptr);
    ASSERT_EQ(w.ShowPropWindow(desk, CPropWin::ModelPreview, 0, 300, nullptr), 0);
    EXPECT_EQ(w.Text(CPropWin::IdMaker), "Korvath");
    EXPECT_EQ(w.Text(CPropWin::IdName), "desk Desk W120");
    EXPECT_EQ(w.Text(CPropWin::IdNumber), "");
    EXPECT_EQ(w.Text(CPropWin::IdPrice), "");
    EXPECT_FALSE(w.Text(CPropWin::IdSize).isEmpty());
    EXPECT_NE(w.Text(CPropWin::IdSize), u"W120×D60×H72"_qs);
}

TEST_F(PropWindow, WithoutAnEngineTheTextsStillShow)
{
    noEngine = true;
    CPropWin& w = Window();
    // The message comes while the window is made, before anything is shown.
    EXPECT_EQ(messages, std::vector<QString>{"38900"});
    ASSERT_EQ(w.ShowPropWindow(cabinet, CPropWin::ModelPreview, 0, 300, nullptr), 0);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.Text(CPropWin::IdFileName), "cabinet.m3d");
    EXPECT_FALSE(w.EngineStarted());
    EXPECT_TRUE(w.PreviewImage().isNull());
    // A preview tick and a hide must both get by without an engine.
    w.OnTimer(1);
    w.ShowWindow(0);
}

TEST_F(PropWindow, ThumbnailKindDrawsNoPreview)
{
    CPropWin& w = Window();
    ASSERT_EQ(w.ShowPropWindow(cabinet, CPropWin::ModelThumbnail, 0, 300, nullptr), 0);
    EXPECT_EQ(w.Text(CPropWin::IdMaker), "Korvath");
    EXPECT_FALSE(w.EngineStarted());
    EXPECT_EQ(Calls("EngineStart"), 0);
    const QImage shown = w.Control(CPropWin::IdPreview)->grab().toImage();
    // The middle of the 148 x 125 preview has the gray of the bitmap stored in the model file,
    // which shows that the picture comes from there and not from the engine.
    EXPECT_EQ(QColor(shown.pixel(74, 62)), QColor(0x80, 0x80, 0x80));
}

TEST_F(PropWindow, MaterialPictureWithPhoto)
{
    // The attributes follow the bitmap's own bytes in the same file. The name is joined from 壁紙
    // and 白, and with a width but no height the size reads 横900.
    mtbtest::Trailer t;
    t.Text(u"シリーズ"_qs, u"壁紙"_qs);
    t.Text(u"品名"_qs, u"白"_qs);
    t.Text(u"メーカー名"_qs, "Korvath");
    t.Text(u"サイズW"_qs, "900");
    t.Integer(u"金額"_qs, 1200);
    t.Integer(u"施工写真の数"_qs, 1);
    t.Photo(u"施工写真1"_qs, mtbtest::Picture(30, 20, 0xFF0000));
    const QString material = m3dtest::writeFile(dir, "wall.bmp", mtbtest::Picture(8, 8) + t.Bytes());
    CPropWin& w = Window();
    ASSERT_EQ(w.ShowPropWindow(material, CPropWin::MaterialPicture, 10, 400, nullptr), 0);
    // Wider than the 625 of a model's window.
    EXPECT_EQ(w.width(), 800);
    EXPECT_TRUE(w.HasPhoto());
    EXPECT_EQ(w.Text(CPropWin::IdName), u"壁紙 白"_qs);
    EXPECT_EQ(w.Text(CPropWin::IdSize), u"横900"_qs);
    EXPECT_EQ(w.Text(CPropWin::IdPrice), "1,200" + Res(38001));
    EXPECT_TRUE(w.Control(CPropWin::IdBigButton)->isVisibleTo(&w));
    EXPECT_EQ(w.Control(CPropWin::IdCloseButton)->geometry(), QRect(728, 157, 59, 20));

    // Three bytes after the bitmap do not make a whole trailer. The failed show also hides the
    // window left open by the show before it.
    const QString broken = m3dtest::writeFile(dir, "broken.bmp", mtbtest::Picture(8, 8) + QByteArray("MTX"));
    EXPECT_EQ(w.ShowPropWindow(broken, CPropWin::MaterialPicture, 10, 400, nullptr), -1);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(messages, std::vector<QString>{"38202"});
}

TEST_F(PropWindow, FadesAndHoverRules)
{
    CPropWin& w = Window();
    w.SetLayered(true);
    // The window covers x from 300 to 925 and y from 220 to 400, so this point is 50 to its left.
    cursor = QPoint(250, 300); // on the palette item, left of the window
    w.ShowPropWindow(cabinet, CPropWin::ModelPreview, 300, 400, nullptr);
    // The fade starts one below full, so a single tick completes it.
    EXPECT_EQ(w.Fader().alpha, 254);
    w.OnTimer(2);
    EXPECT_EQ(w.Fader().alpha, 255);
    w.OnTimer(4);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.TimerActive(3));

    // 120 above the top edge: the cursor check starts the fade-out on timer 3.
    cursor = QPoint(400, 100); // above the window
    w.OnTimer(4);
    EXPECT_TRUE(w.TimerActive(3));
    w.OnTimer(3);
    w.OnTimer(3);
    // Each tick takes 25 off: 255, 230, 205.
    EXPECT_EQ(w.Fader().alpha, 205);
    cursor = QPoint(400, 300); // back into the window: fading in again by doubling
    w.OnTimer(4);
    EXPECT_TRUE(w.TimerActive(2) && !w.TimerActive(3));
    // Doubling 205 would give 410, which is held at 255.
    w.OnTimer(2);
    EXPECT_EQ(w.Fader().alpha, 255);

    cursor = QPoint(400, 100);
    w.OnTimer(4);
    // Ten ticks bring 255 down to 5 and the eleventh reaches 0, which hides the window and ends
    // the engine.
    for (int i = 0; i < 11; ++i)
        w.OnTimer(3);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.EngineStarted());
}

TEST_F(PropWindow, EscAndDeactivationHide)
{
    CPropWin& w = Window();
    cursor = QPoint(250, 300);
    w.ShowPropWindow(cabinet, CPropWin::ModelPreview, 300, 400, nullptr);
    ASSERT_TRUE(w.isVisible());
    // Escape is sent to a widget that has nothing to do with the window, so the window has to see
    // keys meant for others in the application.
    QWidget other;
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&other, &esc);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.EngineStarted());

    w.ShowPropWindow(cabinet, CPropWin::ModelPreview, 300, 400, nullptr);
    // Called directly in place of a real switch to another application.
    w.OnActivateApp(false);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(Calls("EngineStart"), Calls("EngineEnd"));
}

// The window stands over the plan: a click beside its buttons hides it and reaches the plan at
// the same place, press and release alike; a click on a button stays the button's.
TEST_F(PropWindow, AClickBesideTheButtonsGoesToThePlanUnderTheWindow)
{
    // Records each press and release with its screen position, so the order and the place can both
    // be compared.
    struct Plan : QWidget
    {
        std::vector<std::pair<QEvent::Type, QPoint>> clicks;
        void mousePressEvent(QMouseEvent* e) override { clicks.emplace_back(e->type(), e->globalPosition().toPoint()); }
        void mouseReleaseEvent(QMouseEvent* e) override { clicks.emplace_back(e->type(), e->globalPosition().toPoint()); }
    } plan;
    // Large enough to lie under the whole property window, which spans 300 to 925 across and 220
    // to 400 down.
    plan.setGeometry(0, 0, 1200, 800);
    plan.show();
    CPropWin& w = Window();
    cursor = QPoint(250, 300);
    w.ShowPropWindow(cabinet, CPropWin::ModelPreview, 300, 400, &plan);
    ASSERT_TRUE(w.isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QPoint beside(400, 120);
    // Worked out before the click, because the click hides the window.
    const QPoint global = w.mapToGlobal(beside);
    QTest::mouseClick(&w, Qt::LeftButton, {}, beside);
    EXPECT_FALSE(w.isVisible());
    const std::vector<std::pair<QEvent::Type, QPoint>> expected{{QEvent::MouseButtonPress, global},
                                                                {QEvent::MouseButtonRelease, global}};
    EXPECT_EQ(plan.clicks, expected);

    // Emptied so that the second half sees just what the close button lets through.
    plan.clicks.clear();
    w.ShowPropWindow(cabinet, CPropWin::ModelPreview, 300, 400, &plan);
    ASSERT_TRUE(w.isVisible());
    auto* close = static_cast<QAbstractButton*>(w.Control(CPropWin::IdCloseButton));
    QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(plan.clicks.empty()) << "the close button's click stays its own";
}

TEST_F(PropWindow, ModalVariantEndsOnCloseAndOnDeactivation)
{
    QWidget owner;
    owner.show();
    for (bool deactivate : {false, true}) {
        CPropWin& w = Window();
        // Queued before the modal call, which does not return until the window is closed, so the
        // checks and the closing run inside its event loop.
        QTimer::singleShot(0, [&] {
            EXPECT_TRUE(w.isVisible());
            EXPECT_FALSE(owner.isEnabled());
            if (deactivate)
                w.OnActivateApp(false);
            else
                static_cast<QAbstractButton*>(w.Control(CPropWin::IdCloseButton))->click();
        });
        // Both ways of ending give -1, and the owner must be enabled again afterwards.
        EXPECT_EQ(w.ShowPropWindowModal(cabinet, CPropWin::ModelPreview, 0, 300, &owner), -1) << deactivate;
        EXPECT_TRUE(owner.isEnabled());
        EXPECT_FALSE(w.isVisible());
        EXPECT_FALSE(w.EngineStarted());
    }
}

TEST_F(PropWindow, LayoutAndLog)
{
    CPropWin& w = Window();
    w.Init(nullptr);
    EXPECT_GE(w.ValueColumn(), 253);
    // The values begin at the common column that Init has worked out.
    EXPECT_EQ(w.Control(CPropWin::IdMaker)->x(), w.ValueColumn());

    QTemporaryDir appData;
    w.SetAppDataFolder(appData.path());
    w.SetRegPath("Software\\Korvath\\Tessaro");
    // Logging is not switched on yet, so this call must leave no file.
    w.Log("off");
    EXPECT_TRUE(QDir(appData.path()).entryList(QDir::Files).isEmpty());
    platform::registry::Key::create(platform::registry::Hive::CurrentUser, u"Software\\Korvath\\Tessaro\\Environment")
        ->setDword(u"Logging", 1);
    // Set again after Logging is written to the registry, before the next line is expected in the
    // log.
    w.SetRegPath("Software\\Korvath\\Tessaro");
    w.Log("on");
    const QStringList files = QDir(appData.path()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files[0], QDate::currentDate().toString("'cb'yyyyMMdd'.log'"));
    QFile log(QDir(appData.path()).filePath(files[0]));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // One line holds the text and the time; the pattern accepts hours, minutes and seconds of one
    // digit or more.
    EXPECT_TRUE(QRegularExpression("^on : \\d+:\\d+:\\d+\\n$").match(QString::fromLatin1(log.readAll())).hasMatch());
}
