// Writing a file so that the target is never left half written: the bytes go into a temporary
// file in the target's folder, which is flushed to the disk and renamed over the target only
// when complete. Every writer of a whole file goes through this.
#pragma once

#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <memory>

namespace platform::paths {

class ReplacingFile
{
public:
    explicit ReplacingFile(const QString& target);
    // A temporary file that was not committed is removed.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Creates the temporary file beside the target, empty and open for writing; false when the
    // folder cannot take it.
    bool Open();
    // The open temporary file: write into it, or close it and let another writer fill the path.
    QFile& File() { return *m_file; }
    QString TemporaryPath() const;
    // Flushes the temporary file to the disk and renames it over the target; false (and the
    // target untouched) when anything fails.
    bool Commit();
    // What failed, for a message.
    QString ErrorString() const { return m_error; }

private:
    QString m_target;
    std::unique_ptr<QFile> m_file;
    QString m_error;
};

// The bytes as the whole new content of the target; false (target untouched) on failure, with
// the reason in `error` when given.
bool WriteFileReplacing(const QString& target, QByteArrayView bytes, QString* error = nullptr);

} // namespace platform::paths
