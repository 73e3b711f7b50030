// The dialogs and the account's figures, driven in-process against the local service.
#include "converter/app/AccountDialogs.h"
#include "converter/app/DataDialogs.h"
#include "converter/app/HtmlCtrl.h"
#include "converter/app/SignUpPages.h"
#include "converter/app/WaitDialog.h"
#include "converter/app/FolderDialog.h"
#include "converter/app/FreeAreaCheck.h"
#include "converter/app/QRCodeDialog.h"
#include "converter/app/QuilletDlg.h"
#include "converter/app/QuilletResources.h"
#include "converter/app/StartDialog.h"
#include "converter/app/UploadDialog.h"
#include "converter/job/UploadArchive.h"
#include "converter/service/AerieServer.h"
#include "converter/service/CredentialStore.h"
#include "converter/service/HelpPages.h"
#include "converter/service/QuilletApp.h"
#include "core/util/ShellLauncher.h"
#include "converter/service/ServiceClient.h"
#include "platform/registry/RegistryKey.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/ResourceSource.h"
#include "support/Waits.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <atomic>
#include <thread>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using converter_test::AerieServer;
using platform::registry::Hive;
using platform::registry::Key;

// The boxes shown, answered from a queue (OK when it runs dry).
class Boxes {
public:
    // The handler is process-wide and captures this object, so a Boxes must be alive for as long
    // as code under test can raise a box. Handlers are put back by the destructor, which makes
    // nested Boxes unwind in reverse order.
    Boxes()
    {
        m_previous = platform::ui::setMessageBoxHandler([this](const platform::ui::MessageBoxRequest& request) {
            texts << request.text;
            // Each box takes one answer off the front. A test that queues a single IDCANCEL
            // therefore declines the first box and accepts every later one with IDOK.
            return answers.isEmpty() ? int(platform::ui::IDOK) : answers.takeFirst();
        });
    }
    ~Boxes() { platform::ui::setMessageBoxHandler(m_previous); }
    // Texts pile up for the life of the object, so a test that compares the whole list or uses
    // first() clears it once earlier steps may have shown something.
    QStringList texts;
    QList<int> answers;

private:
    platform::ui::MessageBoxHandler m_previous;
};

// The start dialog's sign-in of the service's first member, the password kept or not.
bool signInAsTaro(CDlgAerieStart& start, int remember)
{
    // Writes the dialog's members, not its controls, and goes straight to LoginForArea(). The
    // dialog must already have been created by the caller.
    start.m_mailAddress = "taro@example.jp";
    start.m_password = "abcd1234";
    start.m_rememberPassword = remember;
    return start.LoginForArea();
}

// The tests write to the one object theApp() returns (account, title, preview argument), so the
// reset runs on both sides of each test and neither order nor failure of a test carries state into
// the next.
class QuilletDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetTheApp();
        // Has to be in place before a test body creates its first dialog or sheet, which are built
        // from numbered resources.
        platform::ui::setResourceSource(&QuilletResources());
    }
    void TearDown() override { ResetTheApp(); }

    // An item of the free area (or, with an access code, of the member's), uploaded as the job
    // uploads one.
    void uploadFreeItem(const QString& name, const QString& memberCode = QString())
    {
        // The staging folder is deleted on return, so archive and thumbnail exist just for the
        // length of the call. The ASSERT macros in here leave only this helper: on a failure the
        // calling test carries on with the failure recorded.
        QTemporaryDir staging;
        QDir(staging.path()).mkpath("300_iphonetemp");
        for (const char* file : {"300_iphonetemp/house.aer", "300_iphonetemp/property.txt"}) {
            QFile f(staging.filePath(file));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("x");
        }
        // The archive is written beside the packed folder, not inside it, so it cannot become part
        // of its own contents.
        const QString archive = staging.filePath("300_iphonetemp.zip");
        ASSERT_TRUE(PackFolder(staging.filePath("300_iphonetemp"), archive));
        const QString thumbnail = staging.filePath("thumbnail.png");
        QImage(8, 8, QImage::Format_RGB32).save(thumbnail);
        QString message;
        if (memberCode.isEmpty())
            ASSERT_EQ(ServiceClient(QString()).Upload(message, QStringLiteral("登録者"), name, archive, thumbnail,
                                                      nullptr, nullptr),
                      1)
                << message.toStdString();
        else
            ASSERT_EQ(ServiceClient(QString()).UploadPro("1001", memberCode, message, QStringLiteral("登録者"), name,
                                                         QString(), QString(), archive, thumbnail, "1", "0"),
                      1)
                << message.toStdString();
    }
    // The shipped list templates under <base>/quillet/html.
    QString templates()
    {
        // Calling this twice is harmless: mkpath() accepts an existing folder and QFile::copy()
        // does not overwrite, so the first copies stay. What is returned is the base folder,
        // without quillet/html.
        QDir(m_templates.path()).mkpath("quillet/html");
        const QDir shipped(QStringLiteral(TESSARO_SOURCE_TESTS "/../converter/app/shipped/html"));
        for (const QString& name : shipped.entryList({"*.dat"}))
            QFile::copy(shipped.filePath(name), m_templates.filePath("quillet/html/" + name));
        return m_templates.path();
    }
    // A fixture member rather than a local of templates(), so the copied templates outlast the
    // call and are still there whenever a dialog makes its list again.
    QTemporaryDir m_templates;
};

TEST_F(QuilletDialogs, AccountFigures)
{
    CQuilletApp& app = theApp();
    // 10 allowed and 12 used gives -2: an overdrawn account is reported as negative, not held at
    // zero.
    app.account.limitCount = 10;
    app.account.usedCount = 12;
    EXPECT_EQ(app.GetItemsLeft(), -2);
    EXPECT_EQ(app.GetDaysLeft(), 0);  // no limit date
    // The offsets start from today's midnight, so the expected days are the same at whatever hour
    // the test runs.
    const QDateTime midnight = QDate::currentDate().startOfDay();
    // Part days are cut towards zero on both sides: 36 hours is 1.5 days and gives 1, -12 hours is
    // -0.5 and gives 0 rather than -1, and only a full -24 hours gives -1. The extra 60 seconds in
    // the last case do not round 10 up.
    const std::pair<qint64, qint64> cases[] = {
        {36 * 3600, 1}, {-12 * 3600, 0}, {0, 0}, {24 * 3600, 1}, {-24 * 3600, -1}, {10 * 24 * 3600 + 60, 10}};
    for (const auto& [seconds, days] : cases) {
        app.account.limitDate.value = midnight.addSecs(seconds);
        EXPECT_EQ(app.GetDaysLeft(), days) << seconds;
    }
    QWidget dialog;
    // With no title set the caption falls back to a built-in one; once app.title is filled it is
    // used as it stands.
    app.SetDialogCaption(&dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("スマートフォンで見る"));
    app.title = QStringLiteral("テッサロ");
    app.SetDialogCaption(&dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("テッサロ"));
}

