#pragma once

#include "platform/classlib/File.h"

#include <QByteArray>

// A file whose bytes live in memory: archives are written into one and read
// back out of one (part file blocks, the clipboard, drag and drop).
class CMemFile : public CFile
{
public:
    CMemFile() = default;
    // A file holding these bytes, positioned at the start.
    explicit CMemFile(QByteArray data);

    // Replaces the contents by these bytes and rewinds.
    void Attach(QByteArray data);
    // Hands the contents over and leaves the file empty.
    QByteArray Detach();
    const QByteArray& GetData() const { return m_data; }

    qint64 Read(void* buffer, qint64 count) override;
    void Write(const void* buffer, qint64 count) override;
    qint64 Seek(qint64 offset, SeekPosition from) override;
    qint64 GetPosition() const override { return m_position; }
    qint64 GetLength() const override { return m_data.size(); }
    void SetLength(qint64 length) override;
    void Flush() override {}
    void Close() override;
    void Abort() override;

private:
    QByteArray m_data;
    qint64 m_position = 0;
};
