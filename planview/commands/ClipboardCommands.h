// The plan's clipboard: Cut, Copy (with a picture of the view), Paste and
// Paste here. The plan's own block goes on the clipboard under the native
// format name; a block that asks to be placed by the user (a table copied from
// a table window) goes to the document's paste list and the paste mode, any
// other is pasted at once, one grid step on from the last paste while the
// view stays, centred in the view once it has moved. The block comes from the
// clipboard, where any program can put it: a block that cannot be read is
// reported and adds nothing.
#pragma once

#include "planview/DocumentCommands.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace ClipboardCommands {

inline constexpr unsigned kCopy = 57634;
inline constexpr unsigned kCut = 57635;
inline constexpr unsigned kPaste = 57637;
inline constexpr unsigned kPasteHere = 33018;
inline constexpr int kCopyEvent = 17;
inline constexpr int kPasteEvent = 19;

void Map(const DocCommandContext& context);

// The name of the block's format; the program answers the customizer's name ("TS_Native" until set).
void SetNativeFormat(std::function<QString()> format);
QString NativeFormat();
// Whether the clipboard offers the block (the paste commands' enabling), and the block itself
// (empty without one).
bool HasClipboardBlock();
QByteArray ClipboardBlock();

void OnEditCopy(const DocCommandContext& context);
void OnEditCut(const DocCommandContext& context);
void OnEditPaste(const DocCommandContext& context);
// Pasted with the centre of the copied objects at the point where the select mode's context
// menu was last opened.
void OnEditPasteHere(const DocCommandContext& context);

} // namespace ClipboardCommands
