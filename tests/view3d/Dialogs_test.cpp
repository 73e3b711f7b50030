// The 3D window's dialogs built from the resource library on the recording engine: the light
// settings window with its working copy, the view-point switch and edit dialogs, the movie
// file panel, and the frame's commands that open them.
#include "View3DFixture.h"

#include "core/FakeColorTableHost.h"

#include "platform/engine3d/RecordingEngine.h"
#include "platform/ui/MessageBox.h"
#include "view3d/CAviOutFileDialog.h"
#include "view3d/CPrintingDialog.h"
#include "uikit/ColorListCtrl.h"
#include "view3d/CDlg3DColor.h"
#include "view3d/CDlgFullScreenSetting.h"
#include "view3d/CDlgObjectTree.h"
#include "view3d/View3DHost.h"
#include "uikit/CTSFileDialog.h"
#include "view3d/skToolBar3D.h"
#include "view3d/skViewCheckDialog.h"
#include "view3d/skViewFrame.h"
#include "view3d/skViewLightDialog.h"
#include "view3d/skViewLightSmallDialogs.h"
#include "view3d/skViewPointEditDialog.h"
#include "view3d/skViewSetDialog.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QTemporaryDir>
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QTreeWidget>

namespace {

using namespace platform::engine3d;
using view3dtest::View3DTest;

// Stands in for the program around the 3D window. It answers the name question without opening a
// dialog and records what it is asked to do, so tests read proposed and posted afterwards. Its
// settings outlive a frame that is a local of a test, so a second frame in that test starts from
// what the first one left there.
class DialogHost : public IView3DHost
{
public:
    View3DSettings& GetSettings() override { return settings; }
    QString GetProgramFolder() const override { return QStringLiteral(TESSARO_BIN_DIR); }
    bool AskViewPointName(const sk3DViewPointArray& existing, QString& name, QWidget*) override
    {
        // name carries the caller's proposal in and the answer out. The proposal is recorded
        // before the duplicate check, so it can be read even when the answer is refused; on a
        // refusal name keeps the proposal.
        proposed = name;
        if (existing.NameExists(answer))
            return false;
        name = answer;
        return true;
    }
    // The command is recorded but not run, so a test can tell that the 3D window handed it on
    // instead of handling it.
    void PostMainWindowCommand(unsigned id) override { posted.push_back(id); }
    View3DSettings settings;
    // The default answer must differ from the names AddViewPoints gives; otherwise
    // AskViewPointName returns false and no view point is registered.
    QString proposed, answer = QStringLiteral("受付");
    std::vector<unsigned> posted;
};

// Holds the host and catches message boxes for the tests below. Tests about a single dialog call
// Build and work on view; tests of the commands make their own skViewFrame on the same host and
// document instead.
class DialogsTest : public View3DTest
{
protected:
    void SetUp() override
    {
        // The skip returns from SetUp before the handler is replaced, while TearDown still runs.
        // That is why TearDown asks for source again: without it there is no previous handler to
        // put back.
        if (!source)
            GTEST_SKIP() << "libRes.so is not built in this tree";
        // Each box is answered with OK at once, so no test waits for a user, and its text lands in
        // messages. The handler captures this fixture, so it has to be taken out before the
        // fixture goes away.
        previousBox = platform::ui::setMessageBoxHandler([this](const platform::ui::MessageBoxRequest& request) {
            messages << request.text;
            return int(platform::ui::IDOK);
        });
    }
    void TearDown() override
    {
        if (source)
            platform::ui::setMessageBoxHandler(previousBox);
    }

