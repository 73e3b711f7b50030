// Memory files and disk files beneath the archive.
#include "ArchiveTesting.h"

#include "platform/classlib/File.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(MemFile, ReadWriteSeek)
{
    CMemFile file;
    file.Write("abcdef", 6);
    EXPECT_EQ(file.GetLength(), 6);
    // The position is 6 after the write, so two back is 4. XYZ then replaces ef and adds one byte,
    // which makes the length 7.
    EXPECT_EQ(file.Seek(-2, CFile::current), 4);
    file.Write("XYZ", 3);
    EXPECT_EQ(file.GetData(), QByteArray("abcdXYZ"));

    file.Seek(2, CFile::end); // writing past the end fills the gap with zeros
    file.Write("!", 1);
    // Two past the end 7 is 9, where the mark lands, with zeros at 7 and 8. The size 10 must be
    // given, since QByteArray would otherwise stop at the first zero.
    EXPECT_EQ(file.GetData(), QByteArray("abcdXYZ\0\0!", 10));

    file.SeekToBegin();
    char buffer[4];
    EXPECT_EQ(file.Read(buffer, 4), 4);
    EXPECT_EQ(QByteArray(buffer, 4), "abcd");
    // Bytes 8 and 9 are left of the 10, so a read of 4 gives 2. Reading at the end returns 0 and
    // does not throw.
    file.Seek(8, CFile::begin);
    EXPECT_EQ(file.Read(buffer, 4), 2) << "short read at the end";
    EXPECT_EQ(file.Read(buffer, 4), 0);

    // The position was 10 and must not stay beyond the new end, so it comes back to 3.
    file.SetLength(3);
    EXPECT_EQ(file.GetPosition(), 3);
    // Detach hands over the contents and leaves the file empty.
    EXPECT_EQ(file.Detach(), "abc");
    EXPECT_EQ(file.GetLength(), 0);

    try {
        file.Seek(-1, CFile::begin);
        // FAIL returns from the test and throws nothing, so the catch below cannot hide a seek
        // that was accepted.
        FAIL();
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::badSeek);
    }
}

