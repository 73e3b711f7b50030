// The answer a wizard program sends the main program: one fixed record on the local
// socket whose path the program hands every wizard it starts (TESSARO_WIZARD_SOCKET).
// Little-endian: the four bytes "KVWZ", then wParam and lParam as signed 32-bit values. An
// answer with data starts with "KVWD" instead, and the record is followed by its data block:
// the byte count as a signed 32-bit value, then that many bytes.
#pragma once

#include <QByteArray>
#include <QtEndian>

#include <cstring>
#include <optional>
#include <utility>

namespace wizardmessage {

inline constexpr char kSocketVariable[] = "TESSARO_WIZARD_SOCKET";
inline constexpr char kMagic[4] = {'K', 'V', 'W', 'Z'};
inline constexpr int kRecordSize = 12;
// wParam of a part saved into a favourites folder; lParam 1 the parts layer's, 0 the partitions'.
inline constexpr qint32 kPartSaved = 2053;

inline QByteArray encode(qint32 wParam, qint32 lParam)
{
    QByteArray record(kRecordSize, '\0');
    std::memcpy(record.data(), kMagic, 4);
    qToLittleEndian<qint32>(wParam, record.data() + 4);
    qToLittleEndian<qint32>(lParam, record.data() + 8);
    return record;
}

inline constexpr char kMagicWithData[4] = {'K', 'V', 'W', 'D'};
// The largest data block taken.
inline constexpr qint32 kMaxDataBlock = 16 << 20;

inline QByteArray encode(qint32 wParam, qint32 lParam, const QByteArray& data)
{
    QByteArray message = encode(wParam, lParam);
    std::memcpy(message.data(), kMagicWithData, 4);
    char count[4];
    qToLittleEndian<qint32>(qint32(data.size()), count);
    return message + QByteArray(count, 4) + data;
}

// The data of a data block: its count, then the bytes. The length is always set (0 when the
// block is refused); nothing when the block is shorter than its count field, its count is
// negative or beyond the bound, or it holds other than that many bytes.
inline std::optional<QByteArray> ReadWizardMemoryMap(const QByteArray& block, int* length)
{
    if (length)
        *length = 0;
    if (block.size() < 4)
        return std::nullopt;
    const qint32 count = qFromLittleEndian<qint32>(block.constData());
    if (count < 0 || count > kMaxDataBlock || block.size() - 4 != count)
        return std::nullopt;
    if (length)
        *length = count;
    return block.mid(4);
}

// How much of an answer a connection has sent.
enum class Received { Part, Whole, Malformed };
inline Received measure(const QByteArray& bytes)
{
    if (bytes.size() < 4)
        return Received::Part;
    const bool withData = std::memcmp(bytes.constData(), kMagicWithData, 4) == 0;
    if (!withData && std::memcmp(bytes.constData(), kMagic, 4) != 0)
        return Received::Malformed;
    qint64 whole = kRecordSize;
    if (withData) {
        if (bytes.size() < kRecordSize + 4)
            return Received::Part;
        const qint32 count = qFromLittleEndian<qint32>(bytes.constData() + kRecordSize);
        if (count < 0 || count > kMaxDataBlock)
            return Received::Malformed;
        whole += 4 + count;
    }
    return bytes.size() < whole ? Received::Part : bytes.size() == whole ? Received::Whole : Received::Malformed;
}

// The (wParam, lParam) of a whole record; nothing for anything else.
inline std::optional<std::pair<qint32, qint32>> decode(const QByteArray& record)
{
    if (record.size() != kRecordSize || std::memcmp(record.constData(), kMagic, 4) != 0)
        return std::nullopt;
    return std::make_pair(qFromLittleEndian<qint32>(record.constData() + 4),
                          qFromLittleEndian<qint32>(record.constData() + 8));
}

}  // namespace wizardmessage