TEST_F(QuilletDialogs, LoginShowsTheRefusalUnlessQuiet)
{
    AerieServer server;
    Boxes boxes;
    CQuilletApp& app = theApp();
    // The last argument changes the result as well as the box. The same refusal gives 0 and a
    // message without it, but 1 and no message with it.
    EXPECT_EQ(app.Login("taro@example.jp", "wrong", app.account), 0);
    EXPECT_EQ(boxes.texts, QStringList{GetServiceStatusMessage(2)});
    EXPECT_EQ(app.Login("taro@example.jp", "wrong", app.account, true), 1);
    // Still the one text from the first call, which shows that the quiet call added none.
    EXPECT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(app.Login("taro@example.jp", "abcd1234", app.account), 1);
    EXPECT_EQ(app.account.userNo, QStringLiteral("1001"));
    EXPECT_EQ(app.account.folderName, QStringLiteral("マイフォルダ"));
    // No service configured: the connection's message, and 0.
    AerieServer::configure(QString(), QString());
    // The server object is still running here; only the client's settings were emptied, so the
    // message comes from the client before it has anywhere to send a request.
    EXPECT_EQ(app.Login("taro@example.jp", "abcd1234", app.account), 0);
    EXPECT_EQ(boxes.texts.last(), ServiceClient::NotConfiguredMessage());
}

// Types the text as key presses (any script), one character a press.
void typeText(QWidget* edit, const QString& text)
{
    // Goes by UTF-16 units, so a character outside the basic plane would arrive as two presses.
    // The key code is 0 and the text alone carries the character, which is what lets kana and
    // kanji through. sendEvent() delivers at once and does not take the event over, so one on the
    // stack is fine.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
}

// Acts on the next modal dialog of that class once it is up (from within its own loop).
template <class Dialog>
void whenModal(std::function<void(Dialog&)> act)
{
    // Must be called before the code that opens the dialog, because DoModal() blocks the test and
    // only timers still run inside its loop. The timer polls every 20 ms and goes on polling while
    // another class of dialog, or none, is in front.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            // Stopped before act runs: act may start a loop of its own, in which a running timer
            // would fire again on the same dialog. deleteLater() is needed because this lambda is
            // being called from the timer's own signal, and Qt holds the deletion back until
            // control is in the outer loop again.
            timer->stop();
            timer->deleteLater();
            act(*dialog);
        }
    });
    timer->start(20);
}

TEST_F(QuilletDialogs, MainDialogFieldsAndServerCheck)
{
    AerieServer server;
    Boxes boxes;
    QTemporaryDir dir;
    const QString scene = dir.filePath(QStringLiteral("無題.m3d"));
    // Opening for writing creates an empty file, and the temporary closes it at the end of the
    // statement. The dialog needs the name and the existence of the scene here, not its contents.
    QFile(scene).open(QIODevice::WriteOnly);
    CQuilletDlg dialog(132, nullptr, 0, QString(), QString(), QString(), QString());
    // Set ahead of Create(), since the proposed data name is worked out from this path while the
    // dialog is being created.
    dialog.m_strM3DPath = scene;
    ASSERT_TRUE(dialog.Create());
    // "無題" from the command line leaves the data name empty, and the send button off.
    EXPECT_EQ(dialog.m_dataName, QString());
    EXPECT_FALSE(dialog.GetDlgItem(1002)->isEnabled());
    EXPECT_TRUE(dialog.GetDlgItemText(1046).startsWith(QStringLiteral("3Dハースワイズで表示されている")));

    // Typing is normalised and cut to 30 bytes, never in half a character.
    auto* registrant = dialog.GetDlgItemAs<QLineEdit>(1044);
    registrant->setFocus();
    // The half-width slash comes back full-width. The voiced kana that follows is sent as one
    // event holding two half-width characters, because typeText() would split it and the pair is
    // to become the single ガ.
    typeText(registrant, QStringLiteral("ab/"));
    QKeyEvent voiced(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("ｶﾞ"));
    QApplication::sendEvent(registrant, &voiced);
    typeText(registrant, QString(14, QChar(u'字')));
    // The limit works out exactly: "ab" is 2 bytes, ／ and ガ are 2 each, making 6, and twelve of
    // the fourteen 字 add 24 to reach 30. The last two are dropped.
    EXPECT_EQ(registrant->text(), QStringLiteral("ab／ガ") + QString(12, QChar(u'字')));
    auto* dataName = dialog.GetDlgItemAs<QLineEdit>(1045);
    typeText(dataName, QStringLiteral("会議室"));
    EXPECT_TRUE(dialog.GetDlgItem(1002)->isEnabled());

    // A name clash, declined: the data name takes the service's message.
    uploadFreeItem(QStringLiteral("会議室"));
    boxes.answers = {platform::ui::IDCANCEL};
    // The single queued IDCANCEL declines the question, and CheckUpload() then returns false so
    // that nothing is sent.
    EXPECT_FALSE(dialog.CheckUpload());
    EXPECT_EQ(dataName->text(), QStringLiteral("同じデータ名があります"));
    // Accepted: the stored item goes first.
    dataName->setText(QStringLiteral("会議室"));
    // No answer is queued now, so the box gets IDOK. The last request being deleteex shows that
    // the old item is removed during the check, before any upload of the new one.
    EXPECT_TRUE(dialog.CheckUpload());
    EXPECT_EQ(server.lastRequest()["fields"].toObject()["mode"].toString(), QStringLiteral("deleteex"));

    // A full area: the question names the oldest item with its registrant; OK deletes it.
    for (int i = 0; i < 10; ++i)
        uploadFreeItem(QStringLiteral("item%1").arg(i));
    // The free area was emptied by the delete above, so these ten uploads fill it exactly to its
    // limit of 10. The data name still reads 会議室 and clashes with none of them, which leaves the
    // full area as the only question.
    boxes.texts.clear();
    boxes.answers = {platform::ui::IDCANCEL};
    EXPECT_FALSE(dialog.CheckUpload());
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("「 item0 (登録者)」"))) << boxes.texts[0].toStdString();
    // The queue is empty again after the one IDCANCEL, so the same question is now accepted.
    EXPECT_TRUE(dialog.CheckUpload());
    EXPECT_EQ(server.lastRequest()["fields"].toObject()["mode"].toString(), QStringLiteral("deleteex"));
}

