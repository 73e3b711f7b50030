// The file names of the main and edit tool bars' pictures come from the string table, so that a
// resource library of another language may name other files. Each picture set (a button's base
// name) owns five consecutive string numbers, one per file digit 0 to 4.
#pragma once

#include <QString>

// The file name of picture `digit` of `base` ("new", 2 -> "new2.bmp"): the string of its number,
// or the base name, the digit and ".bmp" when the set has no number or its string is empty.
QString ToolBarPictureName(const char* base, int digit);

// The string number of picture `digit` of `base`, or 0 when the set has none.
unsigned ToolBarPictureString(const char* base, int digit);
