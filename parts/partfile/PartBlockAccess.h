#pragma once
// Reading and writing whole blocks of a part file through the model file access, with the
// result codes of the part-file readers and writers, and the copy through which a writer of
// several blocks changes a file all at once.

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class CArchive;
namespace platform::paths {
class ReplacingFile;
}

namespace PartBlockAccess {

// 0 with the block's bytes; 1 when the file cannot be opened for reading; 2 when the block is
// missing or empty; 3 without memory for it.
int ReadBlock(const QString& path, int id, QByteArray& bytes);
// The same through an archive over the block; 2 when the archive's fields do not fit in it.
int ReadArchivedBlock(const QString& path, int id, const std::function<void(CArchive&)>& load);

// 0 when the file may be written; 3 when it is missing, 2 when it is read-only.
int CheckWritable(const QString& path);
// A writer's result for an answer of the model file access: 0 only for 0; -13 (write-
// protected) 2; any other failure 1.
int WriteResult(int answer);
// Checks the file, then writes the block under the model index; a writer's result.
int WriteBlock(const QString& path, int modelIndex, int id, const QByteArray& bytes);
// The same for the fields that store writes into an archive.
int WriteArchivedBlock(const QString& path, int id, const std::function<void(CArchive&)>& store);

// A copy of a part file beside it, on which a writer of several blocks works; Commit puts it
// in the file's place in one step, and a copy never committed is removed.
class FileCopy
{
public:
    explicit FileCopy(const QString& path);
    ~FileCopy();
    FileCopy(const FileCopy&) = delete;
    FileCopy& operator=(const FileCopy&) = delete;

    // 0 when the copy was made; else a writer's result (3 missing, 2 read-only or a folder
    // that cannot be written, 1 unreadable).
    int Open();
    // The copy's path, while it is open.
    QString Path() const;
    // A writer's result; 0 when the file now holds the copy.
    int Commit();

private:
    QString m_path;
    std::unique_ptr<platform::paths::ReplacingFile> m_copy;
};

// Mmi_Initialize on construction, Mmi_Terminate however the sequence ends.
class LibrarySession
{
public:
    LibrarySession();
    ~LibrarySession();
    LibrarySession(const LibrarySession&) = delete;
    LibrarySession& operator=(const LibrarySession&) = delete;
};

} // namespace PartBlockAccess