    // A view on the recording engine whose host names the graphics library.
    RecordingEngine& Build(int library = 0)
    {
        // The library number is set before the view exists, so whatever the view or its dialogs
        // ask of the host already sees it.
        host.settings.graphicLibrary = library;
        auto engine = std::make_unique<RecordingEngine>();
        // The reference is taken before the engine moves into the view. From then on the view owns
        // the engine, and the returned reference is valid as long as that view lives.
        RecordingEngine& raw = *engine;
        view = std::make_unique<skViewChild>(std::move(engine), nullptr, &host, skViewChild::Surface::Offscreen);
        view->resize(400, 300);
        view->InitMM3D();
        return raw;
    }
    // Enters text as a user would. QLineEdit::setText does not emit textEdited, so the signal is
    // sent by hand for the dialog's checks during typing to run. A test that wants the text to go
    // unnoticed until the fields are read calls setText directly.
    static void Type(CDialog& dialog, unsigned id, const QString& text)
    {
        auto* edit = dialog.GetDlgItemAs<QLineEdit>(id);
        ASSERT_NE(edit, nullptr) << id;
        edit->setText(text);
        emit edit->textEdited(text);
    }
    // Picks an entry as a user would. QComboBox emits activated for user choices and not for
    // setCurrentIndex, so it is emitted here; it fires even when the index is already the current
    // one.
    static void Choose(CDialog& dialog, unsigned id, int index)
    {
        auto* combo = dialog.GetDlgItemAs<QComboBox>(id);
        ASSERT_NE(combo, nullptr) << id;
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // A disabled button ignores click(), so a click without effect does not tell a refusal from a
    // disabled control; tests use Enabled for that.
    static void Click(CDialog& dialog, unsigned id) { dialog.GetDlgItemAs<QAbstractButton>(id)->click(); }
    static bool Enabled(CDialog& dialog, unsigned id) { return dialog.GetDlgItem(id)->isEnabled(); }
    // The red of the engine's light n.
    static float EngineRed(RecordingEngine& engine, int n)
    {
        // The engine's lights form a chain: n = 0 stays on the first light, n = 2 takes two steps,
        // and a negative handle ends the walk early.
        int light = engine.EngineFirstLight();
        for (int i = 0; i < n && light >= 0; ++i)
            light = engine.EngineNextLight(light);
        LightRecord record;
        std::string name;
        engine.EngineGetLight(light, record, name);
        return record.values[0];
    }
    // Answers the next modal dialog of class D: fill, then OK.
    template <class D>
    static void Answer(std::function<void(D&)> fill)
    {
        // The timer fires when an event loop next runs, which is the one the modal dialog starts.
        // Answer must therefore be called before the command that opens the dialog, because that
        // command does not return until the dialog is closed. fill is copied into the timer's
        // function, so it may be a temporary.
        QTimer::singleShot(0, [fill] {
            auto* dialog = dynamic_cast<D*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            fill(*dialog);
            dialog->OnOK();
        });
    }
    // Appends a light to the document, behind those already there. It has to be called before a
    // light window is created, since that window works on a copy.
    void AddLight(const QString& name, int kind, int on = 1)
    {
        auto light = std::make_unique<sk3DLight>();
        light->Name = name;
        light->Kind = kind;
        light->On = on;
        document.lights.Add(std::move(light));
    }
    // The eyes stand at x = 0, 1000 and 2000, so the camera's x tells which view point is shown.
    void AddViewPoints()
    {
        for (int i = 0; i < 3; ++i) {
            auto viewPoint = std::make_unique<sk3DViewPoint>();
            viewPoint->Name = QStringLiteral("視点%1").arg(i);
            viewPoint->Eye = {1000.0 * i, -5000, 1500};
            viewPoint->Direction = {0, 1, 0};
            document.viewPoints.Add(std::move(viewPoint));
        }
    }

    DialogHost host;
    QStringList messages;
    platform::ui::MessageBoxHandler previousBox;
};

// The progress window has no title of its own to test: it takes the caption set for the message
// boxes.
TEST_F(DialogsTest, ThePrintProgressWindowIsTitledWithTheProgramsName)
{
    platform::ui::setMessageBoxCaption(QStringLiteral("テッサロ"));
    CPrintingDialog progress;
    ASSERT_TRUE(progress.Create());
    EXPECT_EQ(progress.windowTitle(), QStringLiteral("テッサロ"));
    // The caption is not part of the fixture, so it is cleared here to keep it out of the tests
    // that follow.
    platform::ui::setMessageBoxCaption(QString());
}

// The desktop's own screen names ("screen") mean nothing to a user: monitors go by number.
TEST_F(DialogsTest, FullScreenSettingsNameTheMonitorsByNumber)
{
    // The combo has one entry per screen, counted from 1, with the size after three spaces: a
    // first screen of 1920 by 1080 reads "ディスプレイ 1   1920 × 1080".
    CDlgFullScreenSetting dialog(nullptr);
    ASSERT_TRUE(dialog.Create());
    auto* monitors = dialog.GetDlgItemAs<QComboBox>(CDlgFullScreenSetting::IDC_MONITOR);
    ASSERT_NE(monitors, nullptr);
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(monitors->count(), screens.size());
    const QRect first = screens[0]->geometry();
    EXPECT_EQ(monitors->itemText(0), QStringLiteral("ディスプレイ 1   %1 × %2").arg(first.width()).arg(first.height()));
}

// Runs the light window twice over the same document. Edits go to the window's working copy,
// Preview shows that copy in the engine, Cancel loads the document's lights into the engine again,
// and OK writes the copy to the document.
TEST_F(DialogsTest, LightPreviewTouchesOnlyTheViewCancelRestoresAndOkStores)
{
    RecordingEngine& engine = Build();
    const double documentRed = document.lights.GetAt(0).Color[0];
    {
        skViewLightDialog dialog(view.get());
        ASSERT_TRUE(dialog.Create());
        EXPECT_NE(view->LightMarkerGroup(), kNoGroup) << "the current light is marked while the window is open";
        Type(dialog, skViewLightDialog::IDC_RED, QStringLiteral("51"));
        Click(dialog, skViewLightDialog::IDC_PREVIEW);
        // The field takes 0 to 255 and the engine 0 to 1: 51 / 255 = 0.2.
        EXPECT_NEAR(EngineRed(engine, 0), 0.2, 1e-6) << "the view shows the working light";
        EXPECT_EQ(document.lights.GetAt(0).Color[0], documentRed) << "the document keeps its lights";
        dialog.OnCancel();
        EXPECT_NEAR(EngineRed(engine, 0), documentRed, 1e-6) << "Cancel puts the document's lights back";
        EXPECT_EQ(view->LightMarkerGroup(), kNoGroup);
    }
    skViewLightDialog dialog(view.get());
    ASSERT_TRUE(dialog.Create());
    Type(dialog, skViewLightDialog::IDC_RED, QStringLiteral("102"));
    Type(dialog, skViewLightDialog::IDC_ELEVATION, QStringLiteral("30"));
    dialog.OnOK();
    // 102 / 255 = 0.4, this time in the document, because OK stores the working copy.
    EXPECT_NEAR(document.lights.GetAt(0).Color[0], 0.4, 1e-9);
    // The direction is the way the light shines, so a light 30 degrees up points down: z = -sin
    // 30° = -0.5.
    EXPECT_NEAR(document.lights.GetAt(0).Direction[2], -0.5, 1e-6) << "the direction follows the angles";
    EXPECT_EQ(view->LightMarkerGroup(), kNoGroup);
    // No box may have appeared in either round, so every value typed was accepted.
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
}

TEST_F(DialogsTest, LightControlsFollowTheKindAndTheDefaultLightsAreFixed)
{
    Build();
    AddLight(QStringLiteral("平行"), sk3DLight::Parallel);
    AddLight(QStringLiteral("点"), sk3DLight::Point);
    AddLight(QStringLiteral("スポット"), sk3DLight::Spot);
    skViewLightDialog dialog(view.get());
    ASSERT_TRUE(dialog.Create());
    // The default lights come first in the list, so the three added ones have the indexes 4, 5 and
    // 6 that the cases below rely on.
    ASSERT_EQ(dialog.DefaultLightCount(), 4);
    EXPECT_FALSE(Enabled(dialog, skViewLightDialog::IDC_DELETE)) << "a default light cannot be deleted";
    EXPECT_FALSE(Enabled(dialog, skViewLightDialog::IDC_KIND));
    // Each case names a light and the groups of fields open for it. A parallel light has a
    // direction but no place, a point light a place but no direction, and a spot light has both
    // along with its cone angle.
    struct Case
    {
        int index;
        bool angles, spot, position, attenuation;
    } cases[] = {{4, true, false, false, false}, {5, false, false, true, true}, {6, true, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        Choose(dialog, skViewLightDialog::IDC_NAMES, c.index);
        ASSERT_EQ(dialog.CurrentIndex(), c.index);
        EXPECT_EQ(Enabled(dialog, skViewLightDialog::IDC_ELEVATION), c.angles);
        EXPECT_EQ(Enabled(dialog, skViewLightDialog::IDC_AZIMUTH), c.angles);
        EXPECT_EQ(Enabled(dialog, skViewLightDialog::IDC_SPOT_ANGLE), c.spot);
        EXPECT_EQ(Enabled(dialog, skViewLightDialog::IDC_X), c.position);
        EXPECT_EQ(Enabled(dialog, skViewLightDialog::IDC_ATTENUATION), c.attenuation);
        EXPECT_TRUE(Enabled(dialog, skViewLightDialog::IDC_DELETE)) << "a light added later can be deleted";
        EXPECT_TRUE(Enabled(dialog, skViewLightDialog::IDC_KIND));
    }
    // A parallel light turned into a point light moves to the camera's ground position, 2300 up.
    Choose(dialog, skViewLightDialog::IDC_NAMES, 4);
    // The loop ended on the spot light, so light 4, the parallel one, is chosen again before its
    // kind is changed. The kind change acts on the current light at once, without OK.
    Choose(dialog, skViewLightDialog::IDC_KIND, sk3DLight::Point);
    EXPECT_EQ(dialog.GetDlgItemText(skViewLightDialog::IDC_Z), QStringLiteral("2300"));
    EXPECT_TRUE(Enabled(dialog, skViewLightDialog::IDC_X));
}

// Shows that the fields of a light are stored together or not at all: one refused field keeps the
// others from the working copy, and the window stays on that light.
TEST_F(DialogsTest, ARefusedLightFieldStoresNothingAndKeepsTheLight)
{
    Build();
    skViewLightDialog dialog(view.get());
    ASSERT_TRUE(dialog.Create());
    const double blue = dialog.WorkingLights().GetAt(0).Color[2];
    Type(dialog, skViewLightDialog::IDC_ELEVATION, QStringLiteral("-"));
    EXPECT_TRUE(messages.isEmpty()) << "a lone minus is typing, not a value";
    // A valid elevation replaces the lone minus, so the red set below is the one field left to
    // refuse.
    Type(dialog, skViewLightDialog::IDC_ELEVATION, QStringLiteral("45"));
    messages.clear();
    // Blue is read before red: the refused red keeps blue from being stored.
    dialog.GetDlgItemAs<QLineEdit>(skViewLightDialog::IDC_BLUE)->setText(QStringLiteral("7"));
    // 300 is above the limit of 255. setText without the textEdited signal leaves the value
    // unchecked until the dialog reads its fields.
    dialog.GetDlgItemAs<QLineEdit>(skViewLightDialog::IDC_RED)->setText(QStringLiteral("300"));
    // Choosing another light first reads the fields of the current one. The refused red stops the
    // change, and the window goes back to light 0.
    Choose(dialog, skViewLightDialog::IDC_NAMES, 1);
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(dialog.CurrentIndex(), 0) << "the light does not change while a field is refused";
    EXPECT_EQ(dialog.WorkingLights().GetAt(0).Color[2], blue);
    dialog.OnOK();
    // OK runs into the same refusal. The window either is still open or at least has not ended
    // with IDOK.
    EXPECT_TRUE(dialog.isVisible() || dialog.result() != platform::ui::IDOK);
    EXPECT_EQ(document.lights.GetAt(0).Color[2], blue);
}

TEST_F(DialogsTest, AnElevationOutOfRangeIsRefusedOnce)
{
    Build();
    skViewLightDialog dialog(view.get());
    ASSERT_TRUE(dialog.Create());
    // The field can hold the focus only in a shown, active window. Without these calls the handler
    // below would find no focused widget to clear and the test would prove nothing.
    dialog.show();
    dialog.activateWindow();
    auto* elevation = dialog.GetDlgItemAs<QLineEdit>(skViewLightDialog::IDC_ELEVATION);
    elevation->setFocus();
    // A message box takes the focus from the field it refuses.
    platform::ui::setMessageBoxHandler([this](const platform::ui::MessageBoxRequest& request) {
        messages << request.text;
        // Losing the focus makes the field report the end of editing while its first refusal is
        // still being shown. A check started from there would put up a second box for the same
        // value. TearDown puts the earlier handler back, also over this one.
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        return int(platform::ui::IDOK);
    });
    Type(dialog, skViewLightDialog::IDC_ELEVATION, QStringLiteral("95"));
    // 95 is past the 90 degrees an elevation can reach, and one refusal must give one message.
    EXPECT_EQ(messages.size(), 1) << messages.join(u'|').toStdString();
}

TEST_F(DialogsTest, LightCountsAreLimited)
{
    // With the library that takes eight lights on, OK switches the ninth and tenth off.
    Build(1);
    for (int i = 0; i < 6; ++i)
        AddLight(QStringLiteral("追加%1").arg(i), sk3DLight::Point);
    // The four default lights and the six added make ten. All are switched on here, whatever state
    // the defaults had, so exactly two are over the limit of eight.
    for (const auto& light : document.lights)
        light->On = 1;
    {
        skViewLightDialog dialog(view.get());
        ASSERT_TRUE(dialog.Create());
        dialog.OnOK();
        // One message gives both the limit and the fact that the lights beyond it were switched
        // off; OK then stores the lights instead of refusing.
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(QStringLiteral("8個までです")) && messages[0].contains(QStringLiteral("8個を超えた")))
            << messages[0].toStdString();
        // Lights are kept in list order: index 7 is the eighth and stays on, 8 and 9 are the ninth
        // and tenth.
        EXPECT_EQ(document.lights.GetAt(7).On, 1);
        EXPECT_EQ(document.lights.GetAt(8).On, 0);
        EXPECT_EQ(document.lights.GetAt(9).On, 0);
    }
    // Sixteen lights are allowed, a seventeenth is refused.
    for (int i = 0; i < 6; ++i)
        AddLight(QStringLiteral("更に%1").arg(i), sk3DLight::Point, 0);
    // Ten lights and six more make sixteen. The new ones are added switched off, so the limit on
    // lit lights is not broken again and the one message expected below comes from Add.
    messages.clear();
    skViewLightDialog dialog(view.get());
    ASSERT_TRUE(dialog.Create());
    Click(dialog, skViewLightDialog::IDC_ADD);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("光源を17個以上作成することはできません"));
    EXPECT_EQ(dialog.WorkingLights().GetSize(), 16);
    dialog.OnCancel();
}

TEST_F(DialogsTest, AttenuationPresetsAndTheDetailDialog)
{
    struct Case
    {
        std::array<float, 3> factors;
        int preset;
    } cases[] = {{{1, 0, 0}, 0}, {{0, 0.001f, 0}, 1}, {{0, 0.002f, 0}, 2}, {{0, 0, 0.00001f}, 3},
                 {{0.5f, 0.001f, 0}, 2}, {{0, float(0.001 + 1e-9), 0}, 2}};
    // The first preset with a middle factor needs an exact match. 0.001 alone gives 1, but the
    // same with 0.5 in front, or 0.001 moved by 1e-9, which is several float steps at this size,
    // falls to 2. The function needs no dialog, so it is called on the class.
    for (const Case& c : cases)
        EXPECT_EQ(skViewLightDialog::AttenuationPreset(c.factors), c.preset);
    skViewLightDialog2 detail;
    // The factors go in before Create, which sets the sliders from them.
    detail.m_factors = {0.25f, 0.5f, 0};
    ASSERT_TRUE(detail.Create());
    // The sliders run in hundredths: the second factor, 0.5, stands at 50, and moving the first
    // slider to 80 writes 0.8 into its field.
    EXPECT_EQ(detail.GetDlgItemAs<QAbstractSlider>(1701)->value(), 50);
    detail.GetDlgItemAs<QAbstractSlider>(1700)->setValue(80);
    EXPECT_EQ(detail.GetDlgItemText(1010), QStringLiteral("0.8"));
    Type(detail, 1012, QStringLiteral("2"));
    EXPECT_EQ(messages.size(), 1) << "each factor is 0 to 1";
}

// The first window previews and is cancelled, which brings the camera back; the second deletes,
// which changes the document at once, without OK.
TEST_F(DialogsTest, ViewPointSwitchPreviewsDeletesAndCancelBringsTheCameraBack)
{
    Build();
    AddViewPoints();
    sk3DViewPoint before;
    // The camera is read from the view before any window opens, as the position Cancel has to
    // return to.
    view->GetViewPoint(before);
    {
        skViewSetDialog dialog(view.get());
        ASSERT_TRUE(dialog.Create());
        auto* list = dialog.GetDlgItemAs<QListWidget>(skViewSetDialog::IDC_LIST);
        ASSERT_EQ(list->count(), 3);
        list->setCurrentRow(2);
        Click(dialog, skViewSetDialog::IDC_PREVIEW);
        sk3DViewPoint shown;
        view->GetViewPoint(shown);
        // Row 2 is the third view point, whose eye is at x = 1000 * 2 = 2000.
        EXPECT_NEAR(shown.Eye[0], 2000, 1e-3);
        dialog.OnCancel();
        sk3DViewPoint after;
        view->GetViewPoint(after);
        EXPECT_NEAR(after.Eye[0], before.Eye[0], 1e-3) << "Cancel after a preview puts the camera back";
        // The chosen row is kept even after Cancel, so m_chosen alone does not say that the user
        // agreed; a caller has to look at how the dialog ended.
        EXPECT_EQ(dialog.m_chosen, 2);
    }
    skViewSetDialog dialog(view.get());
    ASSERT_TRUE(dialog.Create());
    auto* list = dialog.GetDlgItemAs<QListWidget>(skViewSetDialog::IDC_LIST);
    list->setCurrentRow(2);
    Click(dialog, skViewSetDialog::IDC_DELETE);
    EXPECT_EQ(document.viewPoints.GetSize(), 2);
    EXPECT_EQ(list->currentRow(), 1) << "the new last entry is selected";
    // Each deletion leaves a row selected while any is left, so two more clicks empty the list
    // without choosing a row in between.
    Click(dialog, skViewSetDialog::IDC_DELETE);
    Click(dialog, skViewSetDialog::IDC_DELETE);
    EXPECT_EQ(list->count(), 0);
    // With nothing left to act on, the buttons that need a selected row are disabled.
    EXPECT_FALSE(Enabled(dialog, skViewSetDialog::IDC_PREVIEW));
    EXPECT_FALSE(Enabled(dialog, skViewSetDialog::IDC_EDIT));
    EXPECT_FALSE(Enabled(dialog, skViewSetDialog::IDC_DELETE));
}

TEST_F(DialogsTest, ViewPointEditRenamesAndStoresSwitchesOnlyForAnAcceptedName)
{
    Build();
    AddViewPoints();
    // The view point has switches for two of the four lights, off and on. Lights 2 and 3 have
    // none, so the dialog must show what the lights themselves say; light 3 is switched off to
    // make the two differ.
    document.viewPoints.GetAt(1).IntList = {0, 1};
    document.lights.GetAt(3).On = 0;
    skViewPointEditDialog dialog(view.get());
    dialog.m_name = document.viewPoints.GetAt(1).Name;
    // The index tells the dialog which view point it edits, so that this one's own name does not
    // count as a duplicate. Name and index must be set before Create.
    dialog.m_viewPointIndex = 1;
    ASSERT_TRUE(dialog.Create());
    auto* list = dialog.GetDlgItemAs<QListWidget>(skViewPointEditDialog::IDC_LIGHTS);
    ASSERT_EQ(list->count(), 4);
    const Qt::CheckState expected[] = {Qt::Unchecked, Qt::Checked, Qt::Checked, Qt::Unchecked};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(list->item(i)->checkState(), expected[i]) << "beyond the switches a light shows its own state";
    list->item(0)->setCheckState(Qt::Checked);
    // This is the name of the first view point, so OK must refuse it, together with the check mark
    // changed just above.
    Type(dialog, skViewPointEditDialog::IDC_NAME, QStringLiteral("視点0"));
    dialog.OnOK();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("同じ視点名がすでに登録されています。"));
    EXPECT_EQ(document.viewPoints.GetAt(1).IntList, (std::vector<std::int32_t>{0, 1})) << "a refused name stores nothing";
    Type(dialog, skViewPointEditDialog::IDC_NAME, QStringLiteral("視点1"));
    dialog.OnOK();
    EXPECT_EQ(messages.size(), 1) << "its own name is accepted";
    // An accepted OK writes one switch per light, so the list grows from two entries to four: the
    // changed first light, the untouched second, and the states shown for the last two.
    EXPECT_EQ(document.viewPoints.GetAt(1).IntList, (std::vector<std::int32_t>{1, 1, 1, 0}));
}

