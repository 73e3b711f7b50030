// Dialogs built from templates: every control kind, the exchange of values both ways, refusals
// with the system's messages and the focus put back, and the modal run with OK and Cancel.

#include "MessageRecorder.h"
#include "RecordResources.h"
#include "TemplateRecords.h"

#include "platform/ui/ControlFactory.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/SpinButton.h"
#include "support/WindowWait.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace test_ui;
using namespace platform::ui;

namespace {

constexpr unsigned kSizeDialog = 900;

// The order of the controls carries meaning. The label stands right before the edit it leads to,
// the spin right after its buddy 1013, and each st::Group flag on a radio button starts a new
// group. Moving an entry can therefore change behaviour, not just looks. Positions and sizes are
// in dialog units, not pixels.
DialogTemplate sizeDialogTemplate()
{
    return dialogTemplate(kSizeDialog, QStringLiteral(u"寸法入力"), 200, 180,
                          {
                              control(ControlKind::LText, 0xFFFF, QStringLiteral(u"幅(&W):"), 7, 7, 40, 8),
                              control(ControlKind::Edit, 1001, {}, 50, 5, 60, 12, st::TabStop | st::Border),
                              control(ControlKind::Edit, 1002, {}, 50, 20, 60, 12, st::TabStop),
                              control(ControlKind::Edit, 1003, {}, 50, 35, 60, 12, st::TabStop),
                              control(ControlKind::Edit, 1019, {}, 115, 5, 40, 12, st::TabStop),
                              control(ControlKind::AutoCheckBox, 1004, QStringLiteral(u"表示する(&D)"), 7, 50, 80, 10,
                                      st::TabStop),
                              control(ControlKind::AutoRadioButton, 1005, QStringLiteral("A"), 7, 62, 30, 10,
                                      st::Group | st::TabStop),
                              control(ControlKind::AutoRadioButton, 1006, QStringLiteral("B"), 40, 62, 30, 10),
                              control(ControlKind::AutoRadioButton, 1007, QStringLiteral("C"), 73, 62, 30, 10),
                              control(ControlKind::AutoRadioButton, 1010, QStringLiteral(u"左"), 7, 74, 30, 10,
                                      st::Group | st::TabStop),
                              control(ControlKind::AutoRadioButton, 1011, QStringLiteral(u"右"), 40, 74, 30, 10),
                              control(ControlKind::ComboBox, 1008, {}, 7, 86, 80, 60,
                                      st::TabStop | st::CbsDropDownList),
                              control(ControlKind::ListBox, 1009, {}, 100, 86, 60, 30, st::TabStop),
                              control(ControlKind::Slider, 1012, {}, 7, 120, 80, 12, st::TabStop),
                              control(ControlKind::Edit, 1013, {}, 100, 120, 40, 12, st::TabStop | st::EsNumber),
                              control(ControlKind::Spin, 1014, {}, 140, 120, 10, 12,
                                      SpinButton::AutoBuddy | SpinButton::SetBuddyInt | SpinButton::AlignRight),
                              control(ControlKind::Edit, 1015, {}, 7, 135, 80, 24,
                                      st::TabStop | st::EsMultiline | st::VScroll),
                              control(ControlKind::Edit, 1016, {}, 100, 135, 40, 12, st::TabStop | st::EsPassword),
                              control(ControlKind::GroupBox, 1017, QStringLiteral(u"配置(&P)"), 3, 58, 110, 30),
                              control(ControlKind::DefPushButton, 1, QStringLiteral("OK"), 90, 162, 50, 14,
                                      st::TabStop),
                              control(ControlKind::PushButton, 2, QStringLiteral(u"キャンセル"), 145, 162, 50, 14,
                                      st::TabStop),
                          });
}

// A value holder as the attribute dialogs are: members in, members out.
class SizeDialog : public CDialog {
public:
    explicit SizeDialog(QWidget* parent = nullptr) : CDialog(kSizeDialog, parent) {}

