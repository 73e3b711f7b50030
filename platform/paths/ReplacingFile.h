// Writing a file so that the target is never left half written: the bytes go into a temporary
// file in the target's folder, which is flushed to the disk and renamed over the target only
// when complete. Every writer of a file a user keeps goes through this.
//
// The saved file keeps what the user gave the old one: its permissions (and its group where the
// user may set it), and a target that is a symbolic link is written through to the file the
// link names. A temporary file is locked while its writer lives; one whose writer is gone (a
// killed save) is removed by the next writer in its folder, or at the program's next start
// (RemoveStaleTemporariesOfPastSaves), never while a running program holds it.
#pragma once

#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <memory>

namespace platform::paths {

// The name prefix of the temporary files that are hidden in the folder listing.
inline constexpr char kHiddenTemporaryPrefix[] = ".$CB";

class ReplacingFile
{
public:
    // `prefix` starts the temporary file's name, which goes on with a hexadecimal number and
    // ".tmp".
    explicit ReplacingFile(const QString& target, const QString& prefix = QLatin1String(kHiddenTemporaryPrefix));
    // A temporary file that was neither committed nor handed over is removed.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Creates the temporary file beside the file the target names, empty, locked and open for
    // writing; false when the folder cannot take it. Stale temporary files of the folder go first.
    bool Open();
    // The open temporary file: write into it, or close it and let another writer fill the path.
    QFile& File() { return *m_file; }
    QString TemporaryPath() const { return m_temporary; }
    // The file the save replaces: the target with its links followed.
    QString FinalPath() const { return m_final; }
    // Flushes the temporary file to the disk and renames it over the target; false (and the
    // target untouched) when anything fails.
    bool Commit();
    // The temporary file stays as it is, for someone else to take: this program keeps it locked
    // while it runs, so no sweep removes it meanwhile.
    void HandOver();
    // What failed, for a message.
    QString ErrorString() const { return m_error; }

private:
    bool Fail(const QString& reason);
    // Keeps `fd` and opens File() on a copy of it.
    bool OpenWriting(int fd);
    void Release();

    QString m_target;
    QString m_prefix;
    QString m_final;
    QString m_temporary;
    // The temporary file's descriptor, which holds its lock.
    int m_lock = -1;
    // The target is another writer's temporary file, written in place.
    bool m_inPlace = false;
    // The target is a device or a pipe, written where it is.
    bool m_special = false;
    // The permissions and group of the file replaced; -1 when there was none.
    int m_keptMode = -1;
    unsigned m_keptGroup = 0;
    std::unique_ptr<QFile> m_file;
    QString m_error;
};

// The bytes as the whole new content of the target; false (target untouched) on failure, with
// the reason in `error` when given.
bool WriteFileReplacing(const QString& target, QByteArrayView bytes, QString* error = nullptr);

// Closes the descriptor. When it is the last hold on a file that no name reaches any more (the
// one a save replaced), the closing, which frees the file's blocks and takes a large file's
// system tens of milliseconds, happens on a thread of its own and the caller goes on at once.
void CloseReleasing(int fd);

// Removes the temporary files of this writer in `folder` whose writer is gone.
void RemoveStaleTemporaries(const QString& folder);

// The per-user file that lists the folders where saves began, so that the next start finds
// the temporary files a killed program left; empty (the default) keeps no list.
void SetSaveJournal(const QString& path);
// Removes the stale temporary files of every folder in the list, and lists only the folders
// that still hold a living writer's.
void RemoveStaleTemporariesOfPastSaves();

} // namespace platform::paths