// A refused value is named in a message (the file dialog would otherwise stay open without a
// word) and the members keep what they held before.
TEST_F(DialogsTest, MoviePanelChecksTimesRateAndSizeAndSaysWhatItRefuses)
{
    // One row of the panel as typed, with the answer expected. The rows share one dialog, so each
    // starts from the members the last accepted row left; endStored counts only for accepted rows.
    struct Case
    {
        const char *start, *end, *rate;
        bool user;
        const char *width, *height;
        bool accepted;
        double endStored;
    } cases[] = {
        {"0", "5", "15", false, "", "", true, 5},
        {"0.0", "5", "15", false, "", "", false, 0},
        {"", "5", "15", false, "", "", false, 0},
        {"1", "12", "15", false, "", "", true, 10}, // cut to the walk's length
        {"2", "2", "15", false, "", "", false, 0},
        {"0", "5", "0", false, "", "", false, 0},
        {"0", "5", "99", false, "", "", true, 5},
        {"0", "8", "15", true, "800", "0", false, 0},
        {"0", "9.5", "15", true, "800", "600", true, 9.5}, // the limit stays the walk's length
    };
    CAviOutFileDialog dialog(QStringLiteral("walk.avi"));
    dialog.m_endTime = 10;
    CAviOutPanel& panel = dialog.Panel();
    // The end time of 10 held at this point becomes the walk's length. Accepted rows lower
    // m_endTime to 5, yet the last row may still go up to 9.5, because the limit does not follow
    // the member.
    panel.UpdateData(false);
    EXPECT_EQ(panel.GetDlgItemAs<QLineEdit>(CAviOutPanel::IDC_RATE)->maxLength(), 2) << "three digits cannot be typed";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " " + c.end + " " + c.rate);
        messages.clear();
        // Taken anew for each row, since an accepted row changes it: the second row, refused, must
        // leave the 5 stored by the first.
        const double storedEnd = dialog.m_endTime;
        panel.SetDlgItemText(CAviOutPanel::IDC_START, QString::fromUtf8(c.start));
        panel.SetDlgItemText(CAviOutPanel::IDC_END, QString::fromUtf8(c.end));
        panel.SetDlgItemText(CAviOutPanel::IDC_RATE, QString::fromUtf8(c.rate));
        // Width and height count only when the user size is chosen. The other rows leave both
        // fields empty and are still accepted.
        panel.CheckRadioButton(CAviOutPanel::IDC_CURRENT_SIZE, CAviOutPanel::IDC_LARGE_SIZE,
                               c.user ? CAviOutPanel::IDC_USER_SIZE : CAviOutPanel::IDC_CURRENT_SIZE);
        panel.SetDlgItemText(CAviOutPanel::IDC_WIDTH, QString::fromUtf8(c.width));
        panel.SetDlgItemText(CAviOutPanel::IDC_HEIGHT, QString::fromUtf8(c.height));
        EXPECT_EQ(dialog.OnFileNameOK(), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(dialog.m_endTime, c.endStored);
            EXPECT_EQ(dialog.m_userSize, int(c.user));
        } else {
            EXPECT_EQ(messages.size(), 1) << "a refused value is named";
            EXPECT_EQ(dialog.m_endTime, storedEnd) << "a refusal keeps what the dialog held";
        }
    }
    // 800 and 600 come from the last row, the one accepted with a user size; the row with height 0
    // was refused.
    EXPECT_EQ(dialog.m_width, 800);
    EXPECT_EQ(dialog.m_height, 600);
}

