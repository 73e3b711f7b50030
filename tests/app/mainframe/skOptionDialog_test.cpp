// The options dialog and the options command: values in and out, the range checks, restoring the
// defaults (also the alternative set with Shift and Ctrl), the paper-range colours by the
// document and the layer table, and the prompts reset; the options sheet of the general and
// database pages that the command shows while the parts database is switched on.
#include "app/mainframe/AppCommands.h"
#include "app/mainframe/skOptionDialog.h"
#include "app/mainframe/skOptionPages.h"

#include "MainFrameFixture.h"

#include "platform/registry/ApplicationKey.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/Strings.h"
#include "uikit/ColorPicker.h"

#include <QApplication>
#include <QTimer>

using namespace mainframetest;

namespace {
using OptionsCommandTest = MainFrameTest;

// These tests create the dialog or a page directly and never run it modally, so no main frame is
// built. The tests that run the command itself use OptionsCommandTest.
class OptionDialogTest : public elementtest::ResourceDialogTest
{
};

} // namespace

TEST_F(OptionDialogTest, RefusesValuesOutsideTheirRanges)
{
    struct Case {
        unsigned control;
        const char* text;
    };
    // Each control gets one value below its range and one above it: 0.05 and 91 for the click
    // angle, 0 and 6 for the handle size, 0.5 and 10001 for the move span.
    for (const Case& c : {Case{skOptionDialog::IDC_CLICK_ANGLE, "0.05"}, Case{skOptionDialog::IDC_CLICK_ANGLE, "91"},
                          Case{skOptionDialog::IDC_HANDLE_SIZE, "0"}, Case{skOptionDialog::IDC_HANDLE_SIZE, "6"},
                          Case{skOptionDialog::IDC_MOVE_SPAN, "0.5"}, Case{skOptionDialog::IDC_MOVE_SPAN, "10001"}}) {
        skOptionDialog dialog;
        ASSERT_TRUE(dialog.Create());
        // The untouched values have to pass first, so that the refusal further down can only come
        // from the text set in between.
        EXPECT_TRUE(dialog.UpdateData(true));
        messages.clear();
        dialog.SetDlgItemText(c.control, QLatin1String(c.text));
        EXPECT_FALSE(dialog.UpdateData(true)) << c.control << " " << c.text;
        // One message per refusal: the exchange stops at the bad field and does not report it
        // twice.
        EXPECT_EQ(messages.size(), 1);
    }
}

TEST_F(OptionDialogTest, RestoresTheStoredDefaultsOrTheAlternativeSet)
{
    skOptionDialog dialog;
    // The stored defaults are filled in before Create and differ from the alternative set, 30
    // against 45 for the click angle, so the two branches of OnDefault can be told apart.
    dialog.m_defaults.clickAngle = 30.0;
    dialog.m_defaults.handleSize = 4;
    dialog.m_rotateWireFrame = 0;
    ASSERT_TRUE(dialog.Create());
    dialog.OnDefault(false);
    // OnDefault changes the controls; reading them back into the members is what makes the checks
    // below see the result.
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.m_clickAngle, 30.0);
    EXPECT_EQ(dialog.m_handleSize, 4);
    EXPECT_EQ(dialog.m_rotateWireFrame, 0); // the current setting
    EXPECT_EQ(dialog.m_colorGrid, 0xD0D0D0u);
    // Colours hold red in the lowest byte, so 0xDDB9B9 is red 185, green 185, blue 221.
    EXPECT_EQ(dialog.m_colorBack, 0xDDB9B9u);

    dialog.OnDefault(true);
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.m_clickAngle, 45.0);
    // Only the alternative set touches the wire-frame switch: it was 0 after the plain defaults
    // and becomes 1 here.
    EXPECT_EQ(dialog.m_rotateWireFrame, 1);
    EXPECT_EQ(dialog.m_colorGrid, 0x8380FFu); // RGB (255, 128, 131)
    EXPECT_EQ(dialog.m_colorPaper, 0x404080u);
}

