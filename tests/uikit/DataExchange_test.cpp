// The exchange routines of the attribute dialogs, run in a dialog built from a
// template: text typed into the controls, the exchange run, the members read
// back, and on a refusal the message shown and the focus back on the control.

#include "platform/ui/MessageRecorder.h"
#include "platform/ui/RecordResources.h"
#include "platform/ui/TemplateRecords.h"

#include "uikit/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Strings.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>

using namespace test_ui;
using namespace platform::ui;

namespace {

// The template and ExchangeDialog's constructor both use this number, and SetUp registers the
// template under it; if they differ, Create finds no template.
constexpr unsigned kDialog = 910;
// DDX_Angle, DDX_FloatOneDecimal and DDX_ThreeRadio take no control id, so the template gives
// their controls the IDC_ constants. These local ids serve the routines that are told which
// control to use.
constexpr unsigned kLength = 1001, kScaled = 1002, kTitle = 1003, kName = 1004, kLeft = 1010, kRight = 1011;

DialogTemplate exchangeTemplate()
{
    auto edit = [](unsigned id, int y) { return control(ControlKind::Edit, id, {}, 50, y, 80, 12, st::TabStop); };
    auto radio = [](unsigned id, int x, int y, std::uint32_t style = 0) {
        return control(ControlKind::AutoRadioButton, id, QStringLiteral("R"), x, y, 30, 10, style);
    };
    // st::Group on kLeft and on IDC_THREE_RADIO_FIRST starts a new radio group at each. Without
    // the second one all five buttons would be one group, and checking one of the three would
    // clear the pair.
    return dialogTemplate(kDialog, QStringLiteral(u"属性"), 200, 150,
                          {edit(kLength, 5), edit(IDC_ANGLE_EDIT, 20), edit(IDC_ONE_DECIMAL_EDIT, 35),
                           edit(kScaled, 50), edit(kTitle, 65), edit(kName, 80),
                           radio(kLeft, 7, 95, st::Group | st::TabStop), radio(kRight, 40, 95),
                           radio(IDC_THREE_RADIO_FIRST, 7, 110, st::Group | st::TabStop),
                           radio(IDC_THREE_RADIO_SECOND, 40, 110), radio(IDC_THREE_RADIO_THIRD, 73, 110),
                           control(ControlKind::DefPushButton, 1, QStringLiteral("OK"), 90, 130, 50, 14, st::TabStop)});
}

// A dialog whose exchange is what the test gives it.
class ExchangeDialog : public CDialog {
public:
    ExchangeDialog() : CDialog(kDialog) {}
    // Filled by read and write just before they run UpdateData.
    std::function<void(CDataExchange*)> exchange;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        // SetUp creates the dialog before a test has supplied an exchange. Calling an empty
        // std::function throws, so the dialog has to work with none.
        if (exchange)
            exchange(pDX);
    }
};

// Each test hands read or write a closure that binds local variables to controls; UpdateData runs
// it through DoDataExchange in the chosen direction. The test then looks at the variables, the
// control text and the message boxes recorded in place of real ones.
class DataExchangeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The template and strings must be recorded before Create, which builds the controls from
        // them. The two messages keep their %d places, so the tests can check that the routines
        // fill in the right numbers in the right order.
        resources.dialogs[kDialog] = exchangeTemplate();
        resources.strings[33364] = QStringLiteral(u"%d 文字以上、%d文字以下で入力してください。");
        resources.strings[33411] = QStringLiteral(u"タイトルは%d文字（半角の場合は%d文字）以内で入力してください");
        resources.strings[38002] = QStringLiteral(u"度");
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on the
        // controls being there.
        ASSERT_TRUE(dlg.Create());
        // The dialog is shown and activated because type and expectRefusal both depend on keyboard
        // focus.
        dlg.show();
        dlg.activateWindow();
    }

    // Text arrives as the input method commits it, after the old text is selected.
    void type(unsigned id, const QString& text)
    {
        // The commit goes through the edit's own input handling, so its maximum length applies as
        // it does to a user's typing. A non-empty commit takes the place of the selected text, and
        // sendEvent delivers it before returning, so read can follow at once.
        auto* edit = dlg.GetDlgItemAs<QLineEdit>(id);
        edit->setFocus();
        edit->selectAll();
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(edit, &commit);
    }
    QString text(unsigned id) const { return dlg.GetDlgItemText(id); }
    bool read(std::function<void(CDataExchange*)> exchange)
    {
        // The closure refers to the test's local variables and stays in the dialog until the next
        // read or write replaces it. No exchange may run after those variables have gone out of
        // scope.
        dlg.exchange = std::move(exchange);
        // True is the direction from controls to variables. The result is false when a routine in
        // the exchange refused the input.
        return dlg.UpdateData(true);
    }
    bool write(std::function<void(CDataExchange*)> exchange)
    {
        dlg.exchange = std::move(exchange);
        return dlg.UpdateData(false);
    }
    // The focus went back to the control after one refusal with the given message.
    void expectRefusal(unsigned id, const QString& message, unsigned helpId)
    {
        // Checked first because the lines below index the first box. ASSERT leaves just this
        // helper when it fails; the calling test carries on.
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, message);
        EXPECT_EQ(boxes.boxes[0].helpId, helpId);
        // The mask keeps the icon bits of the message box type, so the choice of buttons does not
        // matter here.
        EXPECT_EQ(boxes.boxes[0].type & 0xF0, unsigned(MB_ICONEXCLAMATION));
        EXPECT_EQ(dlg.focusWidget(), dlg.GetDlgItem(id));
        // Emptied so that the next refusal in the same test is again counted from zero; the loops
        // call this helper several times.
        boxes.boxes.clear();
    }

    // Members are built in this order and destroyed in reverse, so the dialog goes first, while
    // the resources and the message recorder still exist.
    RecordResources resources;
    MessageRecorder boxes;
    ExchangeDialog dlg;
};

