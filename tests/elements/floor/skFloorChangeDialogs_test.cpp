// The floor property dialogs built from the resource library: values taken
// from and handed back to the floor's attribute record (a sloped floor's also
// to its slab shape's), the face colour and font button shown as the values
// ask, the application's floor word, the limits, and the multi-floor
// dialog's change boxes.
#include "elements/floor/skFloorChangeDialogs.h"
#include "elements/floor/skMultiFloorChangeDialog.h"

#include "elements/ResourceDialogTest.h"
#include "elements/floor/FloorFixture.h"
#include "elements/floor/skFloorAttr.h"
#include "elements/slope/skShapeAttr.h"
#include "uikit/OwnerDrawButtons.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {

using Single = skSingleFloorChangeDialog;
using Rect = skSingleFloorRectChangeDialog;
using Multi = skMultiFloorChangeDialog;

// Fixture for the dialogs: it registers an application, builds attribute records to open a dialog
// with or to receive its values, and plays the user on the controls. A test calls SetAttr, then
// Create, works the controls, and takes the values back with UpdateData(true) and GetAttr.
class FloorDialogTest : public elementtest::ResourceDialogTest
{
protected:
    void SetUp() override
    {
        ResourceDialogTest::SetUp();
        // The dialogs' texts take their word for floor from this application, so it has to be
        // registered before a dialog is created.
        ModelServices::SetApplication(&application);
    }
    void TearDown() override
    {
        // application is a member of the fixture and dies with it, so the global pointer to it is
        // dropped here.
        ModelServices::SetApplication(nullptr);
        // The colour chooser is set for the whole class and would otherwise outlive the test that
        // installed it and answer in the next one.
        ColorIndexButtons::SetChooser(nullptr);
        ResourceDialogTest::TearDown();
    }
    // A floor record as a floor makes it: every flag set but the seats'.
    static std::unique_ptr<skFloorAttr> Record(skShapeAttr* shape = nullptr)
    {
        // The record takes over shape and keeps it in m_shape, so callers pass a freshly allocated
        // one and never delete it. Without one the record describes a flat floor.
        auto attr = std::make_unique<skFloorAttr>(shape);
        attr->m_lineStyle = 2;
        attr->m_lineColor = 0x102030;
        attr->m_hatchStyle = 0;
        attr->m_hatchColor = 0x405060;
        attr->m_name1 = QStringLiteral("会議室");
        attr->m_name2 = QStringLiteral("Room A");
        attr->m_height = -50;
        attr->m_thickness = 120;
        // The two halves get different colours, so that a test can tell which one the dialog's
        // single swatch shows.
        attr->m_colorUpper = 7;
        attr->m_colorLower = 8;
        attr->m_nameDisplay = 0;
        attr->m_fontName = QStringLiteral("IPAGothic");
        attr->m_fontSize = 5;
        attr->m_seats = 12;
        return attr;
    }
    // Receiver for GetAttr: with each floor flag at 0, a flag found at 1 afterwards was set by the
    // dialog. It carries a rectangle, so values meant for a sloped floor have a place to go too.
    static std::unique_ptr<skFloorAttr> Cleared()
    {
        auto attr = std::make_unique<skFloorAttr>(new skRectangleAttr);
        for (std::int32_t* flag : {&attr->m_lineStyleValid, &attr->m_lineWidthValid, &attr->m_lineColorValid,
                                   &attr->m_hatchStyleValid, &attr->m_hatchWidthValid, &attr->m_hatchColorValid,
                                   &attr->m_name1Valid, &attr->m_name2Valid, &attr->m_heightValid,
                                   &attr->m_thicknessValid, &attr->m_colorUpperValid, &attr->m_colorLowerValid,
                                   &attr->m_nameDisplayValid, &attr->m_fontValid, &attr->m_seatsValid})
            *flag = 0;
        return attr;
    }
    static void Type(CDialog& dialog, unsigned id, const QString& text)
    {
        auto* edit = dialog.GetDlgItemAs<QLineEdit>(id);
        edit->setText(text);
        // QLineEdit sends textEdited only for input by the user, not for setText, so the signal is
        // raised by hand to run the dialog's reaction to typing.
        emit edit->textEdited(text); // as the user's typing
    }
    static void Choose(CDialog& dialog, unsigned id, int index)
    {
        auto* combo = dialog.GetDlgItemAs<QComboBox>(id);
        combo->setCurrentIndex(index);
        // In the same way QComboBox sends activated only when the user picks an entry;
        // setCurrentIndex alone would not reach a handler tied to it.
        emit combo->activated(index);
    }
    // Asks isHidden and not isVisible, because a control in a dialog that is not on the screen
    // counts as not visible even when nobody has hidden it.
    static bool Shown(CDialog& dialog, unsigned id) { return !dialog.GetDlgItem(id)->isHidden(); }
    // Covers static texts as well as buttons, check boxes among them. Another kind of control
    // gives an empty string.
    static QString Label(CDialog& dialog, unsigned id)
    {
        QWidget* item = dialog.GetDlgItem(id);
        if (auto* label = qobject_cast<QLabel*>(item))
            return label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(item))
            return button->text();
        return {};
    }
    // Answers the font dialog that the font button opens.
    static void AnswerFontDialog(double size)
    {
        // The timer fires once an event loop runs, which is the loop of the modal font dialog. It
        // must therefore be started before the click, as the click returns only after the dialog
        // has closed. size is captured by value because this function has returned by then.
        QTimer::singleShot(0, [size] {
            auto* font = dynamic_cast<skFontSetting*>(QApplication::activeModalWidget());
            // If no font dialog came up this records a failure and leaves the lambda only; the
            // test itself goes on.
            ASSERT_NE(font, nullptr);
            font->GetDlgItemAs<QComboBox>(skFontSetting::IDC_SIZE)->setEditText(QString::number(size));
            // Ends the modal dialog as its OK button would, which lets the waiting click() return.
            font->OnOK();
        });
    }

    floortest::FloorApplication application;
};

} // namespace