// The 3D window hands its scene over as <its temporary folder>/handoff-XXXXXX/<layout>.m3d; the
// data name proposed is the layout's own, with nothing that keeps hand-offs apart.
TEST_F(QuilletDialogs, AHandedOverScenesLayoutNameIsTheProposedDataName)
{
    Boxes boxes;
    QTemporaryDir dir;
    // Qt replaces the X characters with random ones, so the folder's name differs on each run and
    // would show up if it leaked into the proposal.
    QTemporaryDir handOff(dir.filePath(QStringLiteral("handoff-XXXXXX")));
    ASSERT_TRUE(handOff.isValid());
    // The second name holds a space and a dot on purpose. Only the final .m3d may be cut: stopping
    // at the first dot would propose "3F 執務室" and lose ".v2".
    for (const QString& layout : {QStringLiteral("会議室"), QStringLiteral("3F 執務室.v2")}) {
        const QString scene = handOff.filePath(layout + QStringLiteral(".m3d"));
        QFile(scene).open(QIODevice::WriteOnly);
        CQuilletDlg dialog(132, nullptr, 0, QString(), QString(), QString(), QString());
        dialog.m_strM3DPath = scene;
        ASSERT_TRUE(dialog.Create());
        EXPECT_EQ(dialog.m_dataName, layout);
        EXPECT_EQ(dialog.GetDlgItemText(1045), layout);
    }
}

TEST_F(QuilletDialogs, MainDialogFileChecksWithLocalOutput)
{
    Boxes boxes;
    QTemporaryDir dir;
    // The third argument, 1, selects local output. It changes the button's caption and keeps it
    // enabled with an empty data name, where the same button is off in the upload form until a
    // name is typed.
    CQuilletDlg dialog(131, nullptr, 1, QString(), QString(), QString(), QString());
    ASSERT_TRUE(dialog.Create());
    EXPECT_TRUE(dialog.GetDlgItem(1002)->isEnabled());  // always with local output
    EXPECT_EQ(dialog.GetDlgItemText(1002), QStringLiteral("変換する"));
    // An existing file whose extension merely begins with .m3d, to show that the whole extension
    // is compared. Further down Layout.M3D is taken, so letter case does not matter.
    const QString other = dir.filePath("plan.m3dx");
    QFile(other).open(QIODevice::WriteOnly);
    const std::pair<QString, QString> cases[] = {
        {QString(), QStringLiteral("M3Dファイルを指定してください。")},
        {dir.filePath("gone.m3d"), QStringLiteral("指定したファイルは存在しません。")},
        {other, QStringLiteral("M3Dファイルを指定してください。")},
    };
    // An empty path and a wrong extension share one message, while a proper name with no file
    // behind it gets its own. Each case expects exactly one box, so OnSend() has to stop at the
    // first check that fails.
    for (const auto& [path, message] : cases) {
        dialog.SetDlgItemText(1013, path);
        boxes.texts.clear();
        dialog.OnSend();
        EXPECT_EQ(boxes.texts, QStringList{message}) << path.toStdString();
    }
    // Two dropped files: the first is taken.
    const QString first = dir.filePath("Layout.M3D");
    QFile(first).open(QIODevice::WriteOnly);
    // A drop fills both the path field and the data name, the latter without its extension.
    dialog.OnDropFiles({first, other});
    EXPECT_EQ(dialog.GetDlgItemText(1013), first);
    EXPECT_EQ(dialog.GetDlgItemText(1045), QStringLiteral("Layout"));
}

// A header band that spans a dialog from its left edge keeps its text the margin of the controls
// under it (8 dialog units) from both ends, and the text still fits the band.
TEST_F(QuilletDialogs, HeaderBandsKeepTheirTextOffTheDialogsEdges)
{
    // Has to be up before the dialogs below, some of which ask the service for their figures or
    // lists.
    AerieServer server;
    Boxes boxes;
    CQuilletDlg fileForm(131, nullptr, 0, QString(), QString(), QString(), QString());
    CQuilletDlg sceneForm(132, nullptr, 0, QString(), QString(), QString(), QString());
    CDlgAerieStart start;
    CDlgAerieUpload upload(nullptr, 0);
    dlgDeleteData deletion;
    CDlgDataEdit openArea(1), closedArea(2);
    CDlgMailCopy mail(QStringLiteral("本文"));
    CDlgAccessCode code(QStringLiteral("マイフォルダ"), QStringLiteral("AC1001"));
    int bands = 0;
    for (CDialog* dialog : std::initializer_list<CDialog*>{&fileForm, &sceneForm, &start, &upload, &deletion, &openArea,
                                                           &closedArea, &mail, &code}) {
        ASSERT_TRUE(dialog->Create());
        // Dialog units depend on the dialog's font, so the margin is converted for each dialog
        // separately instead of being one pixel count for all.
        const int margin = dialog->MapDialogRect(QRect(0, 0, 8, 0)).width();
        // Guards the equality checks below: with a margin of 0 they would pass for text lying
        // right on the edge.
        ASSERT_GT(margin, 4);
        for (const platform::ui::BuiltControl& control : dialog->Controls()) {
            auto* label = qobject_cast<QLabel*>(control.widget);
            // Picks out the bands by how they look: a label that paints its own background, starts
            // at x 0 and has text. Other labels and controls are left alone.
            if (!label || !label->autoFillBackground() || label->x() != 0 || label->text().isEmpty())
                continue;
            ++bands;
            const std::string where = dialog->windowTitle().toStdString() + " " + label->text().toStdString();
            const QRect text = label->contentsRect();
            EXPECT_EQ(text.left(), margin) << where;
            // QRect::right() is left + width - 1, hence the extra 1. With a band 300 wide and a
            // margin of 12 the text runs from 12 to 287, and 300 - 1 - 287 is 12 again.
            EXPECT_EQ(label->width() - 1 - text.right(), margin) << where;
            const QFontMetrics metrics = label->fontMetrics();
            // Measures the text at the width the band really gives it. The height of 100000 is
            // just room to grow, so that wrapped lines are counted in full and then compared with
            // the height available.
            const QRect needed = metrics.boundingRect(QRect(0, 0, text.width(), 100000),
                                                      label->wordWrap() ? Qt::TextWordWrap : 0, label->text());
            EXPECT_LE(needed.width(), text.width()) << where;
            EXPECT_LE(needed.height(), text.height()) << where;
        }
    }
    // Keeps the loop honest: if the filter above matched nothing, the checks inside it would never
    // run and the test would pass unnoticed.
    EXPECT_GE(bands, 12);
}

