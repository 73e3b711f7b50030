// What a stand-alone symbol file of a drawing object needs of the main
// program: its save dialog and a new XML document. The program installs the
// host at start-up; without one nothing is asked or saved.
#pragma once

#include "core/ModelServices.h"

#include <QString>

#include <functional>
#include <memory>

// An XML document being written: the writer's element calls, its root and the save.
class IXmlDocumentWriter : public IXmlWriter
{
public:
    // Starts the document with its processing instruction and returns the root element.
    virtual XmlElementPtr CreateDocument(const QString& rootName, const QString& target, const QString& text) = 0;
    virtual bool SaveXML(const QString& path) = 0;
};

class ISymbolFileHost
{
public:
    virtual ~ISymbolFileHost() = default;
    // The application's save dialog (no default extension, name or filter; it
    // asks before overwriting); false when the user cancels.
    virtual bool AskSavePath(QString& path) = 0;
    virtual std::unique_ptr<IXmlDocumentWriter> CreateXmlDocument() = 0;
};

namespace SymbolFiles {

ISymbolFileHost* Host();
void SetHost(ISymbolFileHost* host);

// Asks for a path and saves a new XML document with the root element rootName, whose content
// write adds under the root; a failed save is reported to the user. Nothing is asked or saved
// without a host, nor when the user cancels.
void SaveXmlFile(const QString& rootName, const std::function<void(IXmlWriter&, const XmlElementPtr&)>& write);

} // namespace SymbolFiles
