// The start menu and the wizard pages built from the resource library: Menu.ini over the button
// records, pictures from the program folder, the news form's keys, offline text and data folder,
// a plug-in keeping the menu open, and the pages' controls and checks.
#include "app/mainframe/ShellDialogs.h"
#include "app/startmenu/StartMenuHost.h"
#include "app/startmenu/skWizardDialog1.h"
#include "app/startmenu/skWizardPages.h"

#include "elements/ResourceDialogTest.h"
#include "palettes/skBitmapButton.h"
#include "core/plugin/CustomEvents.h"
#include "platform/registry/ApplicationKey.h"
#include "platform/registry/RegistryKey.h"
#include "platform/registry/RegistryStore.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Creates the folder if needed and writes the bytes as given, so each test chooses its own line
// ends. The file is closed on return, ready to be read. A failed ASSERT leaves only this helper;
// the calling test goes on.
void WriteMenuFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(MenuFile, LinesChangeTheRecordsInOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Menu.ini");
    // Empty lines do not count; a short line changes only its fields; extra lines are ignored.
    WriteMenuFile(path, "X\t1\tmy\t10\t20\t200\t40\r\n\r\nWIZARD\r\nSAMPLE\r\nOPEN\r\nNEW\t0\r\nCLOSE\t1\r\nMORE\t0\r\n");
    // The plain menu has six records and the news menu eight. ReadMenuFile changes the records it
    // is given, so the defaults must be filled in first.
    std::vector<StartMenuButton> buttons = StartMenu::DefaultButtons(false);
    StartMenu::ReadMenuFile(path, buttons);
    EXPECT_EQ(buttons[0].name, "X");
    EXPECT_EQ(buttons[0].picture, "my");
    EXPECT_EQ(QRect(buttons[0].x, buttons[0].y, buttons[0].width, buttons[0].height), QRect(10, 20, 200, 40));
    // NEW is the fifth line that counts, so it lands in record 4. Were the empty line after X
    // counted, NEW would change record 5 instead.
    EXPECT_EQ(buttons[4].shown, 0);
    EXPECT_EQ(buttons[4].picture, "E") << "the fifth line's other values stay";
    EXPECT_EQ(buttons[4].y, 260);
    EXPECT_EQ(buttons.size(), 6u);
    // CLOSE, the sixth line, sets this to 1. The seventh line, MORE with 0, has no record left and
    // must not overwrite the last one.
    EXPECT_EQ(buttons[5].shown, 1);

    // A file that is not there leaves the records as they were, so the defaults alone still make a
    // complete menu.
    std::vector<StartMenuButton> untouched = StartMenu::DefaultButtons(true);
    StartMenu::ReadMenuFile(dir.filePath("missing.ini"), untouched);
    EXPECT_EQ(untouched.size(), 8u);
    EXPECT_EQ(untouched[6].name, "USER");
    EXPECT_EQ(untouched[7].control, StartMenu::kNews);
}

// The picture a wizard page shows in its picture control.
QImage ShownPicture(CDialog& page)
{
    // Gives a null image both when the page lacks the control and when the control has no picture,
    // so callers can test the result directly.
    const auto* picture = page.GetDlgItemAs<QLabel>(WizardPage::kPicture);
    return picture ? picture->pixmap().toImage() : QImage();
}

// Answers the menus from plain fields that each test sets before it builds a dialog. The data
// folder follows from `folder`, so both move together when that is changed.
class MenuHost : public IStartMenuHost
{
public:
    QString GetProgramFolder() const override { return folder; }
    QString GetCommonDataFolder() const override { return folder + "/data"; }
    ICustomEventSink* GetCustomizer() const override { return customizer; }
    bool IsInternetEnabled() const override { return internet; }
    QString GetAppName() const override { return appName; }
    // Opens nothing: it notes the path and reports success, so a test can count the pages asked
    // for and look at their paths.
    bool OpenWebPage(const QString& path) override
    {
        opened << path;
        return true;
    }
    QString folder;
    // Borrowed, not owned. A test that sets it keeps its Handler alive for as long as the menus
    // use the host.
    ICustomEventSink* customizer = nullptr;
    bool internet = true;
    QString appName;
    QStringList opened;
};