TEST_F(DialogsTest, TheViewPointListNamesThePresetViewsAndShowsTheChosenOne)
{
    // The view points are there before the frame is created, so its combo box lists them ahead of
    // the presets.
    AddViewPoints();
    skViewFrame frame(&host, std::make_unique<RecordingEngine>(), skViewChild::Surface::Offscreen);
    const QRect rect(0, 0, 800, 600);
    frame.Create3DWindow(&rect, nullptr, false);
    // One entry stands before the view points, so view point i is entry i + 1. With three view
    // points the presets begin at entry 4.
    const int first = document.viewPoints.GetSize() + 1;
    // The presets in the list's order, each with the command of its menu item.
    const std::pair<unsigned, const char16_t*> presets[] = {
        {32876, u"真上"},           {32878, u"左側から"},       {32879, u"右側から"},       {32877, u"正面から"},
        {40108, u"背面から"},       {40104, u"正面から40度"},   {40105, u"左側から40度"},   {40106, u"右側から40度"},
        {32880, u"斜め左から40度"}, {32881, u"斜め右から40度"}, {33294, u"内観"}};
    // The command numbers do not rise in the order of the list: 32877 is fourth, after 32879. Each
    // entry is therefore checked against its own command, and running that command must move the
    // selection to the same entry.
    for (int i = 0; i < int(std::size(presets)); ++i) {
        EXPECT_EQ(frame.ToolBar()->GetViewComboText(first + i), QString::fromUtf16(presets[i].second)) << i;
        ASSERT_TRUE(frame.ExecuteCommand(presets[i].first));
        EXPECT_EQ(frame.ToolBar()->ViewComboSelection(), first + i) << "the box shows the chosen view";
    }
}

