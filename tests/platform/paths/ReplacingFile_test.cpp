#include "platform/paths/ReplacingFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using platform::paths::ReplacingFile;
using platform::paths::WriteFileReplacing;

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(ReplacingFile, ReplacesTheTargetAndLeavesNoTemporaryFile)
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("table.csv"));
    ASSERT_TRUE(WriteFileReplacing(target, "old"));
    ASSERT_TRUE(WriteFileReplacing(target, "new bytes"));
    EXPECT_EQ(ReadAll(target), "new bytes");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("table.csv")});
}

TEST(ReplacingFile, AnUncommittedWriteLeavesTheTargetAsItWas)
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("table.csv"));
    ASSERT_TRUE(WriteFileReplacing(target, "kept"));
    {
        ReplacingFile file(target);
        ASSERT_TRUE(file.Open());
        file.File().write("half");
        EXPECT_EQ(ReadAll(target), "kept");
    }
    EXPECT_EQ(ReadAll(target), "kept");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(ReplacingFile, AFolderThatCannotBeWrittenIsReportedWithAReason)
{
    QString error;
    EXPECT_FALSE(WriteFileReplacing(QStringLiteral("/nonexistent-folder/x/table.csv"), "x", &error));
    EXPECT_FALSE(error.isEmpty());
}