// Plays the plug-in: it keeps the event numbers in the order they arrive and answers through
// Param7. With `handled` at 0 the menu goes on to end with the choice; with 1 it stays open.
class Handler : public ICustomEventSink
{
public:
    void RaiseEvent(tagCUSTOMEVENT& record, int eventNumber) override
    {
        events.push_back(eventNumber);
        record.Param7 = handled;
    }
    std::vector<int> events;
    int handled = 0;
};

class StartMenuTest : public elementtest::ResourceDialogTest
{
protected:
    void SetUp() override
    {
        ResourceDialogTest::SetUp();
        // A skip in the base's SetUp returns only from that function, so it has to be asked for
        // here before the rest is prepared.
        if (IsSkipped())
            return;
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        platform::registry::setMachineDataFolder(machine.path());
        // The program folder starts out empty, so a menu finds no Menu.ini and no pictures there
        // except those a test writes itself.
        host.folder = program.path();
    }
    void TearDown() override
    {
        // Done while the temporary directories still exist: they are members and go only when the
        // fixture is destroyed, after TearDown.
        platform::registry::setMachineDataFolder({});
        ResourceDialogTest::TearDown();
    }
    // Runs the dialog modal, lets `act` work on it once it shows, and answers its result.
    static int RunModal(CDialog& dialog, std::function<void()> act)
    {
        // The timer fires only once DoModal runs its event loop, when the dialog is up. Capturing
        // `act` by reference is sound because this function does not return before the loop ends.
        // `act` must bring the dialog to an end, or DoModal never returns.
        QTimer::singleShot(0, [&] { act(); });
        return dialog.DoModal();
    }
    // Delivers the key straight to the target and returns after it has been handled, so neither
    // the window's focus nor the event queue plays a part. Only the press is sent, without a
    // release.
    static void Key(QWidget& target, int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QKeySequence(key).toString());
        QCoreApplication::sendEvent(&target, &press);
    }

    QTemporaryDir config, machine, program;
    MenuHost host;
};

TEST_F(StartMenuTest, ButtonsTakeTheirPicturesAndPlacesFromTheProgramFolder)
{
    WriteMenuFile(program.filePath("Menu.ini"), "X\t1\tmy\t10\t20\t200\t40\nWIZARD\nSAMPLE\nOPEN\nNEW\t0\n");
    QDir().mkpath(program.filePath("Bitmap/MENU"));
    QImage face(200, 40, QImage::Format_RGB32);
    // The picture field "my" of the menu line is the stem of these names; the suffixes _1 to _3
    // pick the button's separate faces.
    for (const char* name : {"my_1.bmp", "my_2.bmp", "my_3.bmp"}) {
        face.fill(Qt::blue);
        ASSERT_TRUE(face.save(program.filePath(QStringLiteral("Bitmap/MENU/") + name), "BMP"));
    }
    skWizardDialog1 menu(host);
    ASSERT_TRUE(menu.Create());
    auto* assist = menu.GetDlgItemAs<skBitmapButtonEx>(StartMenu::kAssist);
    ASSERT_TRUE(assist);
    EXPECT_EQ(assist->geometry(), QRect(10, 20, 200, 40));
    EXPECT_EQ(assist->GetBitmap(skBitmapButton::Normal).pixelColor(0, 0), QColor(Qt::blue));
    // isVisibleTo asks whether the button would show if the menu did, so the answer does not
    // depend on the menu being on the screen.
    EXPECT_FALSE(menu.GetDlgItem(StartMenu::kNew)->isVisibleTo(&menu));
    EXPECT_TRUE(menu.GetDlgItem(StartMenu::kWizard)->isVisibleTo(&menu));
}

TEST_F(StartMenuTest, ChoicesEndTheMenuUnlessAPlugInHandlesThem)
{
    Handler handler;
    host.customizer = &handler;
    {
        skWizardDialog1 menu(host);
        EXPECT_EQ(RunModal(menu, [&] { menu.OnChoice(StartMenu::kSample); }), int(StartMenu::kSample));
    }
    {
        // From here on the same handler claims each event, so the second menu must survive both a
        // choice and the Return key.
        handler.handled = 1;
        skWizardDialog1 menu(host);
        EXPECT_EQ(RunModal(menu,
                           [&] {
                               menu.OnChoice(StartMenu::kOpen); // handled: the menu stays
                               Key(menu, Qt::Key_Return);       // handled too
                               EXPECT_TRUE(menu.isVisible());
                               // Handled choices leave the menu open, so the test has to end it
                               // itself for DoModal to return.
                               menu.EndDialog(StartMenu::kClosedResult);
                           }),
                  StartMenu::kClosedResult);
    }
    // One event for each of the three choices: 67 for the sample, 68 for open and 69 for Return.
    // The first is raised although nobody handled it, and EndDialog adds none.
    EXPECT_EQ(handler.events, (std::vector<int>{67, 68, 69}));
}

