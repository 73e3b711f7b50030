// The answer a wizard program sends the main program: one fixed record on the local
// socket whose path the program hands every wizard it starts (TESSARO_WIZARD_SOCKET).
// Little-endian: the four bytes "KVWZ", then wParam and lParam as signed 32-bit values.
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

// The (wParam, lParam) of a whole record; nothing for anything else.
inline std::optional<std::pair<qint32, qint32>> decode(const QByteArray& record)
{
    if (record.size() != kRecordSize || std::memcmp(record.constData(), kMagic, 4) != 0)
        return std::nullopt;
    return std::make_pair(qFromLittleEndian<qint32>(record.constData() + 4),
                          qFromLittleEndian<qint32>(record.constData() + 8));
}

}  // namespace wizardmessage
