// The About box: "Ver." with the installed version (nothing without one), the product and the
// graphics library lines, and a plug-in renaming the product.
#include "app/mainframe/CAboutDlg.h"

#include "MainFrameFixture.h"

#include <QLabel>

using namespace mainframetest;

namespace {

// Creates the About dialog from a CAboutDlg::Info and reads its texts back by control id through
// Text(). Info carries the names and an optional customizer, which can replace the product name
// while the dialog is being created.
class AboutTest : public elementtest::ResourceDialogTest
{
};

QString Text(const CDialog& dialog, unsigned id)
{
    return dialog.GetDlgItemText(id);
}

} // namespace

TEST_F(AboutTest, ShowsTheProductTheVersionAndTheGraphicsLibrary)
{
    CAboutDlg::Info info;
    info.productName = QStringLiteral("テッサロ");
    info.graphicLibraryName = QStringLiteral("OpenGL");
    CAboutDlg dialog(false, info);
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("テッサロのバージョン情報"));
    EXPECT_EQ(Text(dialog, CAboutDlg::kProductControl), QStringLiteral("テッサロ"));
    // Comparing with ReadCurrentVersion() keeps the test independent of the version installed,
    // including none.
    EXPECT_EQ(Text(dialog, CAboutDlg::kVersionControl), QStringLiteral("Ver.") + CAboutDlg::ReadCurrentVersion());
    EXPECT_EQ(Text(dialog, CAboutDlg::kGraphicLibraryControl), QStringLiteral("OpenGL"));
}

TEST_F(AboutTest, APlugInMayRenameTheProductAndTheContentEditionHasItsOwnTemplate)
{
    // Static storage lets the lambda use the text without a capture and keeps it alive after the
    // callback returns its address.
    static const char16_t renamed[] = u"テッサロ Pro";
    RecordingCustomizer customizer;
    customizer.answer = [](tagCUSTOMEVENT& record, int event) {
        if (event == 8)
            record.Value2 = std::uint64_t(std::uintptr_t(renamed));
    };
    CAboutDlg::Info info;
    info.productName = QStringLiteral("テッサロ");
    info.customizer = &customizer;
    CAboutDlg dialog(true, info);
    ASSERT_TRUE(dialog.Create());
    // Creating the dialog must ask the customizer exactly once, with event 8.
    EXPECT_EQ(customizer.events, std::vector<int>{8});
    EXPECT_EQ(Text(dialog, CAboutDlg::kProductControl), QStringLiteral("テッサロ Pro"));
    EXPECT_NE(dialog.GetDlgItem(CAboutDlg::kIconControl), nullptr);
}
