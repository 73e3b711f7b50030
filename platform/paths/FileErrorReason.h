// Why a file could not be written or read, in the user's language, from the system's error
// number: the system's own texts are English whatever the program shows.
#pragma once

#include <QString>

namespace platform::paths {

QString FileErrorReason(int error);

} // namespace platform::paths