TEST_F(DialogsTest, FrameCommandsOpenTheirDialogsAndActOnOk)
{
    AddViewPoints();
    skViewFrame frame(&host, std::make_unique<RecordingEngine>(), skViewChild::Surface::Offscreen);
    const QRect rect(0, 0, 800, 600);
    frame.Create3DWindow(&rect, nullptr, false);

    // Registering the camera proposes a numbered name and appends the view point.
    ASSERT_TRUE(frame.ExecuteCommand(32874));
    // No existing view point has a numbered name of this form, so the count starts at 001. The
    // host answers with its own name, and that name is the one stored.
    EXPECT_EQ(host.proposed, QStringLiteral("新規視点001"));
    ASSERT_EQ(document.viewPoints.GetSize(), 4);
    EXPECT_EQ(document.viewPoints.GetAt(3).Name, QStringLiteral("受付"));
    // The new view point has index 3 and so is entry 4; the combo selects it without a separate
    // choice.
    EXPECT_EQ(frame.ToolBar()->ViewComboSelection(), 4);

    // The switch dialog's choice is selected in the combo.
    Answer<skViewSetDialog>([](skViewSetDialog& dialog) {
        // Set up ahead of the command: the switch dialog is modal, and its OK comes from Answer
        // while the command is still running.
        dialog.GetDlgItemAs<QListWidget>(skViewSetDialog::IDC_LIST)->setCurrentRow(1);
    });
    ASSERT_TRUE(frame.ExecuteCommand(32886));
    // Row 1 of the dialog is entry 2 of the combo, which has one entry before the view points.
    EXPECT_EQ(frame.ToolBar()->ViewComboSelection(), 2);

    // The light window stays open beside the frame until its OK.
    ASSERT_TRUE(frame.ExecuteCommand(32884));
    // This command returns with the window open, so the test works on the window directly and
    // needs no Answer.
    ASSERT_NE(frame.LightWindow(), nullptr);
    EXPECT_NE(frame.View()->LightMarkerGroup(), kNoGroup);
    Type(*frame.LightWindow(), skViewLightDialog::IDC_RED, QStringLiteral("255"));
    frame.LightWindow()->OnOK();
    // After OK the frame holds no light window any more. A pointer to it must not be kept past
    // OnOK, which is why the test asks the frame each time.
    EXPECT_EQ(frame.LightWindow(), nullptr);
    EXPECT_EQ(frame.View()->LightMarkerGroup(), kNoGroup);
    EXPECT_EQ(document.lights.GetAt(0).Color[0], 1.0);

    // Closing the 3D window takes the light window and its marker with it.
    ASSERT_TRUE(frame.ExecuteCommand(32884));
    ASSERT_NE(frame.View()->LightMarkerGroup(), kNoGroup);
    // Neither OK nor Cancel is pressed in the light window; the frame's own closing has to remove
    // it and the marker in the view.
    frame.close();
    EXPECT_EQ(frame.LightWindow(), nullptr);
    EXPECT_EQ(frame.View()->LightMarkerGroup(), kNoGroup);
}

