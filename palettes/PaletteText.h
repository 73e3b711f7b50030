// The string table's printf-style texts ("%s" and "%d" in order) filled with their values.
#pragma once

#include <QString>
#include <QStringList>

// String `id` with each "%s" or "%d" replaced by the next of `args`, in order.
QString FormatTableString(unsigned id, const QStringList& args);