TEST_F(QuilletDialogs, PreviewerStartsWithAnArgumentList)
{
    Boxes boxes;
    std::vector<std::pair<QString, QStringList>> started;
    // Replaces the real launch, so no process is started; returning true reports success to the
    // caller. The lambda refers to the local list, so it must be taken out again before the test
    // ends.
    ShellLauncher::SetProgramStarter([&](const QString& program, const QStringList& arguments) {
        started.emplace_back(program, arguments);
        return true;
    });
    theApp().previewArgument = QStringLiteral("a b;c");
    CQuilletDlg dialog(132, nullptr, 0, QString(), QString(), QString(), QString());
    ASSERT_TRUE(dialog.Create());
    // Not installed: said, nothing started.
    const QString program = QDir::cleanPath(GetModuleDirectory() + "/../preview/RiDeradev");
    // A precondition, not a result. The path lies beside the program's own folder and not in a
    // temporary one, so a file left there would turn the "not installed" half into the other case.
    ASSERT_FALSE(QFile::exists(program));
    dialog.OnCmdMsg(1110, nullptr);
    EXPECT_TRUE(started.empty());
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("インストールされていません")));
    // Installed: the argument goes as one argument, whatever it holds.
    QDir().mkpath(QFileInfo(program).path());
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // An empty file with the owner's execute bit is enough to count as installed, as the starter
    // above keeps it from being run.
    file.setPermissions(file.permissions() | QFile::ExeOwner);
    dialog.OnCmdMsg(1110, nullptr);
    // Folder and starter are cleared away ahead of the next ASSERT, which would leave the test at
    // once if it failed.
    QDir(QFileInfo(program).path()).removeRecursively();
    ShellLauncher::SetProgramStarter({});
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].first, program);
    // The text with a space and a semicolon arrives unsplit and unquoted. The dialog's window id
    // follows as a second argument, in decimal.
    EXPECT_EQ(started[0].second, (QStringList{QStringLiteral("a b;c"), QString::number(qint64(dialog.winId()))}));
}

TEST_F(QuilletDialogs, StartDialogAreasAndSignIn)
{
    AerieServer server;
    Boxes boxes;
    CDlgAerieStart start;
    ASSERT_TRUE(start.Create());
    EXPECT_TRUE(start.windowTitle().startsWith(QStringLiteral("エアリーサーバーへの登録・管理  (エアリーマネージャー Ver. 1.00)")));
    EXPECT_EQ(start.GetDlgItemText(1042), QStringLiteral("無料で使う（登録データ数：10個／登録期間：2週間）"));
    start.CheckRadioButton(1042, 1044, 1042);
    // The change handler is called by hand after each CheckRadioButton(), which sets the buttons;
    // the handler is what updates the fields that depend on the area.
    start.OnAreaChanged();
    EXPECT_FALSE(start.GetDlgItem(1062)->isEnabled());
    start.CheckRadioButton(1042, 1044, 1043);
    start.OnAreaChanged();
    // The middle of the three buttons stands for area 2 and opens the mail address field, which
    // the free area keeps disabled.
    EXPECT_EQ(start.m_area, 2);
    EXPECT_TRUE(start.GetDlgItem(1062)->isEnabled());

    // Both fields are still empty, so the sign-in is turned down with a message of the dialog's
    // own.
    EXPECT_FALSE(start.LoginForArea());
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("メールアドレスとパスワードを入力してください。")});
    ASSERT_TRUE(signInAsTaro(start, 0));
    EXPECT_EQ(theApp().account.accessCode, QStringLiteral("AC1001"));
    // Starts at -1, a value the settings are not expected to hold, so the 0 checked below must
    // really have been read. The mail address is stored even when the password is not to be
    // remembered.
    int remember = -1;
    QString mail, password;
    theApp().ReadLoginSettings(remember, mail, password);
    EXPECT_EQ(mail, QStringLiteral("taro@example.jp"));
    EXPECT_EQ(remember, 0);
    EXPECT_EQ(password, QString());
}

TEST_F(QuilletDialogs, PasswordChangeKeepsTheUsersChoice)
{
    AerieServer server;
    Boxes boxes;
    CDlgAerieStart start;
    ASSERT_TRUE(start.Create());
    ASSERT_TRUE(signInAsTaro(start, 0));
    CDlgUserManager manager(&start);
    ASSERT_TRUE(manager.Create());
    EXPECT_EQ(manager.GetDlgItemText(1104), QStringLiteral("365 日 / MAX 50 件"));
    // 47 left out of a maximum of 50, so the test account begins with three items used.
    EXPECT_EQ(manager.GetDlgItemText(1080), QStringLiteral("47 件"));

    // The current password typed wrongly: refused without asking the service.
    whenModal<CDlgChangePassword>([](CDlgChangePassword& change) {
        // OnOK() with a wrong current password leaves the dialog open with its fields filled. That
        // is why the same handler can correct field 1064 alone and press OK again, with the new
        // password still in the other two.
        change.SetDlgItemText(1064, "wrongpass");
        change.SetDlgItemText(1063, "newpass123");
        change.SetDlgItemText(1096, "newpass123");
        change.OnOK();
        change.SetDlgItemText(1064, "abcd1234");
        change.OnOK();
    });
    // Counted after the sign-in and before the change, so the difference covers both presses of
    // OK: the wrong one sends nothing and the right one sends a single request.
    const int before = server.requests().size();
    manager.OnChangePassword();
    EXPECT_EQ(boxes.texts.first(), QStringLiteral("現在のパスワードが間違っています。"));
    EXPECT_EQ(server.requests().size(), before + 1);  // only the change
    EXPECT_EQ(theApp().account.password, QStringLiteral("newpass123"));
    // The user chose not to keep the password, so changing it must not slip the new one into the
    // start dialog or, as checked below, into the settings.
    EXPECT_EQ(start.GetDlgItemText(1063), QString());
    int remember = -1;
    QString mail, password;
    theApp().ReadLoginSettings(remember, mail, password);
    EXPECT_EQ(remember, 0);
    EXPECT_EQ(password, QString());
    // Signing in with the new password proves that the service took the change, not just the local
    // account.
    EXPECT_EQ(theApp().Login("taro@example.jp", "newpass123", theApp().account), 1);
}

