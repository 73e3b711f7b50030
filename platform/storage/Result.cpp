/*
 * Turns a result code into short text for logs: the codes listed have fixed wording, and the rest
 * are shown as a number.
 */
#include "platform/storage/Result.h"

namespace platform::storage {

QString resultText(HRESULT hr)
{
    switch (hr) {
    case StgOk: return QStringLiteral("success");
    // Still a success, as failures are the negative codes, but worded apart from StgOk.
    case StgFalse: return QStringLiteral("success (false)");
    case StgInvalidFunction: return QStringLiteral("invalid function");
    case StgFileNotFound: return QStringLiteral("element not found");
    case StgAccessDenied: return QStringLiteral("access denied");
    case StgInsufficientMemory: return QStringLiteral("insufficient memory");
    case StgInvalidPointer: return QStringLiteral("invalid pointer");
    case StgWriteFault: return QStringLiteral("write fault");
    case StgReadFault: return QStringLiteral("read fault");
    case StgFileAlreadyExists: return QStringLiteral("element already exists");
    case StgInvalidParameter: return QStringLiteral("invalid parameter");
    case StgMediumFull: return QStringLiteral("image too large");
    case StgInvalidHeader: return QStringLiteral("not a compound file");
    case StgInvalidName: return QStringLiteral("invalid element name");
    case StgReverted: return QStringLiteral("element no longer exists");
    case StgDocFileCorrupt: return QStringLiteral("compound file is corrupt");
    }
    // The cast to unsigned keeps a negative code at eight hex digits, and short ones are padded
    // with zeros: -1 reads 0xffffffff and 5 reads 0x00000005.
    return QStringLiteral("error 0x%1").arg(static_cast<std::uint32_t>(hr), 8, 16, QLatin1Char('0'));
}

} // namespace platform::storage
