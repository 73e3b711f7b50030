// What every writer of a file a user keeps must do, checked on one writer: the file it replaces
// keeps its permissions, a target that is a symbolic link is written through to the file it
// names (and stays a link), and no temporary file is left beside either.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace userfile {

// `write` is given the link `name` (a path relative to the folder, whose own folders are made) to
// an existing file of mode 0640 in a folder of its own, "real"; it writes through the writer under
// test and returns whether the writer reported success. The folder is handed over too, for
// writers that are pointed at a folder.
inline void ExpectWrittenAsAUsersFile(const QString& name,
                                      const std::function<bool(const QString& link, const QString& folder)>& write)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir root(folder.path());
    const QString link = root.filePath(name);
    const QString linkFolder = QFileInfo(link).absolutePath();
    const QString real = root.filePath(QStringLiteral("real/") + QFileInfo(name).fileName());
    ASSERT_TRUE(root.mkpath(QStringLiteral("real")) && root.mkpath(linkFolder));
    {
        QFile old(real);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0640), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(real).constData(), QFile::encodeName(link).constData()), 0);

    const auto entries = [](const QString& path) {
        return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    };
    const QStringList before = entries(linkFolder);

    ASSERT_TRUE(write(link, folder.path())) << "the writer failed";

    EXPECT_TRUE(QFileInfo(link).isSymLink()) << "the link was replaced by a file";
    QFile written(real);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    EXPECT_FALSE(bytes.isEmpty());
    EXPECT_NE(bytes, "old") << "the file the link names was not written";
    struct stat info{};
    ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u) << "the file lost its permissions";
    EXPECT_EQ(entries(root.filePath(QStringLiteral("real"))), QStringList{QFileInfo(real).fileName()})
        << "a temporary file was left";
    EXPECT_EQ(entries(linkFolder), before) << "a file was left beside the link";
}

} // namespace userfile