TEST_F(OptionDialogTest, PaperRangeColoursFollowTheDocumentAndTheLayerTable)
{
    struct Case {
        int enabled;
        bool frameLayer;
    };
    // The two conditions act separately: the document's flag enables the controls, the frame layer
    // shows them. In the last case they are hidden and still count as enabled.
    for (const Case& c : {Case{1, true}, Case{0, true}, Case{1, false}}) {
        skOptionDialog dialog;
        dialog.m_paperColorsEnabled = c.enabled;
        dialog.m_hasFrameLayer = c.frameLayer;
        ASSERT_TRUE(dialog.Create());
        for (unsigned id : {1326u, 1327u, 1078u, 1077u, 1076u}) {
            EXPECT_EQ(dialog.GetDlgItem(id)->isEnabled(), c.enabled != 0) << id;
            // isHidden tells whether a control was hidden explicitly, so it gives an answer
            // although the dialog itself is never shown.
            EXPECT_EQ(dialog.GetDlgItem(id)->isHidden(), !c.frameLayer) << id;
        }
        EXPECT_TRUE(dialog.GetDlgItem(skOptionDialog::IDC_PARTIAL_3D)->isHidden());
        EXPECT_NE(dynamic_cast<CColorPicker*>(dialog.GetDlgItem(skOptionDialog::IDC_GRID_COLOR)), nullptr);
    }
}

