// Every dialog template of the resource library as a user sees it on the X display (see
// TemplateFit.h).
#include "Lang/Jp/TemplateFit.h"
#include "elements/ResourceDialogTest.h"
#include "platform/ui/TemplateRecords.h"

#include <QGuiApplication>

namespace {

class DialogTemplates : public elementtest::ResourceDialogTest
{
};

TEST_F(DialogTemplates, EveryControlLiesInsideItsDialogClearOfItsNeighboursAndShowsItsText)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "the fonts as the X display draws them";
    ASSERT_GT(library->dialogIds().size(), 100u);
    const QStringList faults = templatefit::TemplateFaults(*library);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join(QLatin1Char('\n')).toStdString();
}

// The check itself, on one control too small and the same control large enough for its text.
TEST(TemplateCheck, TellsEachKindOfControlWhoseTextIsCut)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "the fonts as the X display draws them";
    using test_ui::ControlKind;
    struct Case {
        ControlKind kind;
        const char16_t* text;
        int cut[2];    // width and height in dialog units that cut the text
        int whole[2];  // width and height that hold it
    };
    const Case cases[] = {
        // A unit wider than its static: wrapping cannot break the word, so "mm" shows as "mn".
        {ControlKind::LText, u"mm", {10, 8}, {12, 8}},
        // A label that wraps onto a second line its static has no height for; with the height it reads whole.
        {ControlKind::LText, u"床面の高さ2(&I):", {40, 8}, {40, 18}},
        {ControlKind::RText, u"床面の高さ2(&I):", {40, 8}, {62, 8}},
        {ControlKind::PushButton, u"初期値に戻す(&I)", {40, 14}, {80, 14}},
        {ControlKind::AutoCheckBox, u"視点位置から光を当てる(&V)", {48, 10}, {100, 10}},
        {ControlKind::AutoRadioButton, u"パーツ中央下(&D)", {40, 10}, {78, 10}},
        {ControlKind::GroupBox, u"平面図表示", {30, 30}, {100, 30}},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        for (const bool cut : {true, false}) {
            const int* size = cut ? c.cut : c.whole;
            const auto dialog = test_ui::dialogTemplate(9000, QStringLiteral("check"), 120, 40,
                                                        {test_ui::control(c.kind, 1000, text, 7, 7, size[0], size[1])});
            const QStringList faults = templatefit::DialogFaults(dialog);
            EXPECT_EQ(faults.size(), cut ? 1 : 0)
                << text.toStdString() << " at " << size[0] << "x" << size[1] << ":\n"
                << faults.join(QLatin1Char('\n')).toStdString();
        }
    }
}

// A framed picture (a preview) may lie under a control it holds whole, never over part of one;
// a plain picture is a band that controls stand on.
TEST(TemplateCheck, RefusesAPreviewOverPartOfAControl)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "the fonts as the X display draws them";
    using test_ui::ControlKind;
    const auto faults = [](int pictureTop, int pictureHeight, bool framed) {
        auto dialog = test_ui::dialogTemplate(
            9001, QStringLiteral("check"), 160, 80,
            {test_ui::control(ControlKind::Picture, 1000, {}, 60, pictureTop, 70, pictureHeight),
             test_ui::control(ControlKind::LText, 1001, QStringLiteral("始点サイズ(&A):"), 30, 45, 55, 8)});
        if (framed)
            dialog.controls[0].exStyle = platform::resource::style::ExStaticEdge;
        return templatefit::DialogFaults(dialog);
    };
    EXPECT_EQ(faults(20, 34, true).size(), 1) << "the preview covers the label's right half";
    EXPECT_TRUE(faults(20, 20, true).isEmpty()) << "above the label";
    EXPECT_TRUE(faults(20, 34, false).isEmpty()) << "a band under the label";
    auto framing = test_ui::dialogTemplate(
        9002, QStringLiteral("check"), 160, 80,
        {test_ui::control(ControlKind::Picture, 1000, {}, 5, 5, 150, 70),
         test_ui::control(ControlKind::LText, 1001, QStringLiteral("始点"), 30, 45, 55, 8)});
    framing.controls[0].exStyle = platform::resource::style::ExStaticEdge;
    EXPECT_TRUE(templatefit::DialogFaults(framing).isEmpty()) << "a picture behind a control it holds";
}

} // namespace
