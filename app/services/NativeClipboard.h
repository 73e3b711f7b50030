// The plan's own clipboard block: whether the clipboard holds a table copied by a table window
// of this very running program (the paste then puts the objects on the current layer, and a new
// layout empties the clipboard of it).
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace NativeClipboard {

// What identifies this running program in the blocks it writes (the block's instance field).
std::int32_t InstanceHandle();

// The block's head: the instance field is this program's, the reserved field 0 and the kind 3
// (a table copy). The version is not examined; a block too short for the head is not ours.
bool IsOwnTableBlock(const QByteArray& block);

// The same for the block of the format on the system clipboard; false without one.
bool IsOwnNativeClipboardData(const QString& format);

} // namespace NativeClipboard
