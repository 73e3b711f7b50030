// The dimension handler of the Properties command and its two dialogs: a
// typed text locks itself on the dimension, the text's length and the sizes'
// ranges are checked, several dimensions take only the ticked values (never
// the text) and the dimension defaults follow the same flags.
#include "elements/ShellPropertiesTest.h"

#include "elements/dimension/DimensionProperties.h"
#include "elements/dimension/skDimChangeDialogs.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

namespace {

// Runs EditDimensionProperties on selected dimensions and answers the single or the multiple
// dialog it opens. An answer is registered before edit() and works the controls; afterwards the
// test looks at the living dimensions, the refusal flag, the messages and the defaults that were
// passed on. Dimensions are fetched again through live after an edit or an undo, not through
// pointers kept from before.
class DimensionPropertiesTest : public elementtest::ShellPropertiesTest
{
protected:
    // Builds a horizontal dimension 3000 long with its third point 500 further in y. An empty text
    // leaves it unlocked, any other text locks it, and this is settled before Recalculate so that
    // the lock is already known there.
    skDimension* addDimension(double y, const QString& text)
    {
        auto dimension = std::make_unique<skDimension>(3, 0, skDimension::Horizontal, 0, 1, 0, 0x0000FF, 0xFF0000,
                                                       QStringLiteral("ＭＳ ゴシック"), 250);
        dimension->m_points[0] = {0, y};
        dimension->m_points[1] = {3000, y};
        dimension->m_points[2] = {0, y + 500};
        dimension->m_text = text;
        dimension->m_textLocked = text.isEmpty() ? 0 : 1;
        dimension->Recalculate(true);
        return addTo(std::move(dimension));
    }
    bool edit() { return EditDimensionProperties({list(), nullptr, &defaults}); }
};

TEST_F(DimensionPropertiesTest, ATypedTextLocksItselfUnlessTheBoxIsClearedAgain)
{
    skDimension* first = addDimension(0, QString());
    first->Select();
    // A copy of the text from before the edit, needed later to tell whether the undo restored it.
    const QString measured = first->m_text;
    Answer<skSingleDimChangeDialog>([](skSingleDimChangeDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("寸法線のプロパティ"));
        // The dialog's size is the stored text height divided by 100: 250 shows as 2.5, and the
        // 4.25 entered below comes back as 425.
        EXPECT_EQ(d.m_size, 2.5);
        EXPECT_EQ(d.IsDlgButtonChecked(d.IDC_LOCK), 0u);
        Type(d, d.IDC_TEXT, QStringLiteral("有効 3000"));
        EXPECT_EQ(d.IsDlgButtonChecked(d.IDC_LOCK), 1u) << "editing the text ticks the lock";
        // The size is typed into the editable combo box, so it is not limited to the listed
        // entries.
        d.GetDlgItemAs<QComboBox>(d.IDC_SIZE)->setEditText("4.25");
        Choose(d, d.IDC_LINE_TYPE, 2);
    });
    ASSERT_TRUE(edit());
    ASSERT_EQ(live<skDimension>().size(), 1u);
    const skDimension& changed = *live<skDimension>()[0];
    EXPECT_EQ(changed.m_text, QStringLiteral("有効 3000"));
    EXPECT_EQ(changed.m_textLocked, 1);
    EXPECT_DOUBLE_EQ(changed.m_textHeight, 425.0);
    EXPECT_EQ(changed.m_lineStyle, 2);
    EXPECT_EQ(changed.m_lineWidth, 1) << "the line type leaves the width class";
    ASSERT_TRUE(defaults.dimension);
    EXPECT_TRUE(defaults.dimension->heightFlag && defaults.dimension->lineColorFlag);

    // A single Undo has to bring the old text back, which shows that text, size and line type were
    // changed in one step.
    list().Undo();
    ASSERT_EQ(live<skDimension>().size(), 1u);
    EXPECT_EQ(live<skDimension>()[0]->m_text, measured) << "one undo step";

    live<skDimension>()[0]->Select();
    Answer<skSingleDimChangeDialog>([](skSingleDimChangeDialog& d) {
        Type(d, d.IDC_TEXT, QStringLiteral("仮"));
        // The order matters: typing ticks the lock, so clearing it first would leave it ticked in
        // the end.
        d.CheckDlgButton(d.IDC_LOCK, 0);
    });
    ASSERT_TRUE(edit());
    EXPECT_EQ(live<skDimension>()[0]->m_textLocked, 0);
}