TEST_F(QuilletDialogs, MailAddressChangeReachesBothDialogsAndTheSettings)
{
    AerieServer server;
    Boxes boxes;
    CDlgAerieStart start;
    ASSERT_TRUE(start.Create());
    ASSERT_TRUE(signInAsTaro(start, 1));
    // Needed because the checks below look at first(), which has to be the message about the empty
    // address.
    boxes.texts.clear();  // where no keyring answers, the file store's notice
    CDlgUserManager manager(&start);
    ASSERT_TRUE(manager.Create());
    whenModal<CDlgChangeMailAddress>([](CDlgChangeMailAddress& change) {
        change.SetDlgItemText(1094, QString());
        change.OnOK();  // empty: said, and the dialog stays
        change.SetDlgItemText(1094, "jiro@example.jp");
        change.OnOK();
    });
    manager.OnChangeMailAddress();
    EXPECT_EQ(boxes.texts.first(), QStringLiteral("メールアドレスを入力してください。"));
    EXPECT_EQ(manager.GetDlgItemText(1062), QStringLiteral("jiro@example.jp"));
    EXPECT_EQ(start.GetDlgItemText(1062), QStringLiteral("jiro@example.jp"));
    // Starts at the opposite of the expected 1, so a value that was never read would fail the
    // check. The choice to remember must survive the change of address.
    int remember = 0;
    QString mail, password;
    theApp().ReadLoginSettings(remember, mail, password);
    EXPECT_EQ(mail, QStringLiteral("jiro@example.jp"));
    EXPECT_EQ(remember, 1);
    // Only the address has changed, so the old password goes with the new address.
    EXPECT_EQ(theApp().Login("jiro@example.jp", "abcd1234", theApp().account), 1);
}

// Where no keyring answers, a remembered password goes to a file only the user can read, and
// the user is told so the first time only; a password not kept says nothing.
TEST_F(QuilletDialogs, HelpThatNoBrowserShowsSaysSoInTheMainProgramsWords)
{
    QTemporaryDir config;
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    // Points the user's configuration at a temporary folder before the test writes a CurrentUser
    // key, so the real settings are not touched.
    qputenv("XDG_CONFIG_HOME", config.filePath("config").toUtf8());
    // Captured by reference: turning it to false later makes the opener already installed report
    // failure, without installing another.
    bool opens = true;
    QList<QUrl> opened;
    ShellLauncher::SetUrlOpener([&](const QUrl& url) {
        opened << url;
        return opens;
    });
    Boxes boxes;
    CDlgAerieStart start;
    ASSERT_TRUE(start.Create());
    CQuilletDlg dialog(132, nullptr, 0, QString(), QString(), QString(), QString());
    ASSERT_TRUE(dialog.Create());
    const auto pressHelp = [&] {
        // The two dialogs have different help commands but are expected to react alike, which is
        // why each list of messages below holds the same text twice.
        start.OnCmdMsg(1029, nullptr);
        dialog.OnCmdMsg(1113, nullptr);
    };
    // Shown: nothing more to say.
    pressHelp();
    EXPECT_EQ(opened.size(), 2);
    EXPECT_TRUE(boxes.texts.isEmpty());
    // The desktop has nothing to open the page with.
    opens = false;
    pressHelp();
    const QString notShown = QStringLiteral("ページを表示できません。");
    EXPECT_EQ(boxes.texts, (QStringList{notShown, notShown}));
    // A page type registered without a program to open it.
    Key::create(Hive::CurrentUser, u"Software\\Classes\\.htm")->setString(QString(), u"htmlfile");
    // The opener still fails, so only the registry has changed: .htm now names the type htmlfile,
    // for which no opening command was set. That alone switches the message to the one about a
    // missing browser.
    boxes.texts.clear();
    pressHelp();
    const QString noBrowser = QStringLiteral("ＷＥＢブラウザがインストールされていないため、\r\nページを表示できません。");
    EXPECT_EQ(boxes.texts, (QStringList{noBrowser, noBrowser}));
    // Drops the opener before the local variables it refers to go out of scope.
    ShellLauncher::Reset();
    // If the variable was not set before, it comes back empty, which the XDG base directory rules
    // treat like unset.
    qputenv("XDG_CONFIG_HOME", savedConfig);
}

TEST_F(QuilletDialogs, APasswordKeptInTheFileStoreIsToldOnce)
{
    AerieServer server;
    Boxes boxes;
    // Forces the file store, so the outcome does not depend on whether the machine running the
    // test has a keyring. The switch is global and is turned back at the end.
    credentials::SetKeyringAllowed(false);
    CDlgAerieStart start;
    ASSERT_TRUE(start.Create());
    ASSERT_TRUE(signInAsTaro(start, 0));
    EXPECT_TRUE(boxes.texts.isEmpty());

    ASSERT_TRUE(signInAsTaro(start, 1));
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.texts[0], QStringLiteral("パスワードを保管するキーリングが見つからないため、パスワードはあなただけが"
                                             "読めるファイルに保存しました。\r\n") +
                                  QDir::toNativeSeparators(credentials::FallbackFile()));
    // Qt also reports what the current user may do through the ReadUser and WriteUser bits, so
    // these are masked out. What is left must be exactly read and write for the owner, with
    // nothing for group or others.
    EXPECT_EQ(QFile::permissions(credentials::FallbackFile()) & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);
    // Signs in again with the password still to be kept, so it is saved once more; the count of 1
    // below shows the notice is not repeated.
    ASSERT_TRUE(start.LoginForArea());
    EXPECT_EQ(boxes.texts.size(), 1) << "told once";
    credentials::SetKeyringAllowed(true);
}