    int m_width = 120;
    double m_depth = 45.5;
    float m_scale = 1;
    QString m_name = QStringLiteral(u"机");
    int m_show = 1;
    // Zero-based place in the radio group that starts at 1005, so 2 means button 1007.
    int m_kind = 2;
    // The same for the group at 1010, where -1 means that no button is chosen.
    int m_side = -1;
    // Index into the combo box, so 1 selects the second colour that OnInitDialog adds.
    int m_color = 1;
    // Exchanged as the text of a list row, not as its index.
    QString m_size = QStringLiteral("M");
    int m_level = 30;
    QString m_memo = QStringLiteral("a\nb");

    // Fills the lists and sets the ranges before the members are written into the controls. An
    // index of 1 or the text "M" could select nothing in a list that is still empty, so the base
    // call comes last.
    bool OnInitDialog() override
    {
        auto* combo = GetDlgItemAs<QComboBox>(1008);
        combo->addItems({QStringLiteral(u"赤"), QStringLiteral(u"緑"), QStringLiteral(u"青")});
        GetDlgItemAs<QListWidget>(1009)->addItems({QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L")});
        GetDlgItemAs<QSlider>(1012)->setRange(0, 100);
        GetDlgItemAs<SpinButton>(1014)->SetRange(0, 10);
        return CDialog::OnInitDialog();
    }

protected:
    // Runs in both directions: members to controls when the dialog opens, and controls to members
    // on UpdateData(true). Each DDV check directly follows the DDX line of its own control,
    // because a refusal puts the focus on the control exchanged last.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, 1001, m_width);
        // The value is already in m_width when the range is checked. A typed 0 is therefore
        // refused but has reached the member, while "12a" fails one line earlier and leaves the
        // member alone.
        DDV_MinMaxInt(pDX, m_width, 1, 1000);
        DDX_Text(pDX, 1002, m_depth);
        DDV_MinMaxDouble(pDX, m_depth, 0.5, 2000.0);
        DDX_Text(pDX, 1019, m_scale);
        DDV_MinMaxFloat(pDX, m_scale, 1, 1e7f);
        DDX_Text(pDX, 1003, m_name);
        DDV_MaxChars(pDX, m_name, 10);
        DDX_Check(pDX, 1004, m_show);
        // Takes the first button of the group and works out the others from the group's extent, so
        // 1006 and 1007 do not appear here.
        DDX_Radio(pDX, 1005, m_kind);
        DDX_Radio(pDX, 1010, m_side);
        DDX_CBIndex(pDX, 1008, m_color);
        DDX_LBString(pDX, 1009, m_size);
        DDX_Slider(pDX, 1012, m_level);
        DDX_Text(pDX, 1015, m_memo);
    }
};

class DialogTest : public ::testing::Test {
protected:
    // Every test gets its own fixture and so a fresh template, which lets a test add controls
    // without affecting the others.
    void SetUp() override { resources.dialogs[kSizeDialog] = sizeDialogTemplate(); }

    // Replaces the whole text of a line edit as a user would. The widget must be a QLineEdit. An
    // empty text presses no key, so the old text would stay, merely selected.
    void retype(QWidget* edit, const QString& text)
    {
        auto* line = qobject_cast<QLineEdit*>(edit);
        line->selectAll();
        // One character from 0x80 upwards is enough to send the whole text through the input
        // method. Pure ASCII goes in as single key presses.
        bool ascii = true;
        for (QChar ch : text)
            ascii = ascii && ch.unicode() < 0x80;
        if (ascii) {
            QTest::keyClicks(line, text);
            return;
        }
        // Japanese arrives from the input method as committed text.
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(line, &commit);
    }

    RecordResources resources;
};

TEST_F(DialogTest, BuildsEveryControlKindOfTheTemplateInDialogUnits)
{
    SizeDialog dlg;
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral(u"寸法入力"));
    EXPECT_EQ(dlg.font().family(), QStringLiteral("IPAPGothic"));
    EXPECT_EQ(dlg.size(), dlg.MapDialogRect(QRect(0, 0, 200, 180)).size());
    // Geometry is compared through MapDialogRect because the pixel size of a dialog unit depends
    // on the dialog's font.
    EXPECT_EQ(dlg.GetDlgItem(1001)->geometry(), dlg.MapDialogRect(QRect(50, 5, 60, 12)));

