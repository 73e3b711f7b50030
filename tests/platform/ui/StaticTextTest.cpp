// Static texts whose "&" marks the access key, from the template or set while the dialog runs: no
// "&" on the screen, "&&" shows one, Alt+letter moves the focus to the control after the static.

#include "RecordResources.h"
#include "TemplateRecords.h"

#include "platform/ui/Dialog.h"
#include "support/WindowWait.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace test_ui;
using namespace platform::ui;

namespace {

constexpr unsigned kLabelDialog = 901;
constexpr unsigned SS_NOPREFIX = 0x80;
constexpr unsigned kTemplateLabel = 1100, kFirstLabel = 1102, kSecondLabel = 1104, kNoPrefixLabel = 1106,
                   kLastLabel = 1108;
constexpr unsigned kTemplateEdit = 1101, kFirstEdit = 1103, kSecondEdit = 1105, kNoPrefixEdit = 1107;

DialogTemplate labelDialogTemplate()
{
    return dialogTemplate(kLabelDialog, QStringLiteral(u"図面のプロパティ"), 200, 110,
                          {
                              control(ControlKind::LText, kTemplateLabel, QStringLiteral(u"幅(&W):"), 7, 7, 50, 8),
                              control(ControlKind::Edit, kTemplateEdit, {}, 60, 5, 60, 12, st::TabStop),
                              control(ControlKind::LText, kFirstLabel, {}, 7, 22, 50, 8),
                              control(ControlKind::Edit, kFirstEdit, {}, 60, 20, 60, 12, st::TabStop),
                              control(ControlKind::LText, kSecondLabel, {}, 7, 37, 50, 8),
                              control(ControlKind::Edit, kSecondEdit, {}, 60, 35, 60, 12, st::TabStop),
                              control(ControlKind::LText, kNoPrefixLabel, {}, 7, 52, 50, 8, SS_NOPREFIX),
                              control(ControlKind::Edit, kNoPrefixEdit, {}, 60, 50, 60, 12, st::TabStop),
                              control(ControlKind::DefPushButton, 1, QStringLiteral("OK"), 140, 90, 50, 14,
                                      st::TabStop),
                              control(ControlKind::LText, kLastLabel, {}, 7, 70, 50, 8),
                          });
}

class LabelDialog : public CDialog {
public:
    LabelDialog() : CDialog(kLabelDialog) {}
};

// What a label of the dialog draws.
QImage drawn(QLabel* label)
{
    return label->grab().toImage();
}

// What a label of the same place, font and alignment draws when it shows `text` as it stands.
QImage drawnAsItStands(QLabel* like, const QString& text)
{
    QLabel plain(text, like->parentWidget());
    plain.setTextFormat(Qt::PlainText);
    plain.setWordWrap(like->wordWrap());
    plain.setAlignment(like->alignment());
    plain.setGeometry(like->geometry());
    return drawn(&plain);
}

class StaticTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resources.dialogs[kLabelDialog] = labelDialogTemplate();
        ASSERT_TRUE(dlg.Create());
        dlg.SetDlgItemText(kFirstLabel, QStringLiteral(u"R&&D(&A):"));
        dlg.SetDlgItemText(kSecondLabel, QStringLiteral(u"図面名(&B):"));
        dlg.SetDlgItemText(kNoPrefixLabel, QStringLiteral(u"R&D(&C):"));
        dlg.SetDlgItemText(kLastLabel, QStringLiteral(u"A&&B(&Z)"));
    }

    QLabel* label(unsigned id) { return dlg.GetDlgItemAs<QLabel>(id); }

    RecordResources resources;
    LabelDialog dlg;
};

TEST_F(StaticTextTest, TextSetLaterShowsItsAccessKeyAsTheTemplateDoes)
{
    // The program reads back what it set.
    EXPECT_EQ(dlg.GetDlgItemText(kSecondLabel), QStringLiteral(u"図面名(&B):"));

    // The same text set later draws as the template's does, and not with a literal "&".
    dlg.SetDlgItemText(kFirstLabel, QStringLiteral(u"幅(&W):"));
    EXPECT_TRUE(drawn(label(kFirstLabel)) == drawn(label(kTemplateLabel)));
    EXPECT_FALSE(drawn(label(kFirstLabel)) == drawnAsItStands(label(kFirstLabel), QStringLiteral(u"幅(&W):")));
    // The access key is drawn: the letter is marked, not just the "&" dropped.
    EXPECT_FALSE(drawn(label(kFirstLabel)) == drawnAsItStands(label(kFirstLabel), QStringLiteral(u"幅(W):")));

    // A static without prefixes shows its "&" as it stands.
    EXPECT_TRUE(drawn(label(kNoPrefixLabel)) == drawnAsItStands(label(kNoPrefixLabel), QStringLiteral(u"R&D(&C):")));
    // "&&" shows one "&"; a static that no control follows shows no marks, having no key to offer.
    EXPECT_TRUE(drawn(label(kLastLabel)) == drawnAsItStands(label(kLastLabel), QStringLiteral(u"A&B(Z)")));
}

TEST_F(StaticTextTest, AltLetterMovesTheFocusToTheControlAfterTheStatic)
{
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg, kWindowWaitMs));
    const struct {
        Qt::Key key;
        unsigned focused;
    } cases[] = {
        {Qt::Key_B, kSecondEdit},    // text set later
        {Qt::Key_W, kTemplateEdit},  // text of the template
        {Qt::Key_A, kFirstEdit},     // after "&&", which is no key
        {Qt::Key_C, kFirstEdit},     // the static without prefixes offers no key: the focus stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        QTest::keyClick(QApplication::focusWidget(), c.key, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), dlg.GetDlgItem(c.focused));
    }

    // A label relabelled while shown takes its new letter and gives up the old one.
    dlg.SetDlgItemText(kSecondLabel, QStringLiteral(u"図面名(&D):"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), dlg.GetDlgItem(kSecondEdit));
    dlg.GetDlgItem(kTemplateEdit)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), dlg.GetDlgItem(kTemplateEdit));

    // Typing after the key goes into that field.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("X-1"));
    EXPECT_EQ(dlg.GetDlgItemText(kFirstEdit), QStringLiteral("X-1"));
}

}  // namespace