TEST_F(OptionsCommandTest, OptionsCommandStoresTheValuesAndResetsThePrompts)
{
    QTemporaryDir config;
    const QByteArray previousConfig = qgetenv("XDG_CONFIG_HOME");
    // The settings folder is redirected before anything opens a registry section, so the test
    // writes into the temporary folder and not into the user's own settings.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    // A stored value is needed beforehand; otherwise the empty section at the end would prove
    // nothing.
    if (auto prompts = platform::registry::createUserSection(u"Prompt"))
        prompts->setDword(u"ViewDir", 0);
    CMainFrame& f = Build();
    app.settings.promptViewDir = 0;
    app.settings.promptClosePropertyDlg = 0;
    // RunOptions blocks in the dialog's own event loop. The timer is queued first and fires inside
    // that loop, where the dialog is the active modal widget.
    QTimer::singleShot(0, [] {
        auto* dialog = dynamic_cast<skOptionDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->OnDefault(true); // the alternative colours
        // Set after OnDefault, which would otherwise overwrite the 30 with its own 45.
        dialog->SetDlgItemText(skOptionDialog::IDC_CLICK_ANGLE, QStringLiteral("30"));
        dialog->CheckDlgButton(skOptionDialog::IDC_MESSAGE_RESET, 1);
        dialog->OnOK();
    });
    RunOptions(app, &f);
    EXPECT_EQ(app.settings.clickAngle, 30.0);
    EXPECT_EQ(app.settings.colorGrid, 0x8380FFu);
    // The command hands the colour on to the open document as well, which keeps it as a signed
    // number.
    EXPECT_EQ(document->State().m_nGridColor, std::int32_t(0x8380FF));
    EXPECT_EQ(app.settings.promptViewDir, 1);
    EXPECT_EQ(app.settings.promptWallDisplay, 1);
    EXPECT_EQ(app.settings.promptClosePropertyDlg, 0); // kept in memory, written back at exit
    auto prompts = platform::registry::createUserSection(u"Prompt");
    ASSERT_TRUE(prompts);
    // The reset removes the stored values instead of writing 1 into them.
    EXPECT_TRUE(prompts->valueNames().isEmpty());
    // qgetenv gives an empty array for an unset variable, so empty is restored as unset.
    if (previousConfig.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", previousConfig);
}

TEST_F(OptionDialogTest, GeneralPageRestoresItsFixedDefaults)
{
    struct Case {
        bool alternative;
        double clickAngle;
        int tableCopy;
        std::uint32_t grid;
    };
    for (const Case& c : {Case{false, 15.0, 1, 0xD0D0D0u}, Case{true, 45.0, 0, 0x8380FFu}}) {
        skOptionGeneralPage page;
        // Neither default set contains 60, so a page that merely kept its opening value would
        // fail. The page has no stored defaults to fall back on: the plain set is always 15.
        page.m_clickAngle = 60.0;
        ASSERT_TRUE(page.Create());
        EXPECT_EQ(page.GetDlgItem(1151), nullptr) << "no wire-frame switch on the page";
        EXPECT_TRUE(page.GetDlgItem(skOptionGeneralPage::IDC_PARTIAL_3D)->isHidden());
        page.OnDefault(c.alternative);
        ASSERT_TRUE(page.UpdateData(true));
        EXPECT_EQ(page.m_clickAngle, c.clickAngle);
        EXPECT_EQ(page.m_forceTableCopy, c.tableCopy);
        EXPECT_EQ(page.m_colorGrid, c.grid);
        // The fields were just accepted with the defaults, so 6 in this one is the sole reason for
        // the refusal.
        page.SetDlgItemText(skOptionGeneralPage::IDC_HANDLE_SIZE, QStringLiteral("6"));
        messages.clear();
        EXPECT_FALSE(page.UpdateData(true)) << "the handle size range holds on the page too";
        EXPECT_EQ(messages.size(), 1);
    }
}

TEST_F(OptionDialogTest, DatabasePageEnablesTheFieldsOfTheConnectionKind)
{
    struct Case {
        int kind;
        bool connect, file, queries;
    };
    // ODBC needs the connection and DAO the file with its browse button; the query fields serve
    // both, and without a connection everything is disabled.
    for (const Case& c : {Case{skOptionDBPage::KindNone, false, false, false},
                          Case{skOptionDBPage::KindOdbc, true, false, true},
                          Case{skOptionDBPage::KindDao, false, true, true}}) {
        skOptionDBPage page;
        page.SetKind(c.kind);
        ASSERT_TRUE(page.Create());
        EXPECT_EQ(page.GetDlgItem(skOptionDBPage::IDC_CONNECT)->isEnabled(), c.connect) << c.kind;
        EXPECT_EQ(page.GetDlgItem(skOptionDBPage::IDC_DB_FILE)->isEnabled(), c.file) << c.kind;
        EXPECT_EQ(page.GetDlgItem(skOptionDBPage::IDC_BROWSE)->isEnabled(), c.file) << c.kind;
        for (unsigned id : {1010u, 1012u, 1013u, 1014u})
            EXPECT_EQ(page.GetDlgItem(id)->isEnabled(), c.queries) << c.kind << " " << id;
        // Reading the controls back must return the kind that was set before Create.
        ASSERT_TRUE(page.UpdateData(true));
        EXPECT_EQ(page.GetKind(), c.kind);
    }
}

TEST_F(OptionsCommandTest, OptionsSheetStoresTheDatabaseSettingsAndAsksForARestart)
{
    QTemporaryDir config;
    const QByteArray previousConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    CMainFrame& f = Build();
    // This switch makes RunOptions show the two-page sheet in place of the single dialog.
    app.settings.partsDatabase = 1;
    // Only queues the reply, so it has to be called before RunOptions. The values are captured by
    // copy because the timer fires after this function has returned.
    const auto answer = [](const QString& clickAngle, bool defaults) {
        QTimer::singleShot(0, [clickAngle, defaults] {
            auto* sheet = dynamic_cast<CPropertySheet*>(QApplication::activeModalWidget());
            ASSERT_NE(sheet, nullptr);
            EXPECT_EQ(sheet->windowTitle(), QStringLiteral("オプション"));
            ASSERT_EQ(sheet->GetPageCount(), 2);
            sheet->GetPage(0)->SetDlgItemText(skOptionGeneral::IDC_CLICK_ANGLE, clickAngle);
            if (defaults) {
                ASSERT_TRUE(sheet->SetActivePage(1));
                auto* database = dynamic_cast<skOptionDBPage*>(sheet->GetPage(1));
                ASSERT_NE(database, nullptr);
                database->OnDefault();
                // The database defaults select the DAO kind, which enables the file field and
                // disables the connection.
                EXPECT_TRUE(database->GetDlgItem(skOptionDBPage::IDC_DB_FILE)->isEnabled());
                EXPECT_FALSE(database->GetDlgItem(skOptionDBPage::IDC_CONNECT)->isEnabled());
            }
            sheet->PressButton(platform::ui::IDOK);
        });
    };
    answer(QStringLiteral("20"), true);
    RunOptions(app, &f);
    EXPECT_EQ(app.settings.clickAngle, 20.0);
    EXPECT_EQ(app.settings.dbConnectKind, skOptionDBPage::KindDao);
    EXPECT_EQ(app.settings.dbRecordQuery, QStringLiteral("SELECT * FROM cbpro_dbinfo"));
    EXPECT_EQ(app.settings.dbWhereClause, QStringLiteral("WHERE id='%s'"));
    EXPECT_EQ(messages, QStringList{platform::ui::LoadString(38476)});

    messages.clear();
    // The database settings stored by the first run stay as they are and only the angle changes,
    // so the restart message must not come again.
    answer(QStringLiteral("25"), false);
    RunOptions(app, &f);
    EXPECT_EQ(app.settings.clickAngle, 25.0);
    EXPECT_TRUE(messages.isEmpty()) << "no database setting changed";
    if (previousConfig.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", previousConfig);
}