// A sample file: a bitmap of the given size field, then the colour record and the name.
QByteArray SampleFile(int sizeField, bool complete = true)
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray bitmap;
    QBuffer buffer(&bitmap);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    // A negative sizeField asks for the true length. Bytes 2 to 5 of a bitmap file hold its size
    // with the lowest byte first, so 1 << 30 is written as 00 00 00 40 and claims far more than
    // the file has.
    const quint32 size = sizeField < 0 ? quint32(bitmap.size()) : quint32(sizeField);
    bitmap[2] = char(size & 0xFF), bitmap[3] = char(size >> 8 & 0xFF), bitmap[4] = char(size >> 16 & 0xFF),
    bitmap[5] = char(size >> 24);
    // The explicit length of 6 is needed because the literal contains zero bytes, at which the
    // constructor would otherwise stop. An incomplete file is the first half of the bitmap alone,
    // with a size field that still gives the full length.
    return complete ? bitmap + QByteArray(68 + 68, '\0') + QByteArray("\x02\0\0\0ab", 6) : bitmap.left(bitmap.size() / 2);
}

TEST_F(DialogsTest, ColourPaletteListsTheSamplesOfItsTabsAndSkipsBrokenFiles)
{
    FakeColorTableHost colours;
    // Each subfolder becomes a tab of the palette, separately for colours and textures.
    QDir(colours.folder("color")).mkpath(QStringLiteral("01基本"));
    QDir(colours.folder("texture")).mkpath(QStringLiteral("01木目"));
    colours.writeFile("color", QStringLiteral("01基本/赤.cwc"), SampleFile(-1));
    colours.writeFile("color", QStringLiteral("01基本/長すぎ.cwc"), SampleFile(1 << 30)); // size beyond the file
    colours.writeFile("color", QStringLiteral("01基本/短い.cwc"), SampleFile(-1, false));
    colours.writeFile("texture", QStringLiteral("01木目/ナラ.mtb"), SampleFile(-1));
    colours.writeFile("texture", QStringLiteral("01木目/オーク.bmp"), SampleFile(-1));
    skViewFrame frame(&host, std::make_unique<RecordingEngine>(), skViewChild::Surface::Offscreen);
    const QRect rect(0, 0, 800, 600);
    frame.Create3DWindow(&rect, nullptr, false);
    // The same command opens the palette and, at the end of the test, closes it.
    ASSERT_TRUE(frame.ExecuteCommand(40066));
    CDlg3DColor* palette = frame.ColorPalette();
    ASSERT_NE(palette, nullptr);
    EXPECT_TRUE(frame.IsColorPaletteVisible());
    CColorListCtrl* list = palette->List();
    // Of the three colour files one is left: the second claims more bytes than it has, and the
    // third is cut in half.
    ASSERT_EQ(list->topLevelItemCount(), 1) << "files that are no complete bitmap are left out";
    const ColorListItem* red = list->ItemAt(0);
    EXPECT_EQ(red->name, QStringLiteral("赤"));
    // The stored picture is 8 by 8 and is scaled for the list: 64 for a colour sample, 32 for a
    // material.
    EXPECT_EQ(red->picture.size(), QSize(64, 64));
    // The path is relative to the colour folder and written with a backslash on every platform.
    EXPECT_EQ(red->secondText, QStringLiteral("01基本\\赤.cwc"));
    EXPECT_EQ(red->placement, CDlg3DColor::ColourSample);
    // The first argument chooses textures over colours, the second the tab within them. The list
    // is filled anew, so pointers to earlier items such as red are not used after this.
    palette->ShowKind(true, 0);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->ItemAt(0)->name, QStringLiteral("オーク")) << "pictures first, then materials";
    EXPECT_EQ(list->ItemAt(0)->placement, CDlg3DColor::TexturePicture);
    EXPECT_EQ(list->ItemAt(1)->name, QStringLiteral("ナラ"));
    EXPECT_EQ(list->ItemAt(1)->placement, CDlg3DColor::MaterialFile);
    EXPECT_EQ(list->ItemAt(1)->picture.size(), QSize(32, 32));
    list->SelectByName(QStringLiteral("ナラ"));
    EXPECT_EQ(list->GetSelectedItem(), list->ItemAt(1));
    palette->ShowKind(false, 5);
    EXPECT_EQ(list->topLevelItemCount(), 0) << "a tab beyond the list shows nothing";
    EXPECT_FALSE(palette->DropSample(7, {10, 10})) << "a row beyond the list drops nothing";
    ASSERT_TRUE(frame.ExecuteCommand(40066));
    EXPECT_FALSE(frame.IsColorPaletteVisible());
}

