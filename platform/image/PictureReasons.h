// The reasons a picture cannot be read or written, as the user reads them after a failed load or
// scan. Reasons several readers share are kept here once; a reader's own reason stays in its file.
#pragma once

#include <QLatin1StringView>
#include <QString>

namespace platform::image {

inline QString NoMemoryReason() { return QStringLiteral("画像を置くメモリが足りません"); }
inline QString SizeOutOfRangeReason() { return QStringLiteral("画像の大きさが扱える範囲を超えています"); }
inline QString NothingToWriteReason() { return QStringLiteral("書き出す画像がありません"); }
// The data of a format ("PNG", "JPEG 2000"...) that its library refused, reading or writing.
inline QString UnreadableReason(QLatin1StringView format) { return QStringLiteral("%1 のデータを読めません").arg(format); }
inline QString UnwritableReason(QLatin1StringView format) { return QStringLiteral("%1 のデータを書き出せません").arg(format); }

} // namespace platform::image
