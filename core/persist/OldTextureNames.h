// Texture names of old documents and of the version-18 save format, mapped
// through the OldName8/NewName8 and OldName18/NewName18 tables.
#pragma once

#include <QString>

// The current name of a texture named in a document of the given file version.
QString ConvertOldTextureName(const QString& name, int version);
// The name a version-18 document gives the texture; unchanged without a match.
QString ToOldTextureName(const QString& name);