TEST_F(FloorDialogTest, OneFloorShowsItsRecordAndHandsEveryValueBack)
{
    Single dialog;
    const auto in = Record();
    // The record goes in before Create, which then fills the controls from it.
    dialog.SetAttr(*in);
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("床のプロパティ"));
    EXPECT_EQ(dialog.GetDlgItemText(Single::IDC_NAME1), QStringLiteral("会議室"));
    EXPECT_EQ(dialog.GetDlgItemText(Single::IDC_HEIGHT), "-50");
    EXPECT_EQ(dialog.GetDlgItemText(Single::IDC_SEATS), "12");
    // The one swatch opens with the upper half's colour, 7; the lower half's 8 is not shown.
    EXPECT_EQ(dynamic_cast<ColorSwatchButton*>(dialog.GetDlgItem(Single::IDC_COLOR_3D))->GetColorIndex(), 7);
    // No fill: no face colour; no name shown: no font button.
    EXPECT_FALSE(Shown(dialog, Single::IDC_FACE_COLOR));
    EXPECT_FALSE(Shown(dialog, Single::IDC_FACE_LABEL));
    EXPECT_FALSE(Shown(dialog, Single::IDC_FONT_BUTTON));
    // Picking a fill style brings up the face colour at once, without an UpdateData in between.
    Choose(dialog, Single::IDC_HATCH_STYLE, 3);
    EXPECT_TRUE(Shown(dialog, Single::IDC_FACE_COLOR));
    Choose(dialog, Single::IDC_NAME_DISPLAY, 2);
    ASSERT_TRUE(Shown(dialog, Single::IDC_FONT_BUTTON));

    // The font button hands the label font to the font dialog and takes it back.
    AnswerFontDialog(7);
    dialog.GetDlgItemAs<QAbstractButton>(Single::IDC_FONT_BUTTON)->click();
    EXPECT_EQ(dialog.m_font.size, 7.0);
    // Answers in place of the colour picker: it writes the chosen index and returns true for
    // accepted. It has to be installed before the swatch is clicked.
    ColorIndexButtons::SetChooser([](std::int32_t& index, QWidget*) {
        index = 21;
        return true;
    });
    dialog.GetDlgItemAs<QAbstractButton>(Single::IDC_COLOR_3D)->click();
    Type(dialog, Single::IDC_NAME1, QStringLiteral("受付"));
    Type(dialog, Single::IDC_THICKNESS, "150");
    // Checks the controls and moves their contents into the dialog's members, from which GetAttr
    // then fills the record. Without this step the typed name and thickness would not arrive.
    ASSERT_TRUE(dialog.UpdateData(true));

    auto out = Cleared();
    dialog.GetAttr(*out);
    EXPECT_EQ(out->m_name1, QStringLiteral("受付"));
    // Not touched in the dialog, yet handed back: the dialog for one floor returns its values
    // whether or not they were edited.
    EXPECT_EQ(out->m_name2, QStringLiteral("Room A"));
    EXPECT_EQ(out->m_thickness, 150.0);
    EXPECT_EQ(out->m_height, -50.0);
    EXPECT_EQ(out->m_hatchStyle, 3);
    EXPECT_EQ(out->m_nameDisplay, 2);
    EXPECT_EQ(out->m_fontSize, 7.0);
    EXPECT_EQ(out->m_fontName, QStringLiteral("IPAGothic"));
    EXPECT_EQ(out->m_seats, 12);
    EXPECT_EQ(out->m_colorUpper, 21) << "one 3D colour for both halves";
    EXPECT_EQ(out->m_colorLower, 21);
    for (std::int32_t flag : {out->m_lineColorValid, out->m_hatchStyleValid, out->m_hatchColorValid, out->m_name1Valid,
                              out->m_name2Valid, out->m_heightValid, out->m_thicknessValid, out->m_colorUpperValid,
                              out->m_colorLowerValid, out->m_nameDisplayValid, out->m_fontValid, out->m_seatsValid})
        EXPECT_EQ(flag, 1);
    // The line style is carried, but it, the line width and the hatch width stay as they are on the floor.
    EXPECT_EQ(out->m_lineStyle, 2);
    // Flags are 0 or 1, so a sum of 0 shows in one comparison that none of the three is set.
    EXPECT_EQ(out->m_lineStyleValid + out->m_lineWidthValid + out->m_hatchWidthValid, 0);
    EXPECT_TRUE(messages.isEmpty());
}

