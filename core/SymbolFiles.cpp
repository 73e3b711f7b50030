/*
 * Holds the one symbol file host and runs an XML save through it: ask for a path, create the
 * document, let the caller fill it under the root, then save.
 */
#include "core/SymbolFiles.h"

#include "core/ModelServices.h"

namespace {

constexpr unsigned kIdsSaveFailed = 38367;

ISymbolFileHost*& host()
{
    // The pointer is set to null before its first use, even by other static initialisers, and the
    // host is not owned here.
    static ISymbolFileHost* instance = nullptr;
    return instance;
}

} // namespace

namespace SymbolFiles {

ISymbolFileHost* Host() { return host(); }
void SetHost(ISymbolFileHost* value) { host() = value; }

void SaveXmlFile(const QString& rootName, const std::function<void(IXmlWriter&, const XmlElementPtr&)>& write)
{
    ISymbolFileHost* files = host();
    // Having no host or getting no path ends the save silently; only a failure after that shows
    // the warning.
    QString path;
    if (!files || !files->AskSavePath(path))
        return;
    std::unique_ptr<IXmlDocumentWriter> document = files->CreateXmlDocument();
    bool saved = false;
    if (document) {
        const XmlElementPtr root = document->CreateDocument(rootName, QStringLiteral("xml"),
                                                            QStringLiteral("version=\"1.0\" encoding=\"UTF-8\""));
        write(*document, root);
        saved = document->SaveXML(path);
    }
    if (!saved)
        ModelServices::ShowMessage(ModelServices::String(kIdsSaveFailed), ModelMessage::Warning);
}

} // namespace SymbolFiles
