#pragma once
// A small LHA writer for the tests: level-2 headers, stored (-lh0-) or
// compressed (-lh5-, literals only) content, folders, symbolic links and Unix
// modes, names as given (CP932 bytes). The tests check what it writes with
// lhasa's lha.

#include "Lh5TestEncoder.h"
#include "platform/lha/LhaCrc.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>

namespace lhatest {

class Writer
{
public:
    // A file; `path` uses '/' between folders.
    Writer &file(const QByteArray &path, const QByteArray &content, std::uint16_t mode = 0100644)
    {
        return member("-lh0-", path, content, mode);
    }
    // A file compressed with -lh5-.
    Writer &packed(const QByteArray &path, const QByteArray &content) { return member("-lh5-", path, content, 0100644); }
    Writer &folder(const QByteArray &path) { return member("-lhd-", path, {}, 040755); }
    // lha keeps a link as a folder entry named "name|target".
    Writer &link(const QByteArray &path, const QByteArray &target)
    {
        return member("-lhd-", path + '|' + target, {}, 0120777);
    }
    // Anything with a Unix mode of its own (a device: 020644).
    Writer &special(const QByteArray &path, std::uint16_t mode) { return member("-lh0-", path, {}, mode); }

    QByteArray bytes() const { return m_bytes + '\0'; }
    bool save(const QString &path) const
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes()) == bytes().size();
    }

private:
    static void put16(QByteArray &b, unsigned v)
    {
        b += char(v & 0xFF);
        b += char((v >> 8) & 0xFF);
    }
    static void put32(QByteArray &b, std::uint32_t v)
    {
        put16(b, v & 0xFFFF);
        put16(b, v >> 16);
    }
    static void extension(QByteArray &b, int type, const QByteArray &data)
    {
        put16(b, unsigned(data.size() + 3));
        b += char(type);
        b += data;
    }

    Writer &member(const char *method, const QByteArray &path, const QByteArray &content, std::uint16_t mode)
    {
        const bool isFolder = method[3] == 'd';
        const qsizetype cut = isFolder ? -1 : path.lastIndexOf('/');
        QByteArray folderPart = isFolder ? path : path.left(cut + 1);
        const QByteArray name = isFolder ? QByteArray() : path.mid(cut + 1);
        if (!folderPart.isEmpty() && !folderPart.endsWith('/'))
            folderPart += '/';
        folderPart.replace('/', '\xFF');

        QByteArray ext;
        if (!isFolder)
            extension(ext, 0x01, name);
        if (!folderPart.isEmpty())
            extension(ext, 0x02, folderPart);
        QByteArray modeBytes;
        put16(modeBytes, mode);
        extension(ext, 0x50, modeBytes);
        put16(ext, 0); // no further extension

        const QByteArray body = method[3] == '5' ? Lh5Encoder::encode(content) : content;
        QByteArray h;
        put16(h, 0); // total header size, below
        h += QByteArray(method, 5);
        put32(h, std::uint32_t(body.size()));
        put32(h, std::uint32_t(content.size()));
        put32(h, 1700000000); // a fixed time
        h += char(0x20);
        h += char(2);
        put16(h, platform::lha::updateCrc16(0, content));
        h += 'U';
        h += ext;
        if ((h.size() & 0xFF) == 0)
            h += '\0'; // a size whose low byte is 0 would read as the end mark
        h[0] = char(h.size() & 0xFF);
        h[1] = char((h.size() >> 8) & 0xFF);
        m_bytes += h + body;
        return *this;
    }

    QByteArray m_bytes;
};

} // namespace lhatest