TEST_F(DataExchangeTest, LengthReadsANumberWithItsUnitAndRefusesText)
{
    double value = 0;
    const QString unit = QStringLiteral("mm");
    // The value is captured by reference, so one closure serves both directions: write shows what
    // the test has put in, read changes it.
    auto exchange = [&](CDataExchange* pDX) { DDX_TextLength(kLength, value, unit, pDX); };

    value = 1234.5;
    ASSERT_TRUE(write(exchange));
    EXPECT_EQ(text(kLength), QStringLiteral("1234.5mm"));
    // A third is written with fifteen significant digits, while 1234.5 above shows no trailing
    // zeros. The unit follows the number without a space.
    value = 1.0 / 3.0;
    ASSERT_TRUE(write(exchange));
    EXPECT_EQ(text(kLength), QStringLiteral("0.333333333333333mm"));

    // Leading blanks and the unit after the number are both accepted when reading.
    type(kLength, QStringLiteral("  250mm"));
    ASSERT_TRUE(read(exchange));
    EXPECT_EQ(value, 250.0);

    // Zero is a legal length and must be told apart from text that holds no number: "0" is taken,
    // while "-0" in the loop below is refused.
    type(kLength, QStringLiteral("0"));
    ASSERT_TRUE(read(exchange));
    EXPECT_EQ(value, 0.0);
    EXPECT_TRUE(boxes.boxes.empty());

    for (const char* refused : {"abc", "", "-0"}) {
        // Set to something none of the inputs stands for, so an overwritten value would be noticed
        // after the refusal.
        value = 7.0;
        type(kLength, QString::fromLatin1(refused));
        EXPECT_FALSE(read(exchange)) << refused;
        EXPECT_EQ(value, 7.0) << refused;
        expectRefusal(kLength, LoadString(IDS_PARSE_REAL), IDS_PARSE_REAL);
    }

    // Only the first 31 characters are read.
    type(kLength, QString(31, u'0') + QStringLiteral("5"));
    // All 32 characters together would read as 5, the first 31 zeros alone read as 0. The value is
    // still 7.0 from the loop, so the 0.0 must come from this read.
    ASSERT_TRUE(read(exchange));
    EXPECT_EQ(value, 0.0);
}

TEST_F(DataExchangeTest, AngleUsesItsControlAndTheDegreeUnit)
{
    double angle = -45.0;
    auto exchange = [&](CDataExchange* pDX) { DDX_Angle(angle, pDX); };
    // The degree sign comes from string 38002, which SetUp records; the routine is given no unit
    // by the caller.
    ASSERT_TRUE(write(exchange));
    EXPECT_EQ(text(IDC_ANGLE_EDIT), QStringLiteral(u"-45度"));
    type(IDC_ANGLE_EDIT, QStringLiteral(u"30.5度"));
    ASSERT_TRUE(read(exchange));
    EXPECT_EQ(angle, 30.5);
    // The unit without a number in front is refused, just as plain text is for a length.
    type(IDC_ANGLE_EDIT, QStringLiteral(u"度"));
    EXPECT_FALSE(read(exchange));
    expectRefusal(IDC_ANGLE_EDIT, LoadString(IDS_PARSE_REAL), IDS_PARSE_REAL);
}