    EXPECT_TRUE(dlg.GetDlgItemAs<QLineEdit>(1001));
    EXPECT_TRUE(dlg.GetDlgItemAs<QCheckBox>(1004));
    EXPECT_TRUE(dlg.GetDlgItemAs<QRadioButton>(1005));
    // The st::CbsDropDownList style asks for a combo box that allows choosing but no typing.
    EXPECT_FALSE(dlg.GetDlgItemAs<QComboBox>(1008)->isEditable());
    EXPECT_TRUE(dlg.GetDlgItemAs<QListWidget>(1009));
    EXPECT_TRUE(dlg.GetDlgItemAs<QPlainTextEdit>(1015));
    EXPECT_EQ(dlg.GetDlgItemAs<QLineEdit>(1016)->echoMode(), QLineEdit::Password);
    // The template says "(&P)", and the ampersand must not show up in the title.
    EXPECT_EQ(dlg.GetDlgItemAs<QGroupBox>(1017)->title(), QStringLiteral(u"配置(P)"));
    EXPECT_TRUE(dlg.GetDlgItemAs<QPushButton>(1)->isDefault());
    EXPECT_EQ(dlg.GetDlgItem(4711), nullptr);

    // The label's mnemonic leads to the edit after it.
    const auto labels = dlg.findChildren<QLabel*>();
    // The template holds a single static text, so the first label found is the one in front of
    // edit 1001.
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0]->buddy(), dlg.GetDlgItem(1001));

    // The spin sits at its buddy's right and writes its position there.
    auto* spin = dlg.GetDlgItemAs<SpinButton>(1014);
    auto* buddy = dlg.GetDlgItemAs<QLineEdit>(1013);
    EXPECT_EQ(spin->GetBuddy(), buddy);
    // QRect::right() is the last pixel inside the rectangle, so adding 1 gives the first pixel
    // beyond the buddy.
    EXPECT_EQ(spin->geometry().left(), buddy->geometry().right() + 1);
    // OnInitDialog set the range to 0 to 10. Starting from 9, the first step gives 10 and the
    // second stays there, so the buddy shows 10 and not 11 or 0.
    spin->SetPos(9);
    spin->Step(+1);
    spin->Step(+1);
    EXPECT_EQ(buddy->text(), QStringLiteral("10"));
    QTest::keyClicks(buddy, QStringLiteral("x"));  // a number edit takes digits only
    EXPECT_EQ(buddy->text(), QStringLiteral("10"));

    // Radio groups end at the next control with the group style.
    dlg.CheckDlgButton(1005, 1);
    dlg.CheckDlgButton(1010, 1);
    dlg.GetDlgItemAs<QRadioButton>(1006)->click();
    EXPECT_EQ(dlg.GetCheckedRadioButton(1005, 1007), 1006u);
    EXPECT_EQ(dlg.IsDlgButtonChecked(1010), 1);
}

TEST_F(DialogTest, CustomControlsComeFromTheirRegisteredClass)
{
    // Changes this test's copy of the template, so every SizeDialog below contains the custom
    // control.
    resources.dialogs[kSizeDialog].controls.push_back(
        control(ControlKind::Custom, 1018, {}, 150, 5, 40, 40, st::TabStop));
    resources.dialogs[kSizeDialog].controls.back().className = QStringLiteral("TessaroSwatch");
    {
        // While nobody has registered the class, the whole dialog fails instead of opening with a
        // gap: Create gives false and DoModal gives -1.
        SizeDialog unregistered;
        EXPECT_FALSE(unregistered.Create());
        EXPECT_EQ(unregistered.DoModal(), -1);
    }
    // The creator just makes the widget and sets no geometry. The position checked below comes
    // from the template.
    ASSERT_TRUE(registerControlClass(QStringLiteral("TessaroSwatch"), [](const DialogControl&, QWidget* parent) {
        auto* w = new QWidget(parent);
        w->setObjectName(QStringLiteral("swatch"));
        return w;
    }));
    // The name differs only in letter case and the creator is empty. This call must be refused and
    // leave the first registration in force, as the swatch built next proves.
    EXPECT_FALSE(registerControlClass(QStringLiteral("tessaroswatch"), {}));
    SizeDialog dlg;
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(dlg.GetDlgItem(1018)->objectName(), QStringLiteral("swatch"));
    EXPECT_EQ(dlg.GetDlgItem(1018)->geometry(), dlg.MapDialogRect(QRect(150, 5, 40, 40)));
    // The registration is not tied to the fixture, so it is taken back here for the tests that
    // follow.
    unregisterControlClass(QStringLiteral("TessaroSwatch"));
}