TEST_F(QuilletDialogs, FoldersFromTheService)
{
    AerieServer server;
    Boxes boxes;
    ASSERT_EQ(theApp().Login("taro@example.jp", "abcd1234", theApp().account), 1);
    QString code, message;
    // Created before the dialog, whose list is filled in Create(). The code the service hands back
    // is compared with the second column below.
    ServiceClient(QString()).CreateFolder("1001", QStringLiteral("来客用"), code, message);
    CDlgSelectFolder folders;
    ASSERT_TRUE(folders.Create());
    QTreeWidget* list = folders.List();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("マイフォルダ"));
    EXPECT_EQ(list->topLevelItem(1)->text(1), code);

    folders.OnDeleteFolder();  // nothing selected
    EXPECT_EQ(boxes.texts.last(), QStringLiteral("フォルダ一覧で、アイテムを選択してください。"));
    // The member's first folder cannot be deleted, whatever else the list holds; the refusal
    // leaves both rows in place for the next step.
    list->topLevelItem(0)->setSelected(true);
    folders.OnDeleteFolder();
    EXPECT_EQ(boxes.texts.last(), QStringLiteral("マイフォルダは、削除できません。"));
    // The first row would otherwise stay selected together with the second.
    list->clearSelection();
    list->topLevelItem(1)->setSelected(true);
    folders.OnDeleteFolder();
    // With the folder gone the dialog falls back to AC1001, the code of the first folder, flags
    // the change for its caller and writes that code to the settings as well.
    EXPECT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(folders.m_bCurrentChanged, 1);
    EXPECT_EQ(folders.m_strAccessCode, QStringLiteral("AC1001"));
    EXPECT_EQ(theApp().ReadAccessCode(), QStringLiteral("AC1001"));
}

TEST_F(QuilletDialogs, UploadDialogAreas)
{
    AerieServer server;
    uploadFreeItem(QStringLiteral("one"));
    // Area numbers out of range, 5 and -1, are treated as area 0. The figure is ready after
    // construction, without Create(): 10 places less the one uploaded item leaves 9.
    for (const int area : {5, -1, 0}) {
        CDlgAerieUpload upload(nullptr, area);
        EXPECT_EQ(upload.m_area, 0);
        EXPECT_EQ(upload.m_itemsLeft, QStringLiteral("9 件"));
    }
    CDlgAerieUpload free(nullptr, 0);
    free.m_memo = "kept?";
    ASSERT_TRUE(free.Create());
    EXPECT_EQ(free.windowTitle(), QStringLiteral("オープンエリアに登録する（無料で使う）"));
    // The free area has no use for a memo, so the field is disabled and the text set beforehand
    // does not appear in it.
    EXPECT_FALSE(free.GetDlgItem(1079)->isEnabled());
    EXPECT_EQ(free.GetDlgItemText(1079), QString());

    // Area 2 belongs to a member, so the account has to be signed in before the dialog takes its
    // figures from it.
    ASSERT_EQ(theApp().Login("taro@example.jp", "abcd1234", theApp().account), 1);
    CDlgAerieUpload closed(nullptr, 2);
    ASSERT_TRUE(closed.Create());
    // isHidden() is asked because the dialog has been created but not shown: isVisible() would be
    // false for every control in it.
    EXPECT_FALSE(closed.GetDlgItem(1072)->isHidden());
    EXPECT_EQ(closed.GetDlgItemText(1080), QStringLiteral("47 件"));
    Boxes boxes;
    closed.SetDlgItemText(1076, QString());
    // Copies the controls into the members, which is where the check looks for its values; without
    // it the emptied field would go unnoticed.
    closed.UpdateData(true);
    EXPECT_EQ(closed.CheckMemberUpload(), -1);
    EXPECT_EQ(boxes.texts.size(), 1);
}

QStringList modes(const AerieServer& server)
{
    // One entry for each request, in order of arrival. A request without a mode, such as one for a
    // thumbnail, gives an empty string and still takes its place in the list.
    QStringList out;
    for (const auto& request : server.requests())
        out << request.toObject()["fields"].toObject()["mode"].toString();
    return out;
}

QString fieldOfLast(const AerieServer& server, const QString& mode, const char* field)
{
    const QJsonArray all = server.requests();
    // Searches from the newest request back, so earlier ones of the same mode do not matter. No
    // match gives an empty string, which fails the comparison with a real value.
    for (qsizetype i = all.size() - 1; i >= 0; --i) {
        const QJsonObject fields = all[i].toObject()["fields"].toObject();
        if (fields["mode"].toString() == mode)
            return fields[QLatin1String(field)].toString();
    }
    return {};
}

TEST_F(QuilletDialogs, FreeAreaDeleteSplitsTheMembersItems)
{
    AerieServer server;
    Boxes boxes;
    uploadFreeItem(QStringLiteral("応接室"));
    dlgDeleteData list;
    // Set before Create(), which already makes the list from these templates.
    list.m_templateFolder = templates();
    ASSERT_TRUE(list.Create());
    EXPECT_TRUE(list.View()->toPlainText().contains(QStringLiteral("応接室")));
    // The page's thumbnail comes from the service once the page is shown and laid out.
    list.show();
    // Creating the dialog is not enough for the thumbnail, and its request arrives some time after
    // the window appears, so the test first waits for the window and then polls the server's log.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list, kWindowWaitMs));
    ASSERT_TRUE(testwait::WaitUntil([&server] {
        for (const auto& request : server.requests())
            if (request.toObject()["path"].toString().startsWith("/thumbs/"))
                return true;
        return false;
    }));

    list.OnOK();
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("削除するデータを選択してください。")});
    // Plays a click on an item's check box link. The prefix decides where the delete goes: 100 is
    // sent as deleteex with id "100_", while PRO-123 loses its prefix and is sent as deleteexpro
    // with "123_" and the free flag set.
    list.View()->OnBeforeNavigate2("chb:100");
    list.View()->OnBeforeNavigate2("chb:PRO-123");
    boxes.answers = {platform::ui::IDOK};
    list.OnOK();
    EXPECT_EQ(fieldOfLast(server, "deleteex", "fileid"), QStringLiteral("100_"));
    EXPECT_EQ(fieldOfLast(server, "deleteexpro", "fileid"), QStringLiteral("123_"));
    EXPECT_EQ(fieldOfLast(server, "deleteexpro", "freeflag"), QStringLiteral("1"));
    // The list is made again: the deleted item is gone and nothing is checked.
    EXPECT_FALSE(list.View()->toPlainText().contains(QStringLiteral("応接室")));
    EXPECT_TRUE(list.View()->m_checkedItems.isEmpty());
}