TEST_F(StartMenuTest, NewsMenuKeysActAsTheirButtons)
{
    skWizardDialog1Rss news(host);
    EXPECT_EQ(RunModal(news, [&] { Key(news, Qt::Key_W); }), int(StartMenu::kWizard));
    skWizardDialog1Rss again(host);
    EXPECT_EQ(RunModal(again,
                       [&] {
                           // U opens a page and leaves the menu standing, unlike W, which ends it
                           // with a result. The test therefore closes the menu itself.
                           Key(again, Qt::Key_U);
                           again.EndDialog(StartMenu::kClosedResult);
                       }),
              StartMenu::kClosedResult);
    // The host is shared by both menus, so a single entry also shows that W opened no page.
    ASSERT_EQ(host.opened.size(), 1);
    EXPECT_TRUE(host.opened[0].endsWith("WebPage/ZIR.url"));
    // The plain menu has no letter keys.
    skWizardDialog1 plain(host);
    EXPECT_EQ(RunModal(plain,
                       [&] {
                           Key(plain, Qt::Key_W);
                           plain.EndDialog(StartMenu::kClosedResult);
                       }),
              StartMenu::kClosedResult);
}

TEST_F(StartMenuTest, NewsAreaOfflineAndTheDataFolderGoesToTheUsersStore)
{
    // Set before the form is built, since the choice between the news panel and the offline text
    // is checked straight after Create.
    host.internet = false;
    skWizardDialog1Rss news(host);
    ASSERT_TRUE(news.Create());
    EXPECT_FALSE(news.GetDlgItem(StartMenu::kNews)->isVisibleTo(&news));
    EXPECT_TRUE(news.GetDlgItem(StartMenu::kOfflineText)->isVisibleTo(&news));
    EXPECT_EQ(news.GetDlgItemText(StartMenu::kOfflineText), QStringLiteral("インターネットに接続しない設定になっています。"));
    EXPECT_EQ(news.GetDlgItem(StartMenu::kOfflineText)->geometry().topLeft(), QPoint(32, 339));

    // Building the form must leave no Directories section in the machine store; the data folder is
    // looked for in the user's own section next.
    EXPECT_FALSE(platform::registry::openMachineSection(u"Directories")) << "machine settings stay read-only";
    const auto user = platform::registry::openApplicationSection(u"Directories");
    ASSERT_TRUE(user);
    EXPECT_EQ(user->readString(u"CommonDataDir").value_or(QString()), QDir::toNativeSeparators(program.filePath("data")))
        << "the folder the program runs with";

    host.internet = true;
    // A second form is built after the setting has changed; the first one is not expected to
    // follow it.
    skWizardDialog1Rss online(host);
    ASSERT_TRUE(online.Create());
    EXPECT_TRUE(online.GetDlgItem(StartMenu::kNews)->isVisibleTo(&online));
    EXPECT_FALSE(online.GetDlgItem(StartMenu::kOfflineText)->isVisibleTo(&online));
    EXPECT_EQ(online.NewsProductKey(), "Tessaro");
    // The key chooses the news; the panel never shows it.
    auto* panel = online.GetDlgItemAs<QTextBrowser>(StartMenu::kNews);
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->toPlainText().contains(online.NewsProductKey())) << panel->toPlainText().toStdString();
}