TEST_F(DialogTest, ExchangeWritesMembersIntoControlsAndReadsTypedValuesBack)
{
    SizeDialog dlg;
    ASSERT_TRUE(dlg.Create());
    // Create has already carried the members into the controls, with no UpdateData call in the
    // test. The double 45.5 appears without trailing zeros.
    EXPECT_EQ(dlg.GetDlgItemText(1001), QStringLiteral("120"));
    EXPECT_EQ(dlg.GetDlgItemText(1002), QStringLiteral("45.5"));
    EXPECT_EQ(dlg.GetDlgItemText(1003), QStringLiteral(u"机"));
    EXPECT_EQ(dlg.IsDlgButtonChecked(1004), 1);
    EXPECT_EQ(dlg.GetCheckedRadioButton(1005, 1007), 1007u);
    // An answer of 0 means that no button in the range is checked, which matches the -1 in m_side.
    EXPECT_EQ(dlg.GetCheckedRadioButton(1010, 1011), 0u);
    EXPECT_EQ(dlg.GetDlgItemText(1008), QStringLiteral(u"緑"));
    EXPECT_EQ(dlg.GetDlgItemAs<QListWidget>(1009)->currentRow(), 1);
    EXPECT_EQ(dlg.GetDlgItemAs<QSlider>(1012)->value(), 30);
    EXPECT_EQ(dlg.GetDlgItemText(1015), QStringLiteral("a\nb"));
    // The text limit of the name edit comes with the exchange.
    EXPECT_EQ(dlg.GetDlgItemAs<QLineEdit>(1003)->maxLength(), 10);

    dlg.show();
    // Blanks around a number are accepted, and so is an exponent in the next line: 1.25e2 arrives
    // as 125.
    retype(dlg.GetDlgItem(1001), QStringLiteral(" 640 "));
    retype(dlg.GetDlgItem(1002), QStringLiteral("1.25e2"));
    retype(dlg.GetDlgItem(1003), QStringLiteral(u"会議机"));
    // QTest clicks the centre by default, which may lie beyond the end of the label, where a check
    // box does not react. The point near the left edge hits the box itself.
    QTest::mouseClick(dlg.GetDlgItem(1004), Qt::LeftButton, {}, QPoint(4, 4));
    dlg.GetDlgItemAs<QRadioButton>(1005)->click();
    dlg.GetDlgItemAs<QRadioButton>(1011)->click();
    dlg.GetDlgItemAs<QComboBox>(1008)->setCurrentIndex(2);
    dlg.GetDlgItemAs<QListWidget>(1009)->setCurrentRow(2);
    dlg.GetDlgItemAs<QSlider>(1012)->setValue(75);
    dlg.GetDlgItemAs<QPlainTextEdit>(1015)->setPlainText(QStringLiteral(u"メモ"));

    ASSERT_TRUE(dlg.UpdateData(true));
    EXPECT_EQ(dlg.m_width, 640);
    EXPECT_DOUBLE_EQ(dlg.m_depth, 125.0);
    EXPECT_EQ(dlg.m_name, QStringLiteral(u"会議机"));
    EXPECT_EQ(dlg.m_show, 0);
    EXPECT_EQ(dlg.m_kind, 0);
    // Button 1011 is the second of the group that starts at 1010, hence index 1.
    EXPECT_EQ(dlg.m_side, 1);
    EXPECT_EQ(dlg.m_color, 2);
    EXPECT_EQ(dlg.m_size, QStringLiteral("L"));
    EXPECT_EQ(dlg.m_level, 75);
    EXPECT_EQ(dlg.m_memo, QStringLiteral(u"メモ"));
}

