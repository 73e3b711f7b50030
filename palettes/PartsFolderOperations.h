// What the parts folder dialog does on the disk, on file-system paths: a folder with its caption
// file made, deleted, moved and renamed. Every path is checked to lie inside its category folder
// first; a delete never follows a symbolic link; a move across file systems copies, then deletes.
#pragma once

#include <QString>

namespace PartsFolders {

// Whether path is an existing folder strictly inside the category folder (links resolved).
bool IsInside(const QString& categoryFolder, const QString& path);
// Writes the caption into the folder's "TABNAME.TXT" in the encoding of the file already there
// (ANSI for a new one), through a temporary file; false when it cannot be written.
bool WriteCaption(const QString& folder, const QString& caption);
// Makes parent/name with its caption file; a folder whose caption cannot be written goes again.
bool Create(const QString& categoryFolder, const QString& parent, const QString& name, const QString& caption);
// Removes the folder and everything below it; a symbolic link is removed, never followed.
bool Delete(const QString& categoryFolder, const QString& path);
// Moves the folder into the destination folder, keeping its name.
bool Move(const QString& categoryFolder, const QString& destinationFolder, const QString& path);
// Gives the folder a new caption and, when it differs, a new name beside it.
bool Rename(const QString& categoryFolder, const QString& path, const QString& name, const QString& caption);

} // namespace PartsFolders
