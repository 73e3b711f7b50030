#include "core/SymbolFiles.h"

namespace {

ISymbolFileHost*& host()
{
    static ISymbolFileHost* instance = nullptr;
    return instance;
}

} // namespace

namespace SymbolFiles {

ISymbolFileHost* Host() { return host(); }
void SetHost(ISymbolFileHost* value) { host() = value; }

} // namespace SymbolFiles
