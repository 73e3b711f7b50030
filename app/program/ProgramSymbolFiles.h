// The program's host of the stand-alone symbol files (the XML saves of part and door entries and
// of polylines): the program's save dialog and its ordered XML document.
#pragma once

#include "core/SymbolFiles.h"

class ProgramSymbolFiles : public ISymbolFileHost
{
public:
    bool AskSavePath(QString& path) override;
    std::unique_ptr<IXmlDocumentWriter> CreateXmlDocument() override;
};