TEST_F(QuilletDialogs, MemberAreaChangeAndDelete)
{
    AerieServer server;
    Boxes boxes;
    ASSERT_EQ(theApp().Login("taro@example.jp", "abcd1234", theApp().account), 1);
    // A new server numbers its items from 100, so this one is 100 and the next 101; the links
    // clicked below rely on that order.
    uploadFreeItem(QStringLiteral("執務室"), "AC1001");
    uploadFreeItem(QStringLiteral("倉庫"), "AC1001");
    CDlgDataEdit edit(1);
    ASSERT_TRUE(edit.Create());
    // Here the folder is set after Create(), so the list has to be made by an explicit OnSearch()
    // before its text can be checked.
    edit.m_templateFolder = templates();
    edit.OnSearch();
    EXPECT_TRUE(edit.View()->toPlainText().contains(QStringLiteral("執務室")));
    // A search keeps the dialog and narrows the list.
    edit.SetDlgItemText(1070, QStringLiteral("倉"));
    edit.OnOK();
    EXPECT_FALSE(edit.View()->toPlainText().contains(QStringLiteral("執務室")));
    EXPECT_TRUE(edit.View()->toPlainText().contains(QStringLiteral("倉庫")));
    // Emptying the field and searching again brings back both items, which the clicks below need.
    edit.SetDlgItemText(1070, QString());
    edit.OnSearch();

    edit.View()->OnBeforeNavigate2("chb:100");
    // The button is not updated within the click itself, so waiting events have to run before its
    // state is read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(edit.GetDlgItem(1066)->isEnabled());
    edit.View()->OnBeforeNavigate2("chb:101");
    QCoreApplication::processEvents();
    // Changing works on a single item, so a second checked one disables the button. Clicking the
    // same link again unchecks it and leaves just item 100 for the change.
    EXPECT_FALSE(edit.GetDlgItem(1066)->isEnabled());
    edit.View()->OnBeforeNavigate2("chb:101");
    QCoreApplication::processEvents();

    whenModal<CDlgItemEdit>([](CDlgItemEdit& item) {
        EXPECT_EQ(item.GetDlgItemText(1078), QStringLiteral("執務室"));
        item.SetDlgItemText(1078, QStringLiteral("役員室"));
        item.OnOK();
    });
    edit.OnChange();
    // Looks at what was sent, and the list is checked after it, so both the request and the
    // rebuilt page must carry the new title.
    EXPECT_EQ(fieldOfLast(server, "setitempro", "title"), QStringLiteral("役員室"));
    EXPECT_EQ(boxes.texts.last(), QStringLiteral("変更しました"));
    EXPECT_TRUE(edit.View()->toPlainText().contains(QStringLiteral("役員室")));

    // A failed new sign-in after the delete: said, and the list stays as it was.
    theApp().account.password = "changed!";
    edit.View()->OnBeforeNavigate2("chb:101");
    boxes.answers = {platform::ui::IDOK};
    // Taken after the item is checked and before the delete. The local password was altered, so
    // the sign-in that follows the delete is refused and the page must not be made again.
    const QString before = edit.View()->toPlainText();
    edit.OnDelete();
    EXPECT_EQ(boxes.texts.last(), QStringLiteral("ログインできませんでした。"));
    EXPECT_EQ(edit.View()->toPlainText(), before);
}

TEST_F(QuilletDialogs, SignUpRegistersThenWaitsForTheAccount)
{
    AerieServer server;
    ServiceResult result;
    // Called directly on the test's own thread, with 3 polls and a pause of 10 in place of the
    // defaults, so that waiting for the account stays short.
    RegisterUserThread("hanako@example.jp", "password1", result, 3, 10);
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(modes(server).count("regist"), 1);
    // A refusal ends it at once, without a sign-in.
    const qsizetype before = server.requests().size();
    RegisterUserThread("taro@example.jp", "password1", result, 3, 10);
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.message, QStringLiteral("登録済みです"));
    // One request more: the refused registration itself, with no sign-in attempt after it.
    EXPECT_EQ(server.requests().size(), before + 1);
    // A cancelled wait stops asking.
    const std::atomic<bool> stop{true};
    RegisterUserThread("jiro@example.jp", "password1", result, 3, 10, &stop);
    // The flag is up from the start, yet the registration is still sent; only the polling is
    // skipped. Counted from the same point, that is one request for taro and one for jiro.
    EXPECT_EQ(server.requests().size(), before + 2);

    Boxes boxes;
    CPropertySheet sheet(114u);
    CRegistUserPage page;
    CRegistUserFinishPage finish;
    sheet.AddPage(&page);
    sheet.AddPage(&finish);
    sheet.SetWizardMode();
    sheet.SetHeaderBitmap(145);
    ASSERT_TRUE(sheet.Create());
    // The header picture is Quillet's own.
    auto* picture = sheet.findChild<QLabel*>(QStringLiteral("headerBitmap"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->pixmap().size(), QSize(49, 49));
    // Each row passes the check that stopped the row before it, which fixes the order: address,
    // password, then confirmation. The last pair differs only in the case of one letter, so the
    // comparison must be case-sensitive.
    const std::tuple<const char*, const char*, const char*, QString> cases[] = {
        {"", "", "", QStringLiteral("メールアドレスを入力してください。")},
        {"a@example.jp", "", "", QStringLiteral("パスワードを入力してください。")},
        {"a@example.jp", "Password1", "password1", QStringLiteral("入力されたパスワードが異なっています。")},
    };
    for (const auto& [mail, password, confirm, message] : cases) {
        page.SetDlgItemText(1062, QString::fromLatin1(mail));
        page.SetDlgItemText(1063, QString::fromLatin1(password));
        page.SetDlgItemText(1096, QString::fromLatin1(confirm));
        // Returning -1 keeps the wizard on its page.
        EXPECT_EQ(page.OnWizardNext(), -1);
        EXPECT_EQ(boxes.texts.last(), message);
    }
    // The three are those for hanako, taro and jiro made directly above.
    EXPECT_EQ(modes(server).count("regist"), 3);  // none of those reached the service
}