// The menu's own picture names no program: the menu writes the running program's name in its
// header band, an edition's in place of the program's.
TEST_F(StartMenuTest, TheHeaderBandShowsTheRunningProgramsOwnName)
{
    // The columns of the header band (50 pixels high) where the name's white shows.
    const auto nameSpan = [](const QImage& picture) {
        // Starting with `first` beyond the right edge and `last` at -1 leaves last < first when no
        // pixel matches, which gives 0. Otherwise both end columns count: 100 to 159 gives 60.
        int first = picture.width(), last = -1;
        // Only pixels with a grey value above 230 count as the name. The width runs between the
        // outermost such columns, so gaps between letters are included.
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (qGray(picture.pixel(x, y)) > 230) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        return last < first ? 0 : last - first + 1;
    };
    std::vector<int> spans;
    for (const QString& name : {QStringLiteral("テッサロ"), QStringLiteral("コーベル PRO3")}) {
        host.appName = name;
        skWizardDialog1 menu(host);
        ASSERT_TRUE(menu.Create());
        // Background gives the picture alone, while grab below renders the whole menu with the
        // name written on it. White found only in the second must come from the written name.
        EXPECT_EQ(nameSpan(menu.Background()), 0) << "the picture carries a name of its own";
        EXPECT_EQ(menu.ShownName(), name);
        spans.push_back(nameSpan(menu.grab().toImage()));
    }
    EXPECT_GT(spans[0], 60);
    // The margin tells the two names apart by width alone: if the first spans 80 pixels, the
    // second must span more than 120.
    EXPECT_GT(spans[1], spans[0] + 40) << "the edition's longer name is not the one shown: " << spans[0] << " "
                                        << spans[1];

    // A picture of the program folder's own is shown as it is.
    QImage own(520, 510, QImage::Format_RGB32);
    // Dark green has a grey value of 64, far below the limit of 230, so any white found in the
    // header would have to be a name written over the picture.
    own.fill(Qt::darkGreen);
    QDir(program.path()).mkpath("Bitmap/MENU");
    ASSERT_TRUE(own.save(program.filePath("Bitmap/MENU/base.bmp"), "BMP"));
    skWizardDialog1 menu(host);
    ASSERT_TRUE(menu.Create());
    EXPECT_TRUE(menu.ShownName().isEmpty());
    EXPECT_EQ(nameSpan(menu.grab().toImage()), 0);
}

TEST_F(StartMenuTest, ShapePageGreysTheOrientationsOfTheRectangle)
{
    skWizardDialog2 page;
    // The shape is set before Create, which brings the page up with the orientation controls
    // already greyed for a rectangle.
    page.m_shape = StartWizardAnswers::Rectangle;
    ASSERT_TRUE(page.Create());
    EXPECT_FALSE(page.GetDlgItem(skWizardDialog2::kOrientationControls[0])->isEnabled());
    EXPECT_FALSE(page.GetDlgItem(skWizardDialog2::kOrientationGroup)->isEnabled());
    page.CheckRadioButton(1162, 1165, skWizardDialog2::kShapeControls[StartWizardAnswers::LShape]);
    // After the radio buttons are changed from code, this call brings the orientation controls and
    // the outline picture in line with the new shape.
    page.UpdateShapeControls();
    EXPECT_TRUE(page.GetDlgItem(skWizardDialog2::kOrientationControls[2])->isEnabled());
    EXPECT_EQ(skWizardDialog2::PictureOf(StartWizardAnswers::LShape, StartWizardAnswers::Left), 226u);
    EXPECT_TRUE(ShownPicture(page).size() == QSize(124, 120)) << "the L shape's outline is shown";
}

