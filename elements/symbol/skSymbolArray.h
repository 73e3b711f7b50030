// The plan symbol table: an owning array of symbols. The application keeps the one read from
// cbsymbol.dat in the program folder for the life of the program.
#pragma once

#include "elements/symbol/skSymbol.h"
#include "elements/symbol/OwnedArray.h"

class CCompoundStorage;

class skSymbolArray : public CObject
{
    TESSARO_DECLARE_SERIAL(skSymbolArray)
public:
    // Larger counts in cbsymbol.dat are cut to these.
    static constexpr int kMaxSymbols = 4096;
    static constexpr int kMaxElements = 1024;

    skSymbolArray() = default;
    skSymbolArray(const skSymbolArray&) = delete;
    skSymbolArray& operator=(const skSymbolArray&) = delete;

    // Slots in order after the run-time class query.
    ~skSymbolArray() override = default;
    void Serialize(CArchive& ar) override;
    virtual void AssertValid() const;
    virtual void Dump(QDebug& dc) const;
    virtual bool LoadSaveOle(CCompoundStorage& storage, bool save);

    // Reads cbsymbol.dat from the program folder (without an application or a file: an empty
    // table). Always 1.
    int LoadSymbolFile();
    // The same from a file given by its path (the sample data generator reads the source's).
    void LoadSymbolFileAt(const QString& path);

    qsizetype GetSize() const { return m_symbols.GetSize(); }
    // Outside the array: CInvalidArgException.
    skSymbol* GetAt(qsizetype index) const { return m_symbols.GetAt(index); }
    // The array owns the symbol from then on.
    qsizetype Add(skSymbol* symbol) { return m_symbols.Add(symbol); }
    void RemoveAll() { m_symbols.DeleteAll(); }

private:
    OwnedArray<skSymbol> m_symbols;
};