TEST_F(DataExchangeTest, ScaledValuesShowDividedAndReadMultiplied)
{
    double scaled = 12345.0;
    // Writing divides by the factor and reading multiplies by it: 12345 / 100 shows as 123.45, and
    // 2.5 typed gives 2.5 * 100 = 250.
    auto exchange = [&](CDataExchange* pDX) { DDX_TextScaled(kScaled, 100.0, pDX, scaled); };
    ASSERT_TRUE(write(exchange));
    EXPECT_EQ(text(kScaled), QStringLiteral("123.45"));
    scaled = 300.0;
    ASSERT_TRUE(write(exchange));
    EXPECT_EQ(text(kScaled), QStringLiteral("3"));
    // No unit is passed to this routine, yet text after the number does not stop the read.
    type(kScaled, QStringLiteral("2.5cm"));
    ASSERT_TRUE(read(exchange));
    EXPECT_EQ(scaled, 250.0);
    // The digit in "cm2" does not help, since the number has to come first.
    for (const char* text : {"x", "", " ", "cm2"}) { // no number: refused, the value kept
        type(kScaled, QString::fromLatin1(text));
        EXPECT_FALSE(read(exchange)) << text;
        expectRefusal(kScaled, LoadString(IDS_PARSE_REAL), IDS_PARSE_REAL);
        EXPECT_EQ(scaled, 250.0) << text;
    }

    // ReadEditScaled reads in both directions and never writes the control.
    double read_ = 0;
    // The exchange runs in the writing direction, yet 4 * 10 = 40 arrives in the variable and the
    // control still shows 4.
    type(kScaled, QStringLiteral("4"));
    ASSERT_TRUE(write([&](CDataExchange* pDX) { ReadEditScaled(kScaled, 10.0, pDX, read_); }));
    EXPECT_EQ(read_, 40.0);
    EXPECT_EQ(text(kScaled), QStringLiteral("4"));

    float one = 1250.0f;
    // The control shows 1250 / 100 as 12.5 and 1200 / 100 as 12, without an empty decimal.
    auto oneDecimal = [&](CDataExchange* pDX) { DDX_FloatOneDecimal(100.0, pDX, one); };
    ASSERT_TRUE(write(oneDecimal));
    EXPECT_EQ(text(IDC_ONE_DECIMAL_EDIT), QStringLiteral("12.5"));
    one = 1200.0f;
    ASSERT_TRUE(write(oneDecimal));
    EXPECT_EQ(text(IDC_ONE_DECIMAL_EDIT), QStringLiteral("12"));
    // The single decimal concerns what is shown. Typed text is read with its full precision: 0.75
    // * 100 = 75, where rounding to 0.8 first would give 80.
    type(IDC_ONE_DECIMAL_EDIT, QStringLiteral("0.75"));
    ASSERT_TRUE(read(oneDecimal));
    EXPECT_FLOAT_EQ(one, 75.0f);
}

TEST_F(DataExchangeTest, TitleLengthCountsFullWidthCharactersTwice)
{
    QString title;
    // DDV_TitleLength is told no control id, so it has to follow the DDX_Text of the control it
    // checks. The refusal below must put the focus back on kTitle.
    auto exchange = [&](CDataExchange* pDX) {
        DDX_Text(pDX, kTitle, title);
        DDV_TitleLength(pDX, title);
    };
    // Forty half-width characters are exactly the limit and still pass.
    type(kTitle, QString(40, u'a'));
    ASSERT_TRUE(read(exchange));
    EXPECT_EQ(title, QString(40, u'a'));
    // The edit has this limit after a read alone; no write has run in this test.
    EXPECT_EQ(dlg.GetDlgItemAs<QLineEdit>(kTitle)->maxLength(), 40);

    // The edit's limit counts characters, so 25 of these would fit into 40. The check counts each
    // one twice, 25 * 2 = 50, and refuses them.
    const QString fullWidth = QString(25, QChar(u'あ'));
    dlg.GetDlgItemAs<QLineEdit>(kTitle)->setMaxLength(100);
    type(kTitle, fullWidth);
    EXPECT_FALSE(read(exchange));
    // The message names both limits, 20 full-width or 40 half-width characters. Its help id is a
    // number of its own, not the id of the string.
    expectRefusal(kTitle, QStringLiteral(u"タイトルは20文字（半角の場合は40文字）以内で入力してください"), 61716);

    // 20 * 2 = 40 meets the limit exactly.
    type(kTitle, QString(20, QChar(u'あ')));
    EXPECT_TRUE(read(exchange));
}