// Tries values on both sides of the limits. A refused value must make UpdateData fail and also
// tell the user, while an accepted one stays silent.
TEST_F(FloorDialogTest, RefusesWhatIsOutOfRange)
{
    struct Case
    {
        unsigned id;
        QString text;
        bool accepted;
    };
    // Thickness starts at 1, so 0.5 is refused. Height may be negative but has to be a number.
    // Seats are refused at -1 and at 1000000, with 999999 still taken.
    const Case cases[] = {
        {Single::IDC_THICKNESS, "0.5", false},        {Single::IDC_THICKNESS, "1", true},
        {Single::IDC_HEIGHT, "-100000", true},        {Single::IDC_HEIGHT, "abc", false},
        {Single::IDC_SEATS, "1000000", false},        {Single::IDC_SEATS, "-1", false},
        {Single::IDC_SEATS, "999999", true},
    };
    for (const Case& c : cases) {
        // A new dialog for each case, so that a refused text does not stay in a field and fail the
        // next one.
        Single dialog;
        dialog.SetAttr(*Record());
        ASSERT_TRUE(dialog.Create());
        // Drops what earlier cases reported, so the check below sees this case's messages alone.
        messages.clear();
        Type(dialog, c.id, c.text);
        EXPECT_EQ(dialog.UpdateData(true), c.accepted) << c.id << " " << c.text.toStdString();
        EXPECT_EQ(messages.isEmpty(), c.accepted) << c.id << " " << c.text.toStdString();
    }
    // The names take at most 100 characters.
    Single dialog;
    dialog.SetAttr(*Record());
    ASSERT_TRUE(dialog.Create());
    // An overlong name is cut and not refused: of the 120 characters typed UpdateData keeps
    // kMaxNameLength and still succeeds.
    Type(dialog, Single::IDC_NAME2, QString(120, u'x'));
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.m_name2.size(), Single::kMaxNameLength);
}

