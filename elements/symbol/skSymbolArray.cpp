#include "elements/symbol/skSymbolArray.h"

#include "core/persist/CCompoundStorage.h"
#include "core/skData.h"
#include "platform/classlib/Archive.h"

#include <QDebug>

#include <algorithm>

TESSARO_IMPLEMENT_SERIAL(skSymbolArray, CObject, VERSIONABLE_SCHEMA | 1)

skSymbolArray::~skSymbolArray()
{
    RemoveAll();
}

void skSymbolArray::RemoveAll()
{
    for (qsizetype i = 0; i < m_symbols.GetSize(); ++i)
        delete m_symbols[i];
    m_symbols.RemoveAll();
}

void skSymbolArray::AssertValid() const {}

void skSymbolArray::Dump(QDebug& dc) const
{
    dc << "skSymbolArray" << m_symbols.GetSize();
}

void skSymbolArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << std::uint32_t(m_symbols.GetSize());
        for (qsizetype i = 0; i < m_symbols.GetSize(); ++i)
            ar.WriteObject(m_symbols[i]);
        return;
    }
    std::uint32_t count = 0;
    ar >> count;
    // Each symbol is read before it is added, so a hostile count runs out of data, not memory.
    for (std::uint32_t i = 0; i < count; ++i)
        if (auto* symbol = static_cast<skSymbol*>(ar.ReadNewObject(RUNTIME_CLASS(skSymbol))))
            m_symbols.Add(symbol);
}

bool skSymbolArray::LoadSaveOle(CCompoundStorage& storage, bool save)
{
    if (!skData::EnterStorage(storage, QStringLiteral("SymbolArray"), save))
        return true;
    std::int32_t count = save ? std::int32_t(m_symbols.GetSize()) : 0;
    if (const auto size = skData::OpenStream(storage, QStringLiteral("Size"), save)) {
        if (save) {
            size->WriteInt32(count);
        } else {
            size->ReadInt32(count);
            // No more symbols than the storage holds entries.
            const auto entries = storage.m_current ? std::int32_t(storage.m_current->EnumElements().size()) : 0;
            count = std::clamp(count, 0, entries);
        }
    }
    for (std::int32_t i = 0; i < count; ++i) {
        if (save) {
            m_symbols[i]->LoadSaveOle(storage, true, i);
        } else {
            auto* symbol = new skSymbol;
            symbol->LoadSaveOle(storage, false, i);
            m_symbols.Add(symbol);
        }
    }
    skData::CommitAndLeave(storage);
    return true;
}