TEST(DiskFile, OpenModesAndErrors)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("a.bin");

    CFile missing;
    CFileException error;
    // Open reports failure by its result and puts the cause in the exception object it is given;
    // the constructor has no result to return and throws instead.
    EXPECT_FALSE(missing.Open(path, CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_THROW(CFile(path, CFile::modeReadWrite), CFileException);
    EXPECT_FALSE(missing.Open(dir.path(), CFile::modeRead)) << "a folder is not a file";

    {
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        file.Write("hello", 5);
        file.Close();
    }
    {
        // With modeNoTruncate, modeCreate keeps a file that is already there, so the length is
        // still 5. This block has no Close: the end of the scope must close the file before it is
        // opened again below.
        CFile file(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite);
        EXPECT_EQ(file.GetLength(), 5);
        file.SeekToEnd();
        file.Write("!", 1);
    }
    {
        CFile file(path, CFile::modeRead);
        char buffer[8];
        EXPECT_EQ(file.Read(buffer, 8), 6);
        EXPECT_EQ(QByteArray(buffer, 6), "hello!");
        EXPECT_EQ(file.GetFilePath(), path);
    }
    // Without modeNoTruncate the same flag empties the existing file on opening.
    CFile truncated(path, CFile::modeCreate | CFile::modeWrite);
    EXPECT_EQ(truncated.GetLength(), 0);
}

// A file of several megabytes is sent on to the disk as it is written, or written behind the
// caller; small writes, large ones and a seek back to fill in a length written first all land
// where they were written.
TEST(DiskFile, LargeFileWrittenInPiecesReadsBackAsWritten)
{
    // Runs once with ordinary writing and once with writing behind; the trace tells in which mode
    // a check failed.
    for (const unsigned behind : {0u, unsigned(CFile::modeWriteBehind)}) {
        SCOPED_TRACE(behind);
        QTemporaryDir dir;
        const QString path = dir.filePath("large.bin");
        // Four zero bytes hold the place of the length that is filled in at the end.
        QByteArray expected(4, '\0');
        CFile file(path, CFile::modeCreate | CFile::modeWrite | behind);
        file.Write(expected.constData(), 4);
        for (int i = 0; i < 3000; ++i) {
            // Every seventh piece is large: 429 pieces of 20000 bytes and 2571 of 333 make 9436143
            // bytes, above the 8 MiB asserted below. The changing letter shows up pieces that land
            // in the wrong order.
            const QByteArray piece(i % 7 == 0 ? 20000 : 333, char('a' + i % 26));
            file.Write(piece.constData(), piece.size());
            expected += piece;
        }
        // The last four digits of the size, here 6147, always padded to four so that they fit the
        // place held for them.
        const QByteArray length = QByteArray::number(expected.size() % 10000).rightJustified(4, '0');
        file.Seek(0, CFile::begin);
        file.Write(length.constData(), 4);
        expected.replace(0, 4, length);
        // The file must be closed before it is read through QFile, or bytes still waiting to be
        // written would be missed.
        file.Close();
        ASSERT_GT(expected.size(), 8 * 1024 * 1024);
        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both arrays of nine megabytes
        // on a mismatch.
        EXPECT_TRUE(written.readAll() == expected);
    }
}

// What a file written behind answers, and what it holds, after writes, seeks and changes of its
// length, is what a file written at once answers and holds.
TEST(DiskFile, WrittenBehindAnswersAsAFileWrittenAtOnce)
{
    QTemporaryDir dir;
    struct Seen
    {
        std::vector<qint64> answers;
        QByteArray read;
        QByteArray bytes;
    };
    // Carries out one sequence of calls in the given mode and keeps each answer. The mode is also
    // the file name, so the two runs do not share a file.
    const auto run = [&](unsigned mode) {
        const QString path = dir.filePath(QString::number(mode));
        Seen seen;
        CFile file(path, CFile::modeCreate | CFile::modeReadWrite | mode);
        const QByteArray large(700000, 'L');
        file.Write(large.constData(), large.size());
        file.Write("tail", 4);
        // The position is 700004 after both writes. Going back 100 gives 699904, and "mid" moves
        // it to 699907 while the length stays 700004.
        seen.answers.push_back(file.GetPosition());
        seen.answers.push_back(file.Seek(-100, CFile::current));
        file.Write("mid", 3);
        seen.answers.push_back(file.GetPosition());
        seen.answers.push_back(file.GetLength());
        // Cuts the file far below the current position, with earlier writes possibly still
        // waiting. The seek to the end must then answer 5000.
        file.SetLength(5000);
        seen.answers.push_back(file.GetLength());
        seen.answers.push_back(file.Seek(0, CFile::end));
        file.Write("end", 3);
        file.SetLength(6000);
        seen.answers.push_back(file.GetLength());
        seen.answers.push_back(file.GetPosition());
        // The 8 bytes from 4998 span the old cut: two L, then "end" from 5000, then three bytes
        // that came from lengthening the file to 6000.
        seen.answers.push_back(file.Seek(4998, CFile::begin));
        char buffer[8] = {};
        seen.answers.push_back(file.Read(buffer, 8));
        seen.read = QByteArray(buffer, 8);
        seen.answers.push_back(file.Seek(4990, CFile::begin));
        seen.answers.push_back(file.Read(buffer, 8));
        seen.read += QByteArray(buffer, 8);
        file.Close();
        QFile written(path);
        // ASSERT_TRUE cannot stand here: it returns without a value, and this lambda returns Seen.
        EXPECT_TRUE(written.open(QIODevice::ReadOnly));
        seen.bytes = written.readAll();
        return seen;
    };
    const Seen plain = run(0);
    const Seen behind = run(CFile::modeWriteBehind);
    EXPECT_EQ(behind.answers, plain.answers);
    EXPECT_EQ(behind.read, plain.read);
    EXPECT_TRUE(behind.bytes == plain.bytes);
    // Two runs that are wrong in the same way would still agree, so the size is also checked
    // against the last SetLength.
    EXPECT_EQ(plain.bytes.size(), 6000);
}

// A failure of the writing behind (a full disk) is thrown by a later write, or by the flush or
// close that wait for the writing: never lost.
TEST(DiskFile, FailureOfTheWritingBehindIsThrownLater)
{
    // Turns a thrown file exception into its cause, or none, so that each case can be compared in
    // one expectation.
    const auto cause = [](auto&& call) {
        try {
            call();
        } catch (const CFileException& e) {
            return e.m_cause;
        }
        return CFileException::none;
    };
    // This Linux device opens normally but fails every write for lack of space.
    const QString full = QStringLiteral("/dev/full");
    {
        CFile file(full, CFile::modeWrite | CFile::modeWriteBehind);
        const QByteArray piece(64 * 1024, 'x');
        // Which write reports the failure is not fixed, so up to 1000 pieces of 64 KiB are
        // written; the first exception ends the loop.
        EXPECT_EQ(cause([&] {
                      for (int i = 0; i < 1000; ++i)
                          file.Write(piece.constData(), piece.size());
                  }),
                  CFileException::diskFull);
    }
    {
        CFile file(full, CFile::modeWrite | CFile::modeWriteBehind);
        // This small write stands outside the check and must not throw; the failure has to come
        // from Close.
        file.Write("small", 5);
        EXPECT_EQ(cause([&] { file.Close(); }), CFileException::diskFull);
    }
    {
        CFile file(full, CFile::modeWrite | CFile::modeWriteBehind);
        file.Write("small", 5);
        EXPECT_EQ(cause([&] { file.Flush(); }), CFileException::diskFull);
    }
}

TEST(DiskFile, ArchiveRoundTripNamesTheFileInErrors)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("doc.q3d");
    {
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        ar << std::int32_t(103) << QStringLiteral("layout");
        // The archive is closed while its file is still open, so that what it holds back can be
        // written.
        ar.Close();
    }
    CFile file(path, CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    std::int32_t version = 0;
    QString text;
    ar >> version >> text;
    EXPECT_EQ(version, 103);
    EXPECT_EQ(text, QStringLiteral("layout"));
    // Both values have been read, so the next read meets the end. The error must name the file in
    // its field and in its text.
    try {
        ar >> version;
        FAIL();
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
        EXPECT_EQ(e.m_strFileName, path);
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(path));
    }
}

} // namespace
