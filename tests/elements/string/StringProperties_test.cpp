// The text handler of the Properties command: one text's dialog taking every
// value (the size back in plan units, the text put in the history), several
// texts taking only the ticked values, an empty text refused.
#include "elements/ceiling/ShellFixture.h"

#include "elements/PropertyDialogTest.h"
#include "elements/string/StringProperties.h"
#include "elements/string/skStringDialog.h"
#include "uikit/ComboFillers.h"

#include <QAbstractButton>

namespace {

// Runs the Properties command on texts in a list and answers its dialog from code. A test adds and
// selects texts, registers an answer for the dialog class it expects, and then calls edit, which
// opens the dialog and applies the result. Changed texts are new copies, so results are read
// through texts() from the live members. The text history and the remembered defaults are recorded
// in the fixture as well.
class StringPropertiesTest : public shelltest::ShellTest, public elementtest::DialogAnswers
{
protected:
    void SetUp() override
    {
        resources.Load();
        if (!resources.source)
            GTEST_SKIP() << "libRes.so is not built in this tree";
        // The adder is held outside the fixture and captures this, so TearDown has to clear it
        // before the fixture goes away. Clearing also happens after a skipped set-up.
        StringHistory::SetAdder([this](const QString& text) { history << text; });
    }
    void TearDown() override
    {
        StringHistory::SetAdder({});
        resources.Unload();
    }

    // Each text is added in a step of its own and marked as born in that step, so the edit later
    // works on texts that already exist.
    skString* addText(const QString& text, std::uint32_t color)
    {
        auto added = std::make_unique<skString>(3, 0, skPoint{0, 0}, 0, 0, color, text, QStringLiteral("Sans"), 400.0,
                                                0.0);
        list().NextStep();
        added->SetBornAtLast(list());
        return add(std::move(added));
    }
    std::vector<skString*> texts()
    {
        std::vector<skString*> out;
        for (skPrimitive* member : list().GetAliveMembers())
            if (auto* text = dynamic_cast<skString*>(member))
                out.push_back(text);
        return out;
    }
    bool edit() { return EditStringProperties({list(), nullptr, &defaults}); }
    // Setting the text from code does not send textEdited, which Qt reserves for typing. It is
    // sent by hand so that the dialog reacts as it would to a user.
    static void TypeInCombo(CDialog& d, unsigned id, const QString& text)
    {
        auto* combo = d.GetDlgItemAs<QComboBox>(id);
        combo->setEditText(text);
        emit combo->lineEdit()->textEdited(text);
    }

    elementtest::ResourceDialogs resources;
    elementtest::RecordedDefaults defaults;
    QStringList history;
};

TEST_F(StringPropertiesTest, OneTextTakesEveryValue)
{
    addText(QStringLiteral("会議室"), 0x0000FF)->Select();
    Answer<skSingleStrChangeDialog>([](skSingleStrChangeDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral(u"文字のプロパティ"));
        EXPECT_EQ(d.GetDlgItemAs<QComboBox>(d.IDC_TEXT)->currentText(), QStringLiteral(u"会議室"));
        // A text 400 plan units high shows as 4, so one millimetre stands for 100 units. The 6
        // typed below comes back as 600.
        EXPECT_EQ(d.m_height, 4.0) << "drawing millimetres";
        TypeInCombo(d, d.IDC_TEXT, QStringLiteral(u"応接室"));
        TypeInCombo(d, d.IDC_SIZE, QStringLiteral("6"));
        d.GetDlgItemAs<QAbstractButton>(d.IDC_BOLD)->click();
    });
    ASSERT_TRUE(edit());
    ASSERT_EQ(texts().size(), 1u);
    const skString* copy = texts()[0];
    EXPECT_EQ(copy->m_text, QStringLiteral(u"応接室"));
    EXPECT_DOUBLE_EQ(copy->m_height, 600.0);
    EXPECT_EQ(copy->m_style, skString::StyleBold);
    EXPECT_EQ(history, QStringList{QStringLiteral(u"応接室")});
    ASSERT_TRUE(defaults.text);
    EXPECT_TRUE(defaults.text->styleFlag && !defaults.text->hAlignFlag);

    // The history keeps its one entry, which shows that a refused text is not recorded.
    Answer<skSingleStrChangeDialog>([](skSingleStrChangeDialog& d) { TypeInCombo(d, d.IDC_TEXT, QString()); });
    EXPECT_FALSE(edit());
    EXPECT_TRUE(refused);
    EXPECT_EQ(history.size(), 1);
}

TEST_F(StringPropertiesTest, SeveralTextsTakeOnlyTheTickedValues)
{
    addText(QStringLiteral("A"), 0x0000FF)->Select();
    addText(QStringLiteral("B"), 0x00FF00)->Select();
    Answer<skMultiStrChangeDialog>([](skMultiStrChangeDialog& d) {
        for (unsigned box : {d.IDC_CHANGE_TEXT, d.IDC_CHANGE_FONT, d.IDC_CHANGE_SIZE, d.IDC_CHANGE_COLOR,
                             d.IDC_CHANGE_ANGLE, d.IDC_CHANGE_STYLE})
            EXPECT_EQ(d.IsDlgButtonChecked(box), 0u) << box;
        // Typing a size ticks its box by itself, and clicking italic does the same for the style.
        // The other boxes stay clear, so their values must not reach the texts.
        TypeInCombo(d, d.IDC_SIZE, QStringLiteral("8"));
        EXPECT_EQ(d.IsDlgButtonChecked(d.IDC_CHANGE_SIZE), 1u);
        d.GetDlgItemAs<QAbstractButton>(d.IDC_ITALIC)->click();
        EXPECT_EQ(d.IsDlgButtonChecked(d.IDC_CHANGE_STYLE), 1u);
    });
    ASSERT_TRUE(edit());
    QStringList words;
    for (const skString* text : texts()) {
        EXPECT_DOUBLE_EQ(text->m_height, 800.0);
        EXPECT_EQ(text->m_style, skString::StyleItalic);
        words << text->m_text;
    }
    // Sorted so that the check does not depend on the order in which the changed copies stand in
    // the list.
    words.sort();
    EXPECT_EQ(words, QStringList({"A", "B"})) << "the text was not ticked";
}

} // namespace