TEST_F(QuilletDialogs, StartDialogHandsTheAccountsFolderToTheUpload)
{
    AerieServer server;
    Boxes boxes;
    CDlgAerieStart start;
    ASSERT_TRUE(start.Create());
    start.CheckRadioButton(1042, 1044, 1043);
    // Typed into the controls this time rather than set as members, so OnOK() has to read the
    // fields itself before signing in.
    start.SetDlgItemText(1062, "taro@example.jp");
    start.SetDlgItemText(1063, "abcd1234");
    QString folder, code;
    whenModal<CDlgAerieUpload>([&](CDlgAerieUpload& upload) {
        // Copied out while the upload dialog exists; it is gone by the time OnOK() returns and the
        // values are compared.
        folder = upload.m_strFolderName;
        code = upload.m_strAccessCode;
        EXPECT_EQ(upload.windowTitle(), QStringLiteral("クローズドエリアに登録する"));
        upload.OnCancel();
    });
    start.OnOK();
    EXPECT_EQ(folder, QStringLiteral("マイフォルダ"));
    EXPECT_EQ(code, QStringLiteral("AC1001"));
    EXPECT_EQ(theApp().ReadUseArea(), 2);
    EXPECT_EQ(start.result(), 0);  // the start dialog stays
}

TEST_F(QuilletDialogs, PasswordReminderPollsUntilTheStatusReturns)
{
    AerieServer server;
    ServiceResult result;
    PasswordReminderThread("taro@example.jp", result, 3, 10);
    EXPECT_EQ(result.code, 0);
    // Exactly one poll: the first status reply already ends the wait, although three were allowed.
    EXPECT_EQ(modes(server), (QStringList{"forgotpassword", "getuserstatus"}));
    // An unknown address is refused at once; so is a request to a service that cannot be reached
    // (with the real number of polls and pauses, which would take minutes).
    PasswordReminderThread("nobody@example.jp", result, 3, 10);
    EXPECT_EQ(result.code, 1);
    // Switches the client to a local port where nothing is expected to listen, keeping the
    // server's certificate file.
    AerieServer::configure("127.0.0.1:1", server.caFile());
    PasswordReminderThread("taro@example.jp", result);
    // A code of its own sets "could not be sent" apart from the 1 of a refusal by the service.
    EXPECT_EQ(result.code, kNotSent);
    EXPECT_TRUE(result.message.contains(QStringLiteral("接続されていません"))) << result.message.toStdString();
}

TEST_F(QuilletDialogs, NotifyLoopGoesBackToTheChoice)
{
    Boxes boxes;
    QStringList seen;
    // QR code, back with OK; then the mail, preselected the QR code still; closed there.
    whenModal<CDlgSelectNotify>([&](CDlgSelectNotify& choice) {
        seen << "choice";
        choice.OnOK();
        // Each following handler is armed from inside the one before, since the next dialog opens
        // only after this handler has returned and the current loop has ended.
        whenModal<CDlgQRCode>([&](CDlgQRCode& code) {
            seen << code.codeText;
            EXPECT_TRUE(code.GetDlgItemText(1114).endsWith(QStringLiteral("ピクセル：PNG形式")));
            // Ending with OK means going back, so the loop shows the choice once more instead of
            // finishing.
            code.EndDialog(platform::ui::IDOK);
            whenModal<CDlgSelectNotify>([&](CDlgSelectNotify& again) {
                seen << QStringLiteral("choice %1").arg(again.IsDlgButtonChecked(1042));
                again.CheckRadioButton(1042, 1043, 1043);
                again.OnOK();
                whenModal<CDlgMailCopy>([&](CDlgMailCopy& mail) {
                    seen << (mail.GetDlgItemText(1094).contains(QStringLiteral("://FREE7")) ? "mail" : "no code");
                    // Cancelling here ends the loop, which lets RunNotifyLoop() return to the
                    // test.
                    mail.OnCancel();
                });
            });
        });
    });
    RunNotifyLoop(nullptr, QStringLiteral("FREE7"));
    // The order proves the route. "choice 1" says the QR code button was still the checked one on
    // the way back, and "mail" that the text held the link with the code.
    EXPECT_EQ(seen, (QStringList{"choice", "FREE7", "choice 1", "mail"}));
}

// The wait window stays while its work runs (Return does nothing) and shows its two lines whole;
// Cancel (Escape) asks the work to stop, and the window ends when it has.
TEST_F(QuilletDialogs, WaitWindowEndsWithItsWorkOrWhenCancelled)
{
    // Declared before the window because the work reads it by reference while the window is up.
    std::atomic<bool> release{false};
    CDlgWait wait([&release](const std::atomic<bool>&) {
        // This work ignores the stop flag it is given, so it ends only when the test releases it
        // and Return cannot be what closed the window.
        while (!release.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    wait.m_text = QStringLiteral("仮アカウント登録中です。\r\nしばらくお待ちください。");
    QTimer::singleShot(200, &wait, [&] {
        QTest::keyClick(&wait, Qt::Key_Return);
        EXPECT_TRUE(wait.isVisible());
        const QWidget* text = wait.GetDlgItem(1101);
        ASSERT_NE(text, nullptr);
        // Two lines of text need at least twice the font's height; anything less would cut the
        // second one off.
        EXPECT_GE(text->height(), 2 * text->fontMetrics().height());
        release.store(true);
    });
    // DoModal() gives 0 in both halves of the test, so Cancelled() is the way to tell a finished
    // wait from a cancelled one.
    EXPECT_EQ(wait.DoModal(), 0);
    EXPECT_FALSE(wait.Cancelled());

    // Here the work watches nothing but the stop flag, so DoModal() can return only if Escape has
    // really set it.
    CDlgWait cancelled([](const std::atomic<bool>& stop) {
        while (!stop.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    QTimer::singleShot(200, &cancelled, [&] { QTest::keyClick(&cancelled, Qt::Key_Escape); });
    EXPECT_EQ(cancelled.DoModal(), 0);
    EXPECT_TRUE(cancelled.Cancelled());
}

}  // namespace