TEST_F(DialogsTest, ColourPaletteComesBackWithTheNextWindowAndRestsDuringAPlay)
{
    const QRect rect(0, 0, 800, 600);
    {
        skViewFrame frame(&host, std::make_unique<RecordingEngine>(), skViewChild::Surface::Offscreen);
        // The last argument says whether the window is shown, and the palette is restored for a
        // shown window only.
        frame.Create3DWindow(&rect, nullptr, true);
        EXPECT_EQ(frame.ColorPalette(), nullptr) << "the palette stays closed unless it was left open";
        ASSERT_TRUE(frame.ExecuteCommand(40066));
        ASSERT_TRUE(frame.IsColorPaletteVisible());

        // A play locks the palette until the play is stopped.
        document.tracks.IDs.push_back(1);
        ASSERT_TRUE(frame.ExecuteCommand(33259));
        EXPECT_FALSE(frame.ColorPalette()->isEnabled());
        frame.KillThread();
        EXPECT_TRUE(frame.ColorPalette()->isEnabled());
        // The frame closes with the palette still open, and that state goes into the host's
        // settings, which the next frame on this host reads.
        frame.close();
    }
    EXPECT_EQ(host.settings.showColorPalette3D, 1);

    // A hidden window leaves it closed; a shown one opens it again.
    {
        skViewFrame hidden(&host, std::make_unique<RecordingEngine>(), skViewChild::Surface::Offscreen);
        // The setting is still 1 here. The hidden window neither opens the palette nor clears the
        // setting, or the next window would not open it again.
        hidden.Create3DWindow(&rect, nullptr, false);
        EXPECT_EQ(hidden.ColorPalette(), nullptr);
    }
    skViewFrame frame(&host, std::make_unique<RecordingEngine>(), skViewChild::Surface::Offscreen);
    frame.Create3DWindow(&rect, nullptr, true);
    ASSERT_TRUE(frame.IsColorPaletteVisible());
    // Closing the palette by its command, and not with the frame, is what has to turn the setting
    // off.
    ASSERT_TRUE(frame.ExecuteCommand(40066));
    frame.close();
    EXPECT_EQ(host.settings.showColorPalette3D, 0) << "closed by its command, it stays closed";
}

TEST_F(DialogsTest, ObjectTreeShowsShapesAndDeletesThroughTheOwner)
{
    // The wall is added before the frame is created, so it has an object in the engine by the time
    // the tree is opened.
    skWall* wall = Add(Wall({{0, 0}, {4000, 0}}));
    skViewFrame frame(&host, std::make_unique<RecordingEngine>(), skViewChild::Surface::Offscreen);
    const QRect rect(0, 0, 800, 600);
    frame.Create3DWindow(&rect, nullptr, false);
    ASSERT_NE(wall->m_3DObject, skPrimitive::kNo3DObject);
    // The handle is copied because deleting the object resets the wall's own member; the copy is
    // what the later searches look for.
    const Handle held = wall->m_3DObject;
    ASSERT_TRUE(frame.ExecuteCommand(33309));
    CDlgObjectTree* tree = frame.ObjectTree();
    ASSERT_NE(tree, nullptr);
    auto* widget = tree->GetDlgItemAs<QTreeWidget>(CDlgObjectTree::IDC_TREE);
    using Entry = CDlgObjectTree::Entry;
    // The item of an object, or of one of its shapes.
    const auto find = [&](Handle object, int shape = -1) -> QTreeWidgetItem* {
        for (QTreeWidgetItemIterator it(widget); *it; ++it) {
            // Selected() reads the tree's current item, so each item is made current to learn its
            // entry. The search therefore moves the selection, and a test that deletes sets the
            // current item itself.
            widget->setCurrentItem(*it);
            const Entry* entry = tree->Selected();
            // An object and its shapes carry the same object handle. The shape number and the kind
            // tell them apart: -1 stands for the object itself, 0 and up for its shapes.
            if (entry && entry->object == object && entry->shape == shape
                && entry->kind == (shape < 0 ? Entry::Object : Entry::Shape))
                return *it;
        }
        return nullptr;
    };
    QTreeWidgetItem* item = find(held);
    ASSERT_NE(item, nullptr) << "the wall's object is in the tree";
    EXPECT_TRUE(item->text(0).endsWith(QStringLiteral("[%1]").arg(held)));
    EXPECT_FALSE(item->icon(0).isNull());
    // Every shape of the wall's object hangs under it, numbered in order.
    auto& engine = frame.View()->Engine();
    // The count comes from the engine and not from the wall, so the test holds however many shapes
    // a wall is built from.
    const int shapes = engine.EngineGetMeshCount(engine.EngineGetObjectShape(held));
    ASSERT_GT(shapes, 0);
    QTreeWidgetItem* last = find(held, shapes - 1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->parent(), item);
    EXPECT_TRUE(last->text(0).endsWith(QStringLiteral("[%1]").arg(shapes - 1)));
    EXPECT_EQ(last->childCount(), 0);

    // Deleting a shape takes it out of its object's set; the object stays.
    widget->setCurrentItem(last);
    tree->OnDelete();
    // The last shape is the one deleted, so the others keep their numbers and no entry with the
    // old last number may remain.
    EXPECT_EQ(engine.EngineGetMeshCount(engine.EngineGetObjectShape(held)), shapes - 1);
    EXPECT_EQ(find(held, shapes - 1), nullptr);
    ASSERT_NE(find(held), nullptr);

    // The object's item is looked up again, because a deletion refills the tree and the item found
    // earlier may no longer exist.
    widget->setCurrentItem(find(held));
    tree->OnDelete();
    EXPECT_EQ(wall->m_3DObject, skPrimitive::kNo3DObject) << "the wall no longer holds a deleted handle";
    EXPECT_EQ(find(held), nullptr) << "the refilled tree no longer shows it";
    EXPECT_EQ(find(held, 0), nullptr) << "nor its shapes";

    // Without a selection nothing happens.
    widget->setCurrentItem(nullptr);
    const int before = widget->topLevelItemCount();
    tree->OnDelete();
    tree->OnSelect();
    EXPECT_EQ(widget->topLevelItemCount(), before);
}

