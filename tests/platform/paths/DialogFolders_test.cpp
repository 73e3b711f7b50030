#include "platform/paths/DialogFolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace platform::paths;

namespace {

// A home of its own, with or without a documents folder.
class DialogFoldersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_home = qgetenv("HOME");
        m_config = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", m_dir.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(".config").toUtf8());
        ResetDialogFolders();
    }
    void TearDown() override
    {
        qputenv("HOME", m_home);
        qputenv("XDG_CONFIG_HOME", m_config);
        ResetDialogFolders();
    }
    QString make(const QString& name)
    {
        QDir(m_dir.path()).mkpath(name);
        return m_dir.filePath(name);
    }

    QTemporaryDir m_dir;
    QByteArray m_home;
    QByteArray m_config;
};

} // namespace

TEST_F(DialogFoldersTest, AnUnsetOrMissingFolderFallsBackToHomeThenDocumentsThenTheLastChoice)
{
    const QString home = QDir::cleanPath(m_dir.path());
    // No documents folder: the home folder, never the working folder.
    EXPECT_EQ(DialogStartFolder(), home);
    EXPECT_EQ(DialogStartFolder(m_dir.filePath("gone")), home);
    const QString documents = make("Documents");
    EXPECT_EQ(DialogStartFolder(), documents);
    // The folder of the last file chosen comes before the documents folder.
    const QString plans = make("plans");
    RememberDialogChoice(plans + "/office.q3d");
    EXPECT_EQ(DialogStartFolder(QString()), plans);
    EXPECT_EQ(DialogStartFolder(m_dir.filePath("gone")), plans);
    // A chosen folder counts as itself; a folder the command keeps wins over everything.
    const QString dxf = make("dxf");
    RememberDialogChoice(dxf);
    EXPECT_EQ(DialogStartFolder(), dxf);
    EXPECT_EQ(DialogStartFolder(documents + "/"), documents);
    // A choice in a folder that no longer exists is not remembered.
    RememberDialogChoice(m_dir.filePath("gone/x.q3d"));
    EXPECT_EQ(DialogStartFolder(), dxf);
}