TEST_F(FloorDialogTest, TheApplicationsFloorWordStandsForFloorInTheTexts)
{
    // An empty word stands for an application that names none; the texts then fall back to the
    // resource's own 床.
    for (const QString& word : {QString(), QStringLiteral("区画")}) {
        application.floorName = word;
        Single dialog;
        dialog.SetAttr(*Record());
        ASSERT_TRUE(dialog.Create());
        const QString floor = word.isEmpty() ? QStringLiteral("床") : word;
        EXPECT_EQ(dialog.windowTitle(), floor + QStringLiteral("のプロパティ"));
        EXPECT_EQ(Label(dialog, Single::IDC_HEIGHT_LABEL), floor + QStringLiteral("面の高さ(&H):"));
        EXPECT_EQ(Label(dialog, Single::IDC_NAME_LABELS[0]), floor + QStringLiteral("名称1(&F):"));

        Multi multi;
        multi.SetAttr(*Record());
        ASSERT_TRUE(multi.Create());
        EXPECT_EQ(multi.windowTitle(), floor + QStringLiteral("のプロパティ"));
        EXPECT_EQ(Label(multi, Multi::IDC_CHANGE_THICKNESS), floor + QStringLiteral("の厚さを変更する(&T)"));
        // This text does not mention the floor and so stays the same for either word.
        EXPECT_EQ(Label(multi, Multi::IDC_CHANGE_LINE_COLOR), QStringLiteral("線色を変更する(&C)"));
    }
}

TEST_F(FloorDialogTest, SlopedRectangularFloorEditsBothHeightsOfItsSlab)
{
    auto slope = new skRectangleAttr;
    slope->m_height = 0;
    slope->m_height2 = 300;
    // Differs from the 120 that Record gives the floor itself, so the 80 expected at the end can
    // come only from the slab's shape.
    slope->m_thickness = 80;
    const auto in = Record(slope);
    Rect dialog;
    dialog.SetAttr(*in);
    // The size is set on the dialog directly and later read back from it, apart from the attribute
    // record.
    dialog.m_width = 4000;
    dialog.m_depth = 3000;
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.m_sloped, 1);
    EXPECT_EQ(Label(dialog, Rect::IDC_RECT_HEIGHT_LABEL), QStringLiteral("床面の高さ1(&H):"));
    EXPECT_EQ(Label(dialog, Rect::IDC_HEIGHT2_LABEL), QStringLiteral("床面の高さ2(&I):"));
    EXPECT_TRUE(Shown(dialog, Rect::IDC_HEIGHT2));
    // The thickness field is hidden for a slope, but its value is still carried through to
    // GetAttr.
    EXPECT_FALSE(Shown(dialog, Rect::IDC_THICKNESS));
    EXPECT_FALSE(Shown(dialog, Rect::IDC_RECT_THICKNESS_LABEL));
    EXPECT_EQ(dialog.GetDlgItemText(Rect::IDC_HEIGHT2), "300");
    Type(dialog, Rect::IDC_HEIGHT2, "450.25");
    // Zero is refused and 0.01 is taken. The failed UpdateData leaves the dialog usable: the
    // second one succeeds and also brings in the height typed before.
    Type(dialog, RectSizeFields::IDC_WIDTH, "0");
    EXPECT_FALSE(dialog.UpdateData(true)) << "a width of 0";
    Type(dialog, RectSizeFields::IDC_WIDTH, "0.01");
    ASSERT_TRUE(dialog.UpdateData(true));

    // Starts from the floor thickness 120 that Record sets, which GetAttr has to replace with the
    // slab's 80.
    auto out = Record(new skRectangleAttr);
    dialog.GetAttr(*out);
    const auto* shape = dynamic_cast<const skRectangleAttr*>(out->m_shape.get());
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->m_height2, 450.25);
    EXPECT_EQ(shape->m_thickness, 80.0);
    // A sum of 3 means that each of the three flags is set.
    EXPECT_EQ(shape->m_heightValid + shape->m_height2Valid + shape->m_thicknessValid, 3);
    EXPECT_EQ(out->m_thickness, 80.0) << "the floor takes the slab's values too";
    EXPECT_EQ(dialog.m_width, 0.01);

    // A flat rectangular floor has one height and its thickness.
    Rect flat;
    // Record without a shape makes the same dialog class open in its flat form.
    flat.SetAttr(*Record());
    ASSERT_TRUE(flat.Create());
    EXPECT_EQ(flat.m_sloped, 0);
    EXPECT_FALSE(Shown(flat, Rect::IDC_HEIGHT2));
    EXPECT_TRUE(Shown(flat, Rect::IDC_THICKNESS));
    EXPECT_EQ(Label(flat, Rect::IDC_RECT_HEIGHT_LABEL), QStringLiteral("床面の高さ(&H):"));
}