TEST_F(DimensionPropertiesTest, OneDimensionsValuesAreChecked)
{
    // A null text marks the row for the overlong text, which is built in the answer; an empty
    // string is a row of its own.
    struct Case
    {
        unsigned control;
        const char* text;
        const char* what;
    };
    const Case cases[] = {
        {skDimDialogValues::IDC_TEXT, "", "a dimension needs a text"},
        {skDimDialogValues::IDC_TEXT, nullptr, "at most 100 characters"},
        {skDimDialogValues::IDC_SIZE, "abc", "a size that is no number"},
        {skDimDialogValues::IDC_SIZE, "101", "the size up to 100"},
        {skDimDialogValues::IDC_PUSH_SIZE, "10.5", "the extension up to 10"},
        {skDimDialogValues::IDC_DISTANCE, "-1", "the margin from 0"},
        {skDimDialogValues::IDC_TEXT_FLOAT, "x", "a lift that is no number"},
    };
    // One dimension serves every row, because a refused edit must leave both its text and its
    // selection as they were.
    addDimension(0, QStringLiteral("A"))->Select();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each row so that exactly one message can be expected from each refusal.
        resources.messages.clear();
        Answer<skSingleDimChangeDialog>([&](skSingleDimChangeDialog& d) {
            if (c.control == d.IDC_SIZE)
                d.GetDlgItemAs<QComboBox>(d.IDC_SIZE)->setEditText(c.text);
            else if (c.text)
                d.SetDlgItemText(c.control, c.text);
            else { // past the edit's own limit, as text put in by the program could be
                // QLineEdit cuts text to its maximum length. With the limit at 200 the 101
                // characters get through, one more than the handler accepts.
                d.GetDlgItemAs<QLineEdit>(c.control)->setMaxLength(200);
                d.SetDlgItemText(c.control, QString(101, u'字'));
            }
        });
        EXPECT_FALSE(edit());
        EXPECT_TRUE(refused);
        EXPECT_EQ(resources.messages.size(), 1);
        EXPECT_EQ(live<skDimension>()[0]->m_text, QStringLiteral("A"));
    }
    // Counted after all the rows, so not one of the refused edits may have passed defaults on.
    EXPECT_EQ(defaults.calls, 0);
}

TEST_F(DimensionPropertiesTest, SeveralDimensionsTakeOnlyTheTickedValues)
{
    addDimension(0, QStringLiteral("A"))->Select();
    addDimension(3000, QStringLiteral("B"))->Select();
    Answer<skMultiDimChangeDialog>([](skMultiDimChangeDialog& d) {
        for (unsigned box : {d.IDC_CHANGE_LOCK, d.IDC_CHANGE_LINE_TYPE, d.IDC_CHANGE_LINE_COLOR, d.IDC_CHANGE_FONT,
                             d.IDC_CHANGE_SIZE, d.IDC_CHANGE_TEXT_COLOR, d.IDC_CHANGE_STYLE, d.IDC_CHANGE_PUSH_SIZE,
                             d.IDC_CHANGE_DISTANCE, d.IDC_CHANGE_LIFT})
            EXPECT_EQ(d.IsDlgButtonChecked(box), 0u) << box;
        Type(d, d.IDC_PUSH_SIZE, "4");
        EXPECT_EQ(d.IsDlgButtonChecked(d.IDC_CHANGE_PUSH_SIZE), 1u);
        Type(d, d.IDC_TEXT_FLOAT, "3");
        d.CheckDlgButton(d.IDC_CHANGE_LIFT, 0); // cleared by hand: the lift stays out
        d.CheckDlgButton(d.IDC_BOLD, 1);
        // Setting a button's state is not a click in Qt, so clicked is emitted by hand; the
        // style's change box is expected to react to it.
        emit d.GetDlgItemAs<QAbstractButton>(d.IDC_BOLD)->clicked();
        EXPECT_EQ(d.IsDlgButtonChecked(d.IDC_CHANGE_STYLE), 1u);
    });
    ASSERT_TRUE(edit());
    QStringList texts;
    for (const skDimension* dimension : live<skDimension>()) {
        EXPECT_DOUBLE_EQ(dimension->m_linePushSize, 4.0);
        EXPECT_DOUBLE_EQ(dimension->m_stringDistance, 0.5);
        // Bold alone gives style 2. The height below stays at the 250 it was created with, as its
        // box was left clear.
        EXPECT_EQ(dimension->m_textStyle, 2);
        EXPECT_DOUBLE_EQ(dimension->m_textHeight, 250.0);
        texts << dimension->m_text;
    }
    // Sorted because the order of the dimensions after the edit is not part of what is tested.
    texts.sort();
    EXPECT_EQ(texts, QStringList({"A", "B"})) << "the texts stay";
    ASSERT_TRUE(defaults.dimension);
    // The flags in the defaults mirror the boxes: style was ticked, size was not, and the text
    // flag stays clear for several dimensions.
    EXPECT_TRUE(defaults.dimension->styleFlag);
    EXPECT_FALSE(defaults.dimension->heightFlag || defaults.dimension->textFlag);
}

} // namespace