TEST_F(StartMenuTest, PagesExchangeTheirValues)
{
    skWizardDialog2 shape;
    // Both starting values differ from the ones expected at the end, so the final checks can pass
    // only if the page has read its controls back.
    shape.m_shape = StartWizardAnswers::TShape;
    shape.m_orientation = StartWizardAnswers::Right;
    EXPECT_EQ(RunModal(shape,
                       [&] {
                           shape.CheckRadioButton(1162, 1165, 1166);
                           shape.CheckRadioButton(1009, 1016, 1016);
                           qobject_cast<QAbstractButton*>(shape.GetDlgItem(WizardPage::kNext))->click();
                       }),
              WizardPage::kNext);
    EXPECT_EQ(shape.m_shape, StartWizardAnswers::DShape);
    EXPECT_EQ(shape.m_orientation, StartWizardAnswers::Down);

    skWizardDialog3 sizes;
    sizes.m_shape = StartWizardAnswers::LShape;
    sizes.SetDefaultSizes(StartWizardAnswers::LShape);
    ASSERT_TRUE(sizes.Create());
    // Labels and edits are numbered in step from their first control, so an offset of 2 means the
    // third size. An L shape has four sizes, which is why the edit at offset 4 is hidden.
    EXPECT_EQ(sizes.GetDlgItemText(skWizardDialog3::kFirstLabel + 2), "D1:");
    EXPECT_FALSE(ShownPicture(sizes).isNull()) << "the sizes are named on the shape's outline";
    EXPECT_FALSE(sizes.GetDlgItem(skWizardDialog3::kFirstEdit + 4)->isVisibleTo(&sizes));
    // Each shown size has its unit beside it, and no unit stands without a size.
    const auto shownUnits = [](const CDialog& page) {
        int count = 0;
        // Units are plain labels found by their text, and only those that would show with the page
        // are counted: four for the L shape, two for the rectangle.
        for (const QLabel* label : page.findChildren<QLabel*>())
            count += label->text() == QStringLiteral("mm") && label->isVisibleTo(&page) ? 1 : 0;
        return count;
    };
    EXPECT_EQ(shownUnits(sizes), 4);
    skWizardDialog3 rectangle;
    rectangle.m_shape = StartWizardAnswers::Rectangle;
    ASSERT_TRUE(rectangle.Create());
    EXPECT_EQ(shownUnits(rectangle), 2);
    sizes.SetDlgItemText(skWizardDialog3::kFirstEdit, "9500");
    sizes.CheckDlgButton(skWizardDialog3::kInnerCheck, 1);
    // Passing true moves values from the controls into the members. Only the first size was typed,
    // so 9500 is new, 7000, 8000 and 7000 are the L shape's defaults, and the two sizes it does
    // not use stay 0.
    ASSERT_TRUE(sizes.UpdateData(true));
    EXPECT_EQ(sizes.m_sizes, (std::array<double, 6>{9500, 7000, 8000, 7000, 0, 0}));
    EXPECT_EQ(sizes.m_inner, 1);

    skWizardDialog4 confirm;
    ASSERT_TRUE(confirm.Create());
    EXPECT_TRUE(confirm.GetDlgItemText(skWizardDialog4::kText).contains(QStringLiteral("床と壁を作成します")));
}

TEST_F(StartMenuTest, EnvironmentPageRefusesAGridOfFive)
{
    skWizardDialog35 page;
    ASSERT_TRUE(page.Create());
    page.SetDlgItemText(skWizardDialog35::kGridEdit, "5");
    // A refused value makes UpdateData return false and puts up one message, which the fixture
    // collects in `messages`. The same page is then corrected and accepted, so a refusal does not
    // spoil it.
    EXPECT_FALSE(page.UpdateData(true));
    EXPECT_EQ(messages.size(), 1);
    page.SetDlgItemText(skWizardDialog35::kGridEdit, "10");
    page.SetDlgItemText(skWizardDialog35::kCeilingEdit, "2400");
    EXPECT_TRUE(page.UpdateData(true));
    EXPECT_EQ(page.m_gridWidth, 10);
    EXPECT_EQ(page.m_ceilingHeight, 2400);
}

} // namespace

// Uses the pages shipped with the program, not the fixture's empty folder. The two ways out differ
// in their result: the button ends the dialog with IDCANCEL, the link inside the page with IDOK.
TEST_F(StartMenuTest, AHelpPageShowsItsTextAndClosesByItsButtonAndByItsLink)
{
    const QString folder = QStringLiteral(TESSARO_BIN_DIR);
    CDlgHtmlHelpView byButton(folder, QStringLiteral("FullScreen.html"));
    EXPECT_EQ(RunModal(byButton,
                       [&] {
                           EXPECT_TRUE(byButton.Browser()->toPlainText().contains(QStringLiteral("Esc")));
                           // The button is found by its caption, so this also fails to close the
                           // dialog if the caption is changed, and the modal loop then keeps
                           // running.
                           for (QPushButton* button : byButton.findChildren<QPushButton*>())
                               if (button->text() == QStringLiteral("閉じる"))
                                   button->click();
                       }),
              int(platform::ui::IDCANCEL));
    CDlgHtmlHelpView byLink(folder, QStringLiteral("SContentsHint.html"));
    // Emitting the browser's own signal stands for a click on the link, with no need to know where
    // the link lies on the page.
    EXPECT_EQ(RunModal(byLink, [&] { emit byLink.Browser()->anchorClicked(QUrl(QStringLiteral("#ButtonOK"))); }),
              int(platform::ui::IDOK));
}