TEST_F(DialogTest, RefusedValueShowsTheMessageAndPutsTheFocusBack)
{
    // One refused input: the edit it goes into, the text, and the exact message expected.
    struct Case {
        unsigned control;
        QString typed;
        QString message;
    };
    // The first two rows fail as integers, the second because 99999999999 does not fit into an
    // int, whose maximum is 2147483647. The third is a valid integer below the minimum of 1, so it
    // gets the range message. "nan" and an empty text do not count as numbers, and 0.25 lies below
    // 0.5.
    const Case cases[] = {
        {1001, QStringLiteral("12a"), QStringLiteral(u"整数を入力してください。")},
        {1001, QStringLiteral("99999999999"), QStringLiteral(u"整数を入力してください。")},
        {1001, QStringLiteral("0"), QStringLiteral(u"1 から 1000 までの整数を入力してください。")},
        {1002, QStringLiteral("abc"), QStringLiteral(u"数字を入力してください。")},
        {1002, QStringLiteral("nan"), QStringLiteral(u"数字を入力してください。")},
        {1002, {}, QStringLiteral(u"数字を入力してください。")},
        {1002, QStringLiteral("0.25"), QStringLiteral(u"0.5 から 2000 までの数字を入力してください。")},
        // Bounds are written out in full, never with an exponent.
        {1019, QStringLiteral("0"), QStringLiteral(u"1 から 10000000 までの数字を入力してください。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Recorder and dialog are new for each row, so the count of one box below belongs to this
        // input alone.
        MessageRecorder recorder;
        SizeDialog dlg;
        ASSERT_TRUE(dlg.Create());
        dlg.show();
        dlg.activateWindow();
        // Sets the text directly instead of typing it, so the same call serves every row, the
        // empty one included.
        dlg.SetDlgItemText(c.control, c.typed);
        const int widthBefore = dlg.m_width;
        EXPECT_FALSE(dlg.UpdateData(true));
        ASSERT_EQ(recorder.boxes.size(), 1u);
        EXPECT_EQ(recorder.boxes[0].text, c.message);
        // The mask 0xF0 keeps the icon bits of the message box type and drops the button bits.
        EXPECT_EQ(recorder.boxes[0].type & 0xF0, unsigned(MB_ICONEXCLAMATION));
        // focusWidget() names the child that last received the focus within this window, so the
        // check holds even if the window is not active.
        EXPECT_EQ(dlg.focusWidget(), dlg.GetDlgItem(c.control));
        // The refused text is fully selected, so the next key typed replaces it.
        EXPECT_EQ(dlg.GetDlgItemAs<QLineEdit>(c.control)->selectedText(), c.typed);
        // A text that is no number never reaches the member.
        if (c.control == 1001 && !c.message.contains(QStringLiteral(u"から"))) {
            EXPECT_EQ(dlg.m_width, widthBefore);
        }
    }
}

TEST_F(DialogTest, OverlongTextIsRefusedWithItsLimit)
{
    MessageRecorder recorder;
    SizeDialog dlg;
    ASSERT_TRUE(dlg.Create());
    // The exchange in Create limited the edit to 10 characters, and the edit would cut the text to
    // fit. Raising the limit lets all 11 characters through to the check in DoDataExchange.
    dlg.GetDlgItemAs<QLineEdit>(1003)->setMaxLength(100);
    dlg.SetDlgItemText(1003, QStringLiteral("12345678901"));
    EXPECT_FALSE(dlg.UpdateData(true));
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].text, QStringLiteral(u"10 文字以内で入力してください。"));
}

TEST_F(DialogTest, ModalRunEndsWithOkOnlyAfterTheValuesPass)
{
    MessageRecorder recorder;
    SizeDialog dlg;
    // DoModal does not return until the dialog ends, so the timer plays the user from inside its
    // event loop, one step per tick.
    int step = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // Ticks that come before the dialog is shown or after it has closed do not use up a step.
        if (!dlg.isVisible())
            return;
        // The step is advanced before the click runs, so a tick arriving during that click goes on
        // to the next case instead of repeating this one.
        switch (step++) {
        case 0:  // a refused width keeps the dialog open
            dlg.SetDlgItemText(1001, QStringLiteral("-5"));
            dlg.GetDlgItemAs<QPushButton>(1)->click();
            break;
        case 1:
            // A tick later the dialog is still up, so the refused OK did not end it. 300 lies
            // within 1 to 1000 and passes.
            EXPECT_TRUE(dlg.isVisible());
            dlg.SetDlgItemText(1001, QStringLiteral("300"));
            dlg.GetDlgItemAs<QPushButton>(1)->click();
            break;
        default: break;
        }
    });
    timer.start();
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // One box for -5 and none for 300.
    EXPECT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(dlg.m_width, 300);
}

