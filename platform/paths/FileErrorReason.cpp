/*
 * Turns a system error number into a string number by a fixed switch, then into text loaded from
 * the resource library.
 */
#include "platform/paths/FileErrorReason.h"

#include "platform/resource/ResourceLibrary.h"

#include <cerrno>

namespace platform::paths {

FileErrorReasonString FileErrorReasonId(int error)
{
    switch (error) {
    case 0: return ReasonWriteFailed;
    case ENOENT: return ReasonNotFound;
    case ENOTDIR: return ReasonNotAFolder;
    case EISDIR: return ReasonIsAFolder;
    case EACCES:
    case EPERM: return ReasonAccessDenied;
    case EROFS: return ReasonReadOnlyPlace;
    case ENOSPC:
    case EDQUOT: return ReasonDiskFull;
    case EFBIG: return ReasonTooLarge;
    case ENAMETOOLONG: return ReasonNameTooLong;
    case ELOOP: return ReasonLinkLoop;
    // ReplacingFile::Open passes EEXIST once its 64 tries for a temporary name are used up, hence
    // a reason about the temporary file.
    case EEXIST: return ReasonNoTemporaryFile;
    case EBUSY:
    case ETXTBSY: return ReasonInUse;
    case EMFILE:
    case ENFILE: return ReasonTooManyOpenFiles;
    case ENOMEM: return ReasonMemory;
    case EIO: return ReasonInputOutput;
    default: return ReasonErrorNumber;
    }
}

QString FileErrorReason(int error)
{
    const FileErrorReasonString id = FileErrorReasonId(error);
    QString text = resource::loadString(id);
    // The fallback shows the string's number, not the system's: ENOENT without a text gives
    // "#46053".
    if (text.isEmpty())
        return QStringLiteral("#%1").arg(unsigned(id));
    // Only this reason has its marker filled in; the others are returned as loaded.
    return id == ReasonErrorNumber ? text.replace(QLatin1String("%1"), QString::number(error)) : text;
}

} // namespace platform::paths