// The developer's commands of the 3D window: shading methods, the engine check dialog, a model
// file loaded alone from the diagnostic menu, and the graphics library command, which the main
// window runs once the 3D window's command has returned.
TEST_F(DialogsTest, DeveloperCommandsSetTheEngineAndPassTheGraphicsLibraryOn)
{
    // The wall gives the scene an extent of about 4000 in x, which the model loading at the end
    // uses to tell whether the scene was replaced.
    Add(Wall({{0, 0}, {4000, 0}}));
    skViewFrame frame(&host, std::make_unique<RecordingEngine>(), skViewChild::Surface::Offscreen);
    const QRect rect(0, 0, 800, 600);
    frame.Create3DWindow(&rect, nullptr, false);
    auto& engine = dynamic_cast<RecordingEngine&>(frame.View()->Engine());

    // The methods are the engine's numbers, passed on as they are.
    engine.clearCalls();
    ASSERT_TRUE(frame.ExecuteCommand(40027));
    const std::vector<EngineCall> passed = engine.callsOf("EngineSetShadingMode");
    ASSERT_EQ(passed.size(), 1u);
    // Command 40027 passes 2 and 40025 passes 0. The recorded call proves what was handed over,
    // the engine's own state that it took effect.
    EXPECT_EQ(passed[0].args, std::vector<double>{2.0});
    ASSERT_TRUE(frame.ExecuteCommand(40025));
    EXPECT_EQ(engine.EngineGetShadingMode(), 0);

    // The check dialog shows every value the engine holds and takes back all but the planes; a
    // base mode the engine has not is named and kept from it.
    double nearPlane = 0, farPlane = 0;
    // Read before the dialog opens, to show later that the 3 typed as near plane was not written.
    engine.EngineGetClipPlanes(nearPlane, farPlane);
    messages.clear();
    Answer<skViewCheckDialog>([this](skViewCheckDialog& dialog) {
        using D = skViewCheckDialog;
        const auto shown = [&dialog](unsigned id) { return dialog.GetDlgItemText(id); };
        // Shading is 0 because command 40025 ran just before; the other fields show what the
        // engine holds without any earlier change by this test.
        EXPECT_EQ(shown(D::IDC_SHADING), QStringLiteral("0"));
        EXPECT_EQ(shown(D::IDC_GRID_INTERVAL), QStringLiteral("1000"));
        EXPECT_EQ(shown(D::IDC_GRID_MODE), QStringLiteral("0"));
        EXPECT_EQ(shown(D::IDC_BASE_SIZE), QStringLiteral("20000"));
        EXPECT_EQ(shown(D::IDC_BASE_MODE), QStringLiteral("0"));
        EXPECT_GT(shown(D::IDC_NEAR).toDouble(), 0);
        EXPECT_GT(shown(D::IDC_FAR).toDouble(), shown(D::IDC_NEAR).toDouble());
        Type(dialog, D::IDC_SHADING, QStringLiteral("1"));
        Type(dialog, D::IDC_GRID_MODE, QStringLiteral("2"));
        Type(dialog, D::IDC_GRID_INTERVAL, QStringLiteral("250"));
        Type(dialog, D::IDC_BASE_SIZE, QStringLiteral("8000"));
        Type(dialog, D::IDC_NEAR, QStringLiteral("3"));
        Type(dialog, D::IDC_BASE_MODE, QStringLiteral("2"));
        // The first OK is refused over base mode 2. The mode is then corrected to 1, and the OK
        // that Answer sends after this function closes the dialog.
        dialog.OnOK();
        EXPECT_EQ(messages.size(), 1);
        EXPECT_TRUE(dialog.isVisible()) << "the refused base mode keeps the dialog open";
        Type(dialog, D::IDC_BASE_MODE, QStringLiteral("1"));
    });
    ASSERT_TRUE(frame.ExecuteCommand(40023));
    EXPECT_EQ(engine.EngineGetShadingMode(), 1);
    // The grid mode field is kept in the engine as its draw flags.
    EXPECT_EQ(engine.EngineGetDrawFlags(), 2);
    EXPECT_EQ(engine.EngineGetGridInterval(), 250.0);
    EXPECT_EQ(engine.EngineGetBaseSize(), 8000.0);
    EXPECT_EQ(engine.EngineGetBaseMode(), 1);
    double nearAfter = 0, farAfter = 0;
    engine.EngineGetClipPlanes(nearAfter, farAfter);
    EXPECT_EQ(nearAfter, nearPlane) << "the planes are not written";
    messages.clear();

    ASSERT_TRUE(frame.ExecuteCommand(33345));
    EXPECT_EQ(host.posted, std::vector<unsigned>{33345});

    // 40145: a file that is no model is reported and the scene stays; a model is loaded alone.
    QTemporaryDir folder;
    // Both files have the extension the dialog asks for, so it is the content that decides which
    // one is a model.
    const QString text = folder.filePath(QStringLiteral("note.m3d")), box = folder.filePath(QStringLiteral("box.m3d"));
    for (const auto& [path, bytes] : {std::pair{text, QByteArray("not a model")},
                                      std::pair{box, parttest::BoxModel({0, 0, 0}, {500, 500, 500})}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is closed at the end of each pass, so its bytes are on disk before the command
        // reads it.
        file.write(bytes);
    }
    // The scene's far corner: the wall's end before, the box's after.
    const auto farCorner = [&engine] {
        Vec3f high;
        EXPECT_EQ(engine.EngineGetBounds(kTop, 1, high), kOk);
        return high;
    };
    // 3000 lies between the wall's end near 4000 and the box's at 500, so one comparison tells
    // which of them is in the scene.
    ASSERT_GT(farCorner().x, 3000.0f);
    QString offered;
    // The handler answers the file dialog with a path and keeps the filter it was offered. It
    // refers to locals of this test, so it is taken out again once both loads are done.
    FileDialogs::SetHandler([&](const FileDialogRequest& request) {
        offered = request.filter;
        return FileDialogAnswer{true, text, false};
    });
    ASSERT_TRUE(frame.ExecuteCommand(40145));
    EXPECT_TRUE(offered.contains(QStringLiteral("*.m3d")));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("note.m3d"))) << messages[0].toStdString();
    EXPECT_GT(farCorner().x, 3000.0f) << "the scene stays";
    FileDialogs::SetHandler([&](const FileDialogRequest&) { return FileDialogAnswer{true, box, false}; });
    ASSERT_TRUE(frame.ExecuteCommand(40145));
    FileDialogs::SetHandler({});
    // The count is still the one message of the refused file: the model loaded without a word.
    EXPECT_EQ(messages.size(), 1);
    const Vec3f high = farCorner();
    EXPECT_LT(high.x, 3000.0f) << "the wall is gone: the model alone";
    // An x below 3000 would also fit a scene with nothing in it; the height shows that the box was
    // loaded.
    EXPECT_GT(high.z, 0.0f) << "the model is there";
}

} // namespace

