// Start-up of the application as a table of exits, each with what the user sees, and a start
// that runs: plug-in texts, the document of the command line, the start wizard.

#include "StartupFixture.h"

#include "document/CCorbelDoc.h"
#include "parts/part/skPartHeightDialog.h"
#include "platform/registry/ApplicationKey.h"
#include "platform/registry/RegistryStore.h"
#include "platform/resource/ResourceLibrary.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST_F(StartupTest, Exits)
{
    {
        CCorbelApp app(Options(), &windows);
        EXPECT_EQ(app.InitInstance(), CCorbelApp::StartResult::ResourcesMissing);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0], "[ libRes.so ] Not Found");
    }

    InstallProgram();
    QFile::remove(Program("cbfit.dat"));
    QFile fitting(Program("cbfit.dat"));
    ASSERT_TRUE(fitting.open(QIODevice::WriteOnly));
    fitting.write("[Symbol]\r\nVersion=1.00\r\nNumber=0\r\n");
    fitting.close();
    messages.clear();
    {
        CCorbelApp app(Options(), &windows);
        EXPECT_EQ(app.InitInstance(), CCorbelApp::StartResult::CatalogueRefused);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].startsWith("起動に必要なファイルが見つかりません。")) << messages[0].toStdString();
        EXPECT_FALSE(windows.calls.contains("frame"));
    }

    QFile::remove(Program("cbfit.dat"));
    QFile::link(QStringLiteral(TESSARO_BIN_DIR "/cbfit.dat"), Program("cbfit.dat"));
    {
        CCorbelApp app(Options({"/nowhere/plan.q3d"}), &windows);
        EXPECT_EQ(app.InitInstance(), CCorbelApp::StartResult::DocumentFailed);
    }
    {
        windows.frameOk = false;
        CCorbelApp app(Options(), &windows);
        EXPECT_EQ(app.InitInstance(), CCorbelApp::StartResult::WindowFailed);
        windows.frameOk = true;
    }
    {
        windows.wizardResult = 0;
        CCorbelApp app(Options(), &windows);
        EXPECT_EQ(app.InitInstance(), CCorbelApp::StartResult::StartWizardFailed);
        windows.wizardResult = 1;
    }
}

TEST_F(StartupTest, RunsWithDefaultsAndTheStartWizard)
{
    InstallProgram();
    // A folder the user chose before is kept; empty ones stay empty, so that their dialogs start
    // where the user last chose a file.
    platform::registry::Key::create(platform::registry::Hive::CurrentUser, u"Software\\Korvath\\Tessaro\\Dir")
        ->setString(u"Data", u"/my/plans");
    CCorbelApp app(Options(), &windows);
    ASSERT_EQ(app.InitInstance(), CCorbelApp::StartResult::Running);
    EXPECT_EQ(app.Settings().dirData, "/my/plans");
    EXPECT_TRUE(app.Settings().dirDXF.isEmpty());
    EXPECT_EQ(windows.calls, (QStringList{"splash", "frame", "show 1 5", "wizard"}))
        << windows.calls.join(',').toStdString();
    EXPECT_EQ(app.CompanyWord(), "KORVATH");
    EXPECT_EQ(app.ApplicationName(), "テッサロ");
    EXPECT_EQ(app.ApplicationKeyPath(), "Software\\Korvath\\Tessaro");
    EXPECT_EQ(app.NativeClipboardFormat(), "TS_Native");
    EXPECT_EQ(app.Layers().GetLayerName(4), "建具");
    EXPECT_GT(app.GetFittingCatalogue().GetSize(), 0);
    EXPECT_EQ(app.LookupCatalogueNumber(1, 2), 5);
    EXPECT_TRUE(QFileInfo(app.UserDataFolder()).isDir());
    EXPECT_TRUE(app.UserDataFolder().endsWith("KORVATH/Tessaro"));
    EXPECT_TRUE(QFileInfo(app.GetTempWorkFolder()).isDir());
    EXPECT_EQ(ModelServices::Application(), &app);
    // The model's own texts (the favourites' caption among them) read the program's Res.
    EXPECT_EQ(platform::resource::loadString(38115), "お気に入り");
    // A part whose master says so asks its height in the placement height dialog.
    for (const bool ok : {true, false}) {
        QTimer::singleShot(0, [ok] {
            auto* dialog = dynamic_cast<skPartHeightDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), "パーツ配置高さ");
            EXPECT_EQ(dialog->GetDlgItemText(skPartHeightDialog::IDC_HEIGHT), "300");
            dialog->SetDlgItemText(skPartHeightDialog::IDC_HEIGHT, "720");
            ok ? dialog->OnOK() : dialog->OnCancel();
        });
        double height = 300;
        EXPECT_EQ(app.AskPartHeight(height), ok);
        EXPECT_EQ(height, ok ? 720 : 300);
    }
    const QString work = app.GetTempWorkFolder();
    app.ExitInstance();
    EXPECT_FALSE(QFileInfo::exists(work)) << "the last instance removes its temporary folder";
    EXPECT_EQ(ModelServices::Application(), nullptr);
    EXPECT_EQ(platform::resource::currentResources(), nullptr) << "the library installed before comes back";
}

TEST_F(StartupTest, PluginTextsAndTheCommandLineDocument)
{
    InstallProgram();
    // A plug-in that answers only the company word: the other texts keep their defaults.
    QFile::copy(PLUGIN_B, Program("Customizer/b.so"));

    // The first argument names the document, also one that begins with "-" or "/".
    EXPECT_EQ(CCorbelApp::ParseCommandLine({"-a.q3d", "b.q3d"}), "-a.q3d");
    EXPECT_EQ(CCorbelApp::ParseCommandLine({}), QString());

    // A saved layout given first on the command line opens once, goes on the recent-file list and
    // skips the start wizard.
    const QString layout = m_dir.filePath("plan.q3d");
    {
        CCorbelDoc document;
        ASSERT_TRUE(document.OnNewDocument());
        ASSERT_TRUE(document.DoSave(layout, true, false));
    }
    CCorbelApp app(Options({layout, m_dir.filePath("other.q3d")}), &windows);
    ASSERT_EQ(app.InitInstance(), CCorbelApp::StartResult::Running);
    EXPECT_EQ(app.CompanyWord(), "Bco");
    EXPECT_EQ(app.ApplicationName(), "テッサロ");
    EXPECT_EQ(app.ProductName(), "Tessaro");
    EXPECT_EQ(app.TempFilePrefix(), "~tstmp");
    EXPECT_EQ(app.CommandLineDocument(), layout);
    EXPECT_EQ(app.RecentFiles().Files(), QStringList{layout});
    EXPECT_FALSE(windows.calls.contains("wizard"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

} // namespace
