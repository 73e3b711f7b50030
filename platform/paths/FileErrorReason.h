// Why a file could not be written or read, in the user's language, from the system's error
// number: the system's own texts are English whatever the program shows. This is the one place
// that words a file's failure: every error number leads to a reason of the string table.
#pragma once

#include <QString>

namespace platform::paths {

// The reasons' numbers in the string table. ReasonErrorNumber takes the error number for %1.
enum FileErrorReasonString : unsigned {
    ReasonDiskFull = 46050,
    ReasonAccessDenied = 46051,
    ReasonInputOutput = 46052,
    ReasonNotFound = 46053,
    ReasonMemory = 46055,
    ReasonWriteFailed = 46056,
    ReasonNotAFolder = 46070,
    ReasonIsAFolder = 46071,
    ReasonReadOnlyPlace = 46072,
    ReasonTooLarge = 46073,
    ReasonNameTooLong = 46074,
    ReasonLinkLoop = 46075,
    ReasonNoTemporaryFile = 46076,
    ReasonInUse = 46077,
    ReasonTooManyOpenFiles = 46078,
    ReasonErrorNumber = 46079,
};

// The reason's string number for an error number; 0 (no number given) is a write that failed.
FileErrorReasonString FileErrorReasonId(int error);
// The reason's text from the installed resource library ("#number" without one).
QString FileErrorReason(int error);

} // namespace platform::paths
