// The parts data commands through the running program offscreen, with the file dialogs answered
// and the message boxes recorded: the attribute CSV export of the shipped catalogue, the parts
// registration recorded (and said so) and a revision-difference package made from it behind the
// real wait box, the folder each tool's dialog starts in, and the texture wizard that is not
// installed.
#include "app/program/TessaroProgram.h"
#include "app/program/ToolLaunchCommands.h"

#include "document/CCorbelDoc.h"
#include "document/DocCommandIds.h"
#include "platform/registry/ApplicationKey.h"
#include "platform/registry/RegistryStore.h"
#include "platform/ui/MessageBox.h"
#include "uikit/CTSFileDialog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

class PartsDataCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "HOME"})
            saved.emplace_back(name, qgetenv(name));
        qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", dir.filePath("share").toUtf8());
        qputenv("HOME", dir.filePath("home").toUtf8());
        QDir().mkpath(dir.filePath("temp"));
        QDir().mkpath(dir.filePath("home"));
        platform::registry::setMachineDataFolder(dir.filePath("machine"));
        platform::registry::resetApplicationKeyPath();
        previousBoxes = platform::ui::setMessageBoxHandler([this](const platform::ui::MessageBoxRequest& r) {
            messages << r.text;
            return int(platform::ui::IDOK);
        });
        previousDialogs = FileDialogs::SetHandler([this](const FileDialogRequest& request) {
            requests.push_back(request);
            return FileDialogAnswer{true, chosen, false, filterRow};
        });
        StartProgram();
    }
    void StartProgram()
    {
        program.reset();
        CCorbelApp::Options options;
        options.programFolder = QStringLiteral(TESSARO_BIN_DIR);
        options.systemTemp = dir.filePath("temp");
        options.userDataRoot = dir.filePath("share");
        options.unattended = true;
        program = std::make_unique<TessaroProgram>(options);
        ASSERT_TRUE(program->Start());
    }
    void TearDown() override
    {
        program.reset();
        FileDialogs::SetHandler(previousDialogs);
        platform::ui::setMessageBoxHandler(previousBoxes);
        for (const auto& [name, value] : saved)
            qputenv(name, value);
        platform::registry::setMachineDataFolder({});
        platform::registry::resetApplicationKeyPath();
    }

    void Run(unsigned command, const QString& answer, int row = 0)
    {
        chosen = answer;
        filterRow = row;
        messages.clear();
        program->App().GetDocumentObject()->OnCmdMsg(command, nullptr);
    }

    static QByteArray bytesOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    std::vector<std::pair<const char*, QByteArray>> saved;
    platform::ui::MessageBoxHandler previousBoxes;
    FileDialogHandler previousDialogs;
    std::vector<FileDialogRequest> requests;
    QString chosen;
    int filterRow = 0;
    QStringList messages;
    std::unique_ptr<TessaroProgram> program;
};

TEST_F(PartsDataCommandsTest, TheCatalogueGoesOutAsCsvInTheChosenEncoding)
{
    const QString csv = dir.filePath("home/attributes.csv");
    // UTF-8, as the dialog's character code panel remembers it.
    platform::registry::createUserSection(u"Others")->setDword(u"CSVCodepage", 1);
    Run(DocCmd::PartAttributesCsvWrite, csv);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, QStringLiteral("パーツ属性一括CSV出力"));
    ASSERT_EQ(messages.size(), 1) << messages.join(u'\n').toStdString();
    EXPECT_EQ(messages[0], QStringLiteral("パーツ属性一括CSV出力が完了しました"));
    const QByteArray bytes = bytesOf(csv);
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF" "LAYER,CLASS1,")) << "UTF-8 with its mark";
    EXPECT_GT(bytes.count("\r\n"), 20);
}

TEST_F(PartsDataCommandsTest, ARecordedRegistrationGivesAPackageOfNothingChanged)
{
    const QString list = dir.filePath("home/list.csv");
    Run(DocCmd::PartRegistrationRecord, list);
    EXPECT_TRUE(requests.back().fileName.endsWith(QStringLiteral("のパーツ登録状況.csv")));
    const QByteArray bytes = bytesOf(list);
    ASSERT_TRUE(bytes.startsWith(QByteArray("\xFF\xFE\"\0C\0B\0P\0S\0S\0\"\0", 16)));
    // The user is told how many parts went into which file: one line each after the heading line.
    const qsizetype parts =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2).count(u'\n') - 1;
    ASSERT_GT(parts, 20);
    ASSERT_EQ(messages.size(), 1) << messages.join(u'\n').toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("パーツ %1 件の登録状況を次のファイルに記録しました").arg(parts)))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QDir::toNativeSeparators(list))) << messages[0].toStdString();

    Run(DocCmd::PartRevisionDifference, list);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("追加・更新 0 件、削除 0 件"))) << messages[0].toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("home/DISTRIB/CBDSTRIB.LZH")));
}

// Each tool's dialog opens where that tool's last file was chosen, in this session and the next;
// one the user has not used yet leaves the choice to the dialog (the folder last used or the
// documents folder), never the folder the program was started from.
TEST_F(PartsDataCommandsTest, EachToolsDialogStartsWhereItsOwnLastFileWas)
{
    const unsigned commands[] = {DocCmd::PartAttributesCsvWrite, DocCmd::PartAttributesCsvRead,
                                 DocCmd::PartRegistrationRecord, DocCmd::PartRevisionDifference};
    const auto folderOf = [this](unsigned command) { return dir.filePath(QStringLiteral("home/%1").arg(command)); };
    for (const unsigned command : commands) {
        ASSERT_TRUE(QDir().mkpath(folderOf(command)));
        Run(command, folderOf(command) + QStringLiteral("/chosen.csv"));
        EXPECT_TRUE(requests.back().startFolder.isEmpty()) << command << " " << requests.back().startFolder.toStdString();
    }
    StartProgram();
    for (const unsigned command : commands) {
        Run(command, folderOf(command) + QStringLiteral("/again.csv"));
        EXPECT_EQ(requests.back().startFolder, folderOf(command)) << command;
    }
    // A kept folder that is gone is not offered.
    ASSERT_TRUE(QDir(folderOf(commands[0])).removeRecursively());
    Run(commands[0], dir.filePath("home/elsewhere.csv"));
    EXPECT_TRUE(requests.back().startFolder.isEmpty()) << requests.back().startFolder.toStdString();
}

TEST_F(PartsDataCommandsTest, TheTextureWizardThatIsNotInstalledIsSaidSo)
{
    const TextureWizardLaunch launch = TextureWizardCommand(QStringLiteral("/app"), QStringLiteral("Software\\X"),
                                                            QString(), QStringLiteral("P"));
    EXPECT_EQ(launch.program, QStringLiteral("/app/Wizard/ZAREZO.EXE"));
    EXPECT_EQ(launch.arguments, (QStringList{"-texture", "-R:Software\\X", "-K:", "-N:P"}));
    Run(DocCmd::MakeTexture, QString());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("インストールされていない")));
}

} // namespace
