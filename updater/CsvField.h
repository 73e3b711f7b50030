#pragma once
// The first comma-separated field of a deletion list line, read in the code
// page's bytes: a lead byte's second byte is never taken for a quote or comma.

#include <QByteArray>

#include <optional>

namespace updater {

// The line's first field: a quoted field loses its quotes (a doubled quote
// stays as two) and runs to its closing quote or the line's end; an unquoted one
// runs to the first comma or the line's end. Nothing for a line that starts with
// a line break or is empty.
std::optional<QByteArray> GetFirstCsvField(const QByteArray &line);

} // namespace updater
