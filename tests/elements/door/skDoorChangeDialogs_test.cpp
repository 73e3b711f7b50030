// The door property dialogs built from the resource library: their limits as a
// table, the catalogue entry's text, and the several-door dialog's boxes.
#include "elements/door/skDoorChangeDialogs.h"

#include "elements/ResourceDialogTest.h"
#include "elements/door/skDoorMaster.h"

#include <QLineEdit>

namespace {

// The base fixture's messages list, which the tests clear and count, records what a dialog says
// when it refuses a value.
class DoorDialogTest : public elementtest::ResourceDialogTest
{
protected:
    // QLineEdit emits textEdited for a user's typing and not for setText, so the signal is sent by
    // hand. Without it a dialog that listens for edits would miss the change.
    static void Type(CDialog& dialog, unsigned id, const QString& text)
    {
        auto* edit = dialog.GetDlgItemAs<QLineEdit>(id);
        edit->setText(text);
        emit edit->textEdited(text);
    }
};

TEST_F(DoorDialogTest, OneDoorsLimits)
{
    struct Case
    {
        unsigned control;
        const char* text;
        bool accepted;
    };
    using D = skSingleDoorChangeDialog;
    // Width 9 fails and 10 passes, which fixes the lower limit. The bottom height may be negative
    // down to a limit between -500 and -1000001, and an empty field is refused like text that is
    // no number.
    const Case cases[] = {
        {D::IDC_WIDTH, "9", false},       {D::IDC_WIDTH, "10", true},     {D::IDC_WIDTH, "abc", false},
        {D::IDC_HEIGHT, "1000001", false}, {D::IDC_BOTTOM, "-500", true}, {D::IDC_BOTTOM, "-1000001", false},
        {D::IDC_BOTTOM, "", false},
    };
    for (const Case& c : cases) {
        // Each case gets a new dialog with valid sizes, so a refusal can come from the one field
        // typed into.
        D dialog;
        dialog.m_width = 800;
        dialog.m_height = 2000;
        ASSERT_TRUE(dialog.Create());
        messages.clear();
        Type(dialog, c.control, c.text);
        EXPECT_EQ(dialog.UpdateData(true), c.accepted) << c.control << " " << c.text;
        EXPECT_EQ(messages.size(), c.accepted ? 0 : 1) << c.control << " " << c.text;
    }
}

TEST_F(DoorDialogTest, TheCatalogueEntrysText)
{
    skDoorMaster master(QStringLiteral("片開き"));
    master.Maker = QStringLiteral("テッサロ");
    master.Name = {QStringLiteral("左開き"), QStringLiteral("右開き")};
    master.Number = {QStringLiteral("D-1L"), QStringLiteral("D-1R")};
    master.Spec = {QStringLiteral("木製"), QStringLiteral("木製")};
    master.PriceText = QStringLiteral("52000.8");
    // Index 1 picks the second name, number and spec. The price is cut at the decimal point:
    // 52000.8 gives 52000, not 52001.
    EXPECT_EQ(skSingleDoorChangeDialog::InfoText(master, 1),
              QStringLiteral(u"メーカー名：テッサロ\r\n品名：右開き\r\n品番：D-1R\r\n諸仕様：木製\r\n価格：52000"));

    skSingleDoorChangeDialog dialog;
    dialog.m_width = dialog.m_height = 800;
    dialog.m_info = skSingleDoorChangeDialog::InfoText(master, 0);
    ASSERT_TRUE(dialog.Create());
    EXPECT_TRUE(dialog.GetDlgItemText(skSingleDoorChangeDialog::IDC_INFO).contains(QStringLiteral("D-1L")));
}

TEST_F(DoorDialogTest, SeveralDoorsTickTheSizeTyped)
{
    skMultiDoorChangeDialog dialog;
    dialog.m_width = 800;
    dialog.m_height = 2000;
    ASSERT_TRUE(dialog.Create());
    // Filling the fields in Create must not tick a box; only an edit does.
    EXPECT_EQ(dialog.IsDlgButtonChecked(skMultiDoorChangeDialog::IDC_CHANGE_WIDTH), 0u);
    Type(dialog, skMultiDoorChangeDialog::IDC_BOTTOM, "300");
    ASSERT_TRUE(dialog.UpdateData(true));
    const skDoorChange change = dialog.Change(dialog.m_changeWidth, dialog.m_changeHeight, dialog.m_changeBottom);
    EXPECT_FALSE(change.setWidth || change.setHeight);
    EXPECT_TRUE(change.setBottom);
    EXPECT_EQ(change.bottom, 300.0);
}

} // namespace