TEST_F(FloorDialogTest, SeveralFloorsRefuseAThicknessTheOneFloorDialogRefuses)
{
    // Only the first entry names std::pair; the braces after it are converted to that type. The
    // values lie around the lower limit of 1 and just above an upper one.
    for (const auto& [text, accepted] : {std::pair{"0", false}, {"-20", false}, {"1", true}, {"1000001", false}}) {
        Multi dialog;
        dialog.SetAttr(*Record());
        ASSERT_TRUE(dialog.Create());
        messages.clear();
        Type(dialog, Multi::IDC_THICKNESS, text);
        EXPECT_EQ(dialog.UpdateData(true), accepted) << text;
        // A refusal is reported exactly once.
        EXPECT_EQ(messages.size(), accepted ? 0 : 1) << text;
    }
}

// The dialog for several floors applies a value only if its change box is ticked. Editing a
// control ticks its box: the test ticks none itself, yet the edited values come out with their
// flags set.
TEST_F(FloorDialogTest, SeveralFloorsChangeOnlyWhatWasTicked)
{
    Multi dialog;
    // Before SetAttr no hatch style is chosen, which -1 stands for.
    EXPECT_EQ(dialog.m_hatchStyle, -1);
    dialog.SetAttr(*Record());
    // The record holds 12 seats, but the dialog does not offer the first floor's number for all of
    // them.
    EXPECT_EQ(dialog.m_seats, 0) << "the seats open at 0";
    ASSERT_TRUE(dialog.Create());
    EXPECT_FALSE(Shown(dialog, Multi::IDC_HEIGHT2)) << "no slope";
    EXPECT_FALSE(Shown(dialog, Multi::IDC_FACE_COLOR)) << "no fill";
    // Loading the record and filling the controls must not tick a box, or every selected floor
    // would take over the first one's values unasked.
    for (unsigned box : {Multi::IDC_CHANGE_LINE_COLOR, Multi::IDC_CHANGE_HATCH_STYLE, Multi::IDC_CHANGE_COLOR_3D,
                         Multi::IDC_CHANGE_NAME1, Multi::IDC_CHANGE_NAME2, Multi::IDC_CHANGE_HEIGHT,
                         Multi::IDC_CHANGE_THICKNESS, Multi::IDC_CHANGE_NAME_DISPLAY, Multi::IDC_CHANGE_FONT,
                         Multi::IDC_CHANGE_SEATS})
        EXPECT_EQ(dialog.IsDlgButtonChecked(box), 0) << box;

    Type(dialog, Multi::IDC_HEIGHT, "30");
    Type(dialog, Multi::IDC_SEATS, "4");
    Choose(dialog, Multi::IDC_HATCH_STYLE, 1);
    EXPECT_TRUE(Shown(dialog, Multi::IDC_FACE_COLOR));
    // Queued before the click, which blocks until the font dialog is answered.
    AnswerFontDialog(10);
    dialog.GetDlgItemAs<QAbstractButton>(Multi::IDC_FONT_BUTTON)->click();
    ColorIndexButtons::SetChooser([](std::int32_t& index, QWidget*) {
        index = 3;
        return true;
    });
    dialog.GetDlgItemAs<QAbstractButton>(Multi::IDC_COLOR_3D)->click();
    // Typed but unticked by hand: not applied.
    Type(dialog, Multi::IDC_NAME1, QStringLiteral("別名"));
    // Has to follow the typing, since typing ticks the box again. The text stays in the field and
    // is left out by the box alone.
    dialog.CheckDlgButton(Multi::IDC_CHANGE_NAME1, 0);
    ASSERT_TRUE(dialog.UpdateData(true));

    auto out = Cleared();
    dialog.GetAttr(*out);
    EXPECT_EQ(out->m_heightValid, 1);
    EXPECT_EQ(out->m_height, 30.0);
    EXPECT_EQ(out->m_seatsValid, 1);
    EXPECT_EQ(out->m_seats, 4);
    EXPECT_EQ(out->m_hatchStyleValid, 1);
    EXPECT_EQ(out->m_fontValid, 1);
    EXPECT_EQ(out->m_fontSize, 10.0);
    EXPECT_EQ(out->m_colorUpper, 3);
    EXPECT_EQ(out->m_colorLower, 3);
    // One tick for the 3D colour covers both halves.
    EXPECT_EQ(out->m_colorUpperValid + out->m_colorLowerValid, 2);
    EXPECT_EQ(out->m_name1Valid, 0);
    // The value itself is not written either, not just its flag left at 0.
    EXPECT_TRUE(out->m_name1.isEmpty());
    // Nothing in this group was ticked, or the dialog has no say over it, as with the line style
    // and the two widths; a sum of 0 covers all eight flags.
    EXPECT_EQ(out->m_thicknessValid + out->m_name2Valid + out->m_nameDisplayValid + out->m_lineColorValid +
                  out->m_hatchColorValid + out->m_lineStyleValid + out->m_lineWidthValid + out->m_hatchWidthValid,
              0);
    const auto* shape = dynamic_cast<const skRectangleAttr*>(out->m_shape.get());
    EXPECT_EQ(shape->m_heightValid, 1) << "a sloped floor among them takes the height too";
    // The slab shape follows the same boxes as the floor: the ticked height reaches it, the
    // unticked thickness does not.
    EXPECT_EQ(shape->m_thicknessValid, 0);

    // The first floor sloped: the two heights in place of the thickness.
    auto slope = new skRectangleAttr;
    // The other height stays at its default, so the two ends differ and the slab slopes.
    slope->m_height2 = 200;
    Multi sloped;
    sloped.SetAttr(*Record(slope));
    ASSERT_TRUE(sloped.Create());
    // With a slope first, the height's change box is renamed to the first of two heights and a
    // second box appears for the other.
    EXPECT_EQ(Label(sloped, Multi::IDC_CHANGE_HEIGHT), QStringLiteral("床面の高さ1を変更する(&H)"));
    EXPECT_TRUE(Shown(sloped, Multi::IDC_HEIGHT2));
    EXPECT_TRUE(Shown(sloped, Multi::IDC_CHANGE_HEIGHT2));
    EXPECT_FALSE(Shown(sloped, Multi::IDC_THICKNESS));
}
