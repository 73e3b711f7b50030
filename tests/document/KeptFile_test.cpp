// The kept file's content: the bytes of the file as they were read, and a file another program
// cuts short while they are read ends in a read error, not in the end of the program.
#include <gtest/gtest.h>

#include "document/KeptFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

namespace {

QString writeFile(const QTemporaryDir& folder, const QByteArray& bytes)
{
    const QString path = folder.filePath(QStringLiteral("kept.q3d"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

QByteArray pages(int count)
{
    QByteArray bytes;
    for (int i = 0; i < count * 4096; ++i)
        bytes.append(char('A' + i % 26));
    return bytes;
}

TEST(KeptFileTest, ContentIsTheFileAndIntact)
{
    QTemporaryDir folder;
    const QByteArray bytes = pages(3) + "tail";
    KeptFile::OpenResult result{};
    const auto file = KeptFile::Open(writeFile(folder, bytes), true, result);
    ASSERT_TRUE(file);
    const auto content = file->Read(1 << 20);
    ASSERT_TRUE(content);
    EXPECT_EQ(content->Bytes(), bytes);
    EXPECT_TRUE(content->Intact());
    EXPECT_FALSE(file->Read(bytes.size() - 1)) << "larger than allowed";
}

TEST(KeptFileTest, FileCutShortWhileReadReadsAsZerosAndIsNotIntact)
{
    QTemporaryDir folder;
    const QString path = writeFile(folder, pages(8));
    KeptFile::OpenResult result{};
    const auto file = KeptFile::Open(path, true, result);
    ASSERT_TRUE(file);
    const auto content = file->Read(1 << 20);
    ASSERT_TRUE(content);
    // Another program cuts the file to one page and a half.
    const int other = ::open(QFile::encodeName(path).constData(), O_WRONLY);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::ftruncate(other, 4096 + 2048), 0);
    ::close(other);

    const QByteArray& bytes = content->Bytes();
    ASSERT_EQ(bytes.size(), 8 * 4096);
    EXPECT_EQ(bytes.at(100), 'A' + 100 % 26) << "the page the file kept";
    long nonZero = 0;
    for (qsizetype i = 2 * 4096; i < bytes.size(); ++i)
        nonZero += bytes.at(i) != 0;
    EXPECT_EQ(nonZero, 0) << "pages the file lost read as zeros";
    EXPECT_FALSE(content->Intact());

    // The next content of the shorter file is whole again.
    const auto again = file->Read(1 << 20);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Bytes().size(), 4096 + 2048);
    EXPECT_TRUE(again->Intact());
}

} // namespace
