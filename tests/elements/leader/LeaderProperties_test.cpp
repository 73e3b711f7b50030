// The leader handler of the Properties command: one leader's dialog taking its
// text and style, several leaders' taking only the ticked values with the leader
// defaults written under the same flags.
#include "elements/ShellPropertiesTest.h"

#include "elements/leader/LeaderProperties.h"
#include "elements/leader/skSingleLeaderChangeDialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Runs EditLeaderProperties on selected leaders, with a callback standing in for the user at the
// dialog. Each test selects its leaders, registers an answer, calls edit(), then reads the live
// leaders and the defaults. The answer has to be registered before edit(), because it works on the
// dialog that edit() brings up. One selected leader is answered through the single dialog, two
// through the multi dialog.
class LeaderPropertiesTest : public elementtest::ShellPropertiesTest
{
protected:
    skLeader* addLeader(double y, const QString& text)
    {
        auto leader = std::make_unique<skLeader>();
        leader->m_layer = 3;
        leader->m_text = text;
        leader->m_textHeight = 400;
        leader->m_textColor = 0x0000FF;
        leader->m_points = {{0, y}, {500, y + 500}, {1500, y + 500}};
        return addTo(std::move(leader));
    }
    bool edit() { return EditLeaderProperties({list(), nullptr, &defaults}); }
};

TEST_F(LeaderPropertiesTest, OneLeaderTakesItsTextAndSize)
{
    addLeader(0, QStringLiteral("入口"))->Select();
    Answer<skSingleLeaderChangeDialog>([](skSingleLeaderChangeDialog& d) {
        EXPECT_EQ(d.m_size, 4.0);
        d.GetDlgItemAs<QPlainTextEdit>(d.IDC_TEXT)->setPlainText(QStringLiteral("出口"));
        d.GetDlgItemAs<QComboBox>(d.IDC_SIZE)->setEditText("6");
    });
    ASSERT_TRUE(edit());
    ASSERT_EQ(live<skLeader>().size(), 1u);
    EXPECT_EQ(live<skLeader>()[0]->m_text, QStringLiteral("出口"));
    // The dialog shows the stored height divided by 100: 400 came up as 4.0, and the typed 6 is
    // stored as 600.
    EXPECT_DOUBLE_EQ(live<skLeader>()[0]->m_textHeight, 600.0);
    ASSERT_TRUE(defaults.leader);
    EXPECT_TRUE(defaults.leader->heightFlag && defaults.leader->penFlag);
}

TEST_F(LeaderPropertiesTest, SeveralLeadersTakeOnlyTheTickedValues)
{
    addLeader(0, QStringLiteral("A"))->Select();
    addLeader(3000, QStringLiteral("B"))->Select();
    Answer<skMultiLeaderChangeDialog>([](skMultiLeaderChangeDialog& d) {
        auto* lift = d.GetDlgItemAs<QLineEdit>(d.IDC_TEXT_FLOAT);
        lift->setText("2.5");
        // Qt emits textEdited for typing but not for setText(), so the signal is raised by hand;
        // the tick on IDC_CHANGE_LIFT depends on it.
        emit lift->textEdited("2.5");
        EXPECT_EQ(d.IsDlgButtonChecked(d.IDC_CHANGE_LIFT), 1u);
        EXPECT_EQ(d.IsDlgButtonChecked(d.IDC_CHANGE_SIZE), 0u);
    });
    ASSERT_TRUE(edit());
    QStringList texts;
    for (const skLeader* leader : live<skLeader>()) {
        EXPECT_DOUBLE_EQ(leader->m_stringDistance, 2.5);
        EXPECT_DOUBLE_EQ(leader->m_textHeight, 400.0);
        texts << leader->m_text;
    }
    // Sorted so that the check does not depend on the order in which live() returns the leaders.
    texts.sort();
    EXPECT_EQ(texts, QStringList({"A", "B"}));
    // The size was left unticked, so its default flag stays clear just as the heights stay at 400.
    EXPECT_FALSE(defaults.leader->heightFlag);
    EXPECT_TRUE(defaults.leader->stringDistanceFlag);
}

} // namespace
