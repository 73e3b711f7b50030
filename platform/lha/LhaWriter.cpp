/*
 * Builds a level-2 header in memory for each member and writes it, followed by the uncompressed
 * content, to the caller's device. add() is called once per member and finish() after the last
 * one. A bad path or size is found before the first byte of a member goes out, but a device error
 * can leave a member half written.
 */
#include "platform/lha/LhaWriter.h"

#include "platform/lha/LhaCrc.h"
#include "platform/resource/ResourceLibrary.h"

#include <QIODevice>
#include <QtEndian>

namespace platform::lha {

namespace {

constexpr std::uint8_t kExtensionFileName = 0x01;
constexpr std::uint8_t kExtensionFolder = 0x02;
constexpr std::uint8_t kExtensionUnixMode = 0x50;
constexpr std::uint16_t kRegularFileMode = 0100644;
constexpr qsizetype kMaxHeader = 0xFFFF;

void putU16(QByteArray &out, std::uint16_t value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void putU32(QByteArray &out, std::uint32_t value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void putExtension(QByteArray &out, std::uint8_t type, QByteArrayView data)
{
    // The 3 stands for the type byte and a two-byte size, so "a.txt" gives 8. Data too long for 16
    // bits wraps here but is still refused, because it is appended whole and add() then finds the
    // header too large.
    putU16(out, std::uint16_t(data.size() + 3));
    out.append(char(type));
    out.append(data.data(), data.size());
}

// The writer's own texts in the program's language.
enum Text : unsigned { MemberWithoutName = 46100, MemberTooLarge = 46101, PathTooLong = 46102 };

QString text(Text id)
{
    const QString loaded = resource::loadString(id);
    // Without a loaded text the message is the bare number, such as "#46100".
    return loaded.isEmpty() ? QStringLiteral("#%1").arg(unsigned(id)) : loaded;
}

} // namespace

Writer::Writer(QIODevice &out) : m_out(out) {}

bool Writer::write(QByteArrayView bytes)
{
    if (m_out.write(bytes.data(), bytes.size()) == bytes.size())
        return true;
    m_error = m_out.errorString();
    return false;
}

bool Writer::add(QByteArrayView path, QByteArrayView content, std::uint32_t modified)
{
    // Without a '/' the index is -1 and the whole path is the name. "a/b/c.txt" gives the name
    // "c.txt" and the folder "a\xFFb\xFF".
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArrayView name = path.sliced(slash + 1);
    if (name.isEmpty() || path.contains('\0')) {
        m_error = text(MemberWithoutName);
        return false;
    }
    if (quint64(content.size()) > 0xFFFFFFFFull) {
        m_error = text(MemberTooLarge).arg(QString::fromLatin1(name));
        return false;
    }
    QByteArray extensions;
    putExtension(extensions, kExtensionFileName, name);
    if (slash > 0) {
        // Folders end in 0xFF and are separated by it.
        QByteArray folder = path.first(slash).toByteArray().replace('/', '\xFF');
        folder.append('\xFF');
        putExtension(extensions, kExtensionFolder, folder);
    }
    QByteArray mode;
    putU16(mode, kRegularFileMode);
    putExtension(extensions, kExtensionUnixMode, mode);
    // A size of 0 ends the chain of extensions.
    putU16(extensions, 0);

    QByteArray header("-lh0-");
    putU32(header, std::uint32_t(content.size()));
    putU32(header, std::uint32_t(content.size()));
    putU32(header, modified);
    header.append(char(0x20)); // archive attribute
    header.append(char(2));    // header level
    putU16(header, updateCrc16(0, content));
    header.append('U');
    header.append(extensions);
    // A header whose size ends in a zero byte would read as the end mark in some readers.
    if (((header.size() + 2) & 0xFF) == 0)
        header.append('\0');
    // The size field counts its own two bytes, and the total has to fit its 16 bits.
    if (header.size() + 2 > kMaxHeader) {
        m_error = text(PathTooLong);
        return false;
    }
    QByteArray size;
    putU16(size, std::uint16_t(header.size() + 2));
    return write(size) && write(header) && write(content);
}

bool Writer::finish()
{
    // The length is given because a zero byte would otherwise end the literal.
    return write(QByteArrayView("\0", 1));
}

} // namespace platform::lha
