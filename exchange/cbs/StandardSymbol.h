// The standard symbol command (33183): the selected objects' outlines as a standard symbol file
// (".oss"), the plan symbol a part file can be given.
#pragma once

#include <QString>

class CCorbelDoc;

namespace StandardSymbol {

// The file's text: "[General]", the selection's rectangle, one shape section per outline; a
// placed part gives its master's symbol where the part stands.
QString MakeText(CCorbelDoc& document);
// The command: asks for the file in the data folder's "stdsym" and writes it as UTF-16 with its
// byte-order mark; a selection that is empty or a file that cannot be written is reported.
void DefineStandardSymbol(CCorbelDoc& document);
void Add();

} // namespace StandardSymbol