TEST_F(DataExchangeTest, TextLengthMustLieBetweenItsBounds)
{
    QString name;
    // The maximum comes before the text and the minimum after it, while the message names the
    // minimum first. Swapping 8 and 2 would compile without complaint.
    auto exchange = [&](CDataExchange* pDX) {
        DDX_Text(pDX, kName, name);
        DDV_MinMaxTextLength(pDX, 8, name, 2);
    };
    const QString message = QStringLiteral(u"2 文字以上、8文字以下で入力してください。");
    struct Case { const char16_t* text; bool ok; };
    // The eight Japanese characters pass with a maximum of 8, so this check counts every character
    // once, unlike the title check. The nine letters are one too many.
    for (const Case& c : {Case{u"ab", true}, Case{u"机と椅子の配置図", true}, Case{u"a", false},
                          Case{u"", false}, Case{u"abcdefghi", false}}) {
        // With the limit of 8 that the exchange can leave on the edit, the nine letters would be
        // cut to eight as they are typed and would then pass.
        dlg.GetDlgItemAs<QLineEdit>(kName)->setMaxLength(100);
        type(kName, QString::fromUtf16(c.text));
        EXPECT_EQ(read(exchange), c.ok) << QString::fromUtf16(c.text).toStdString();
        if (!c.ok)
            expectRefusal(kName, message, 33364);
    }
    // Writing only limits the edit.
    name = QStringLiteral("x");
    // One character is below the minimum of 2, yet writing succeeds without a message: a stored
    // value is shown as it is.
    ASSERT_TRUE(write(exchange));
    EXPECT_EQ(dlg.GetDlgItemAs<QLineEdit>(kName)->maxLength(), 8);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(DataExchangeTest, RadioPairsAndTriplesSetOneButtonAndReadItBack)
{
    int pair = 0;
    auto pairExchange = [&](CDataExchange* pDX) { DDX_TwoRadio(kLeft, pDX, kRight, pair); };
    // Any value other than 0 selects the right button, as 5 shows. The 0 stands between the other
    // two so that each write after the first has to move the mark.
    for (int value : {5, 0, 1}) {
        pair = value;
        ASSERT_TRUE(write(pairExchange));
        EXPECT_EQ(dlg.IsDlgButtonChecked(kLeft), value == 0 ? 1 : 0) << value;
        EXPECT_EQ(dlg.IsDlgButtonChecked(kRight), value == 0 ? 0 : 1) << value;
    }
    // The last write left the right button checked, so this click has to clear it through the
    // radio group.
    dlg.GetDlgItemAs<QRadioButton>(kLeft)->click();
    ASSERT_TRUE(read(pairExchange));
    EXPECT_EQ(pair, 0);

    int three = 0;
    auto threeExchange = [&](CDataExchange* pDX) { DDX_ThreeRadio(pDX, three); };
    const unsigned ids[3] = {IDC_THREE_RADIO_FIRST, IDC_THREE_RADIO_SECOND, IDC_THREE_RADIO_THIRD};
    for (int value : {2, 0, 1, -4}) {
        three = value;
        ASSERT_TRUE(write(threeExchange));
        // 0 and 1 select their own buttons; anything else falls to the third one, so -4 is written
        // like 2 and reads back as 2.
        const int expected = value == 0 || value == 1 ? value : 2;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(dlg.IsDlgButtonChecked(ids[i]), i == expected ? 1 : 0) << value;
        // A value no button stands for, so a read that left the variable alone would be seen.
        three = 9;
        ASSERT_TRUE(read(threeExchange));
        EXPECT_EQ(three, expected);
    }
    // No button checked reads 0.
    for (unsigned id : ids)
        dlg.CheckDlgButton(id, 0);
    // The variable still holds 2 from the round with -4, so the 0 shows that the read did set it.
    ASSERT_TRUE(read(threeExchange));
    EXPECT_EQ(three, 0);
}

TEST_F(DataExchangeTest, SetsWindowTextOnlyWhenItChanges)
{
    auto* edit = dlg.GetDlgItemAs<QLineEdit>(kLength);
    edit->setText(QStringLiteral("12"));
    int changes = 0;
    // Connected after the first setText, so the count starts with the calls under test.
    QObject::connect(edit, &QLineEdit::textChanged, [&changes] { ++changes; });
    SetWindowTextIfChanged(edit, QStringLiteral("12"));
    EXPECT_EQ(changes, 0);
    SetWindowTextIfChanged(edit, QStringLiteral("13"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(edit->text(), QStringLiteral("13"));
    // A null widget must be accepted and ignored; the test passes here by not crashing.
    SetWindowTextIfChanged(nullptr, QStringLiteral("x"));
}

} // namespace
