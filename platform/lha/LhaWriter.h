#pragma once
// Writes an LHA archive of stored members (method -lh0-) with level-2 headers, which liblhasa,
// the lha command and the content updater read: each member's name and folder as given (the
// archive's code page, '/' between folders), its modification time and its CRC-16.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>

class QIODevice;

namespace platform::lha {

class Writer
{
public:
    // Writes to an open device; the caller commits or closes it after finish().
    explicit Writer(QIODevice &out);

    // False, with error(), when the path is empty or too long for a header, the content is
    // larger than a member can hold, or the device fails.
    bool add(QByteArrayView path, QByteArrayView content, std::uint32_t modified);
    // The end mark.
    bool finish();
    const QString &error() const { return m_error; }

private:
    bool write(QByteArrayView bytes);

    QIODevice &m_out;
    QString m_error;
};

} // namespace platform::lha
