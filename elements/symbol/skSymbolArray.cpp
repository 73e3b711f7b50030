/*
 * Saves and loads the symbol table by handing the work to the owned array, which goes through its
 * symbols for both the archive and the structured storage.
 */
#include "elements/symbol/skSymbolArray.h"

#include "core/persist/CCompoundStorage.h"
#include "core/skData.h"
#include "platform/classlib/Archive.h"

#include <QDebug>

#include <algorithm>

TESSARO_IMPLEMENT_SERIAL(skSymbolArray, CObject, VERSIONABLE_SCHEMA | 1)

void skSymbolArray::AssertValid() const {}

void skSymbolArray::Dump(QDebug& dc) const
{
    dc << "skSymbolArray" << m_symbols.GetSize();
}

void skSymbolArray::Serialize(CArchive& ar)
{
    m_symbols.SerializeObjects(ar);
}

bool skSymbolArray::LoadSaveOle(CCompoundStorage& storage, bool save)
{
    m_symbols.LoadSaveElements(storage, save, QStringLiteral("SymbolArray"), false);
    // The result is true for saving and loading alike.
    return true;
}