TEST_F(DialogTest, CancelAndEscapeLeaveTheMembersUntouched)
{
    for (const bool escape : {false, true}) {
        SizeDialog dlg;
        // Fires inside DoModal's event loop. With the dialog as context object, the call is
        // dropped should the dialog be destroyed first.
        QTimer::singleShot(20, &dlg, [&] {
            // 7 would pass the range check, so a cancel that read the controls would show as 7
            // instead of 120.
            dlg.SetDlgItemText(1001, QStringLiteral("7"));
            if (escape)
                QTest::keyClick(&dlg, Qt::Key_Escape);
            else
                dlg.GetDlgItemAs<QPushButton>(2)->click();
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(dlg.m_width, 120);
    }
}

TEST_F(DialogTest, NotificationsEndBeforeTheDialogIsGone)
{
    // The controls go with the base classes and move the focus as they go; a notification then
    // would reach a dialog that is no CDialog any more.
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "after Escape" : "while shown");
        // Both variables are declared before the dialog because its handlers refer to them until
        // the very end of its destruction.
        bool destroying = false;
        int late = 0;
        // Held by pointer so that the test chooses the moment of destruction and can still read
        // the counter afterwards.
        auto dlg = std::make_unique<SizeDialog>();
        ASSERT_TRUE(dlg->Create());
        dlg->show();
        // A widget has the keyboard focus only in an active window, so the focus check below needs
        // this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get(), kWindowWaitMs));
        // Every control is watched for both codes, since the focus may move to any of them during
        // the teardown. The handler adds 1 once destroying is set and 0 before that.
        for (const BuiltControl& c : dlg->Controls()) {
            for (const Notify code : {Notify::SetFocus, Notify::KillFocus})
                dlg->MapNotify(c.id, code, [&] { late += destroying; });
        }
        // One control must hold the focus, or its removal would move nothing and the test would
        // prove nothing.
        dlg->GetDlgItem(1003)->setFocus();
        ASSERT_TRUE(dlg->GetDlgItem(1003)->hasFocus());
        // Escape ends the dialog first, so the second round destroys one that was already
        // dismissed, while the first destroys it on screen.
        if (escape)
            QTest::keyClick(dlg.get(), Qt::Key_Escape);
        destroying = true;
        dlg.reset();
        EXPECT_EQ(late, 0);
    }
}

TEST_F(DialogTest, AWindowWithoutCaptionIsTitledWithTheProgramsName)
{
    // A wait window's template has no caption; the window manager must still see a Japanese title.
    resources.dialogs[4712] = dialogTemplate(4712, QString(), 100, 30, {});
    // The same empty caption, but with the last argument true, as for the palette template of the
    // dialog bar test.
    resources.dialogs[4713] = dialogTemplate(4713, QString(), 100, 30, {}, true);
    // Set before Create and cleared before the titles are read, so the expected title must have
    // been taken over during creation. Clearing it also keeps it out of later tests.
    setMessageBoxCaption(QStringLiteral(u"テッサロ"));
    CDialog window(4712);
    CDialog page(4713);
    ASSERT_TRUE(window.Create());
    ASSERT_TRUE(page.Create());
    setMessageBoxCaption(QString());
    EXPECT_EQ(window.windowTitle(), QStringLiteral(u"テッサロ"));
    // The page keeps its empty title, because the program's name is given to the window alone.
    EXPECT_TRUE(page.windowTitle().isEmpty());
}

TEST_F(DialogTest, MissingTemplateFailsTheRun)
{
    // The fixture registers just template 900, so this number is not found. DoModal reports that
    // with -1, which differs from both IDOK and IDCANCEL.
    CDialog dlg(12345);
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_FALSE(dlg.Create());
}

}  // namespace
