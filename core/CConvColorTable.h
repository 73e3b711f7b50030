// ConvColor.dat: which colour sample file a material record of an old
// document stands for. One entry per line, in file order.
#pragma once

#include "core/CDataArray.h"
#include "core/ConvColorEntry.h"

class CConvColorTable : public CDataArray
{
public:
    CConvColorTable() = default;
    ~CConvColorTable() override;

    void DeleteElement(void* element) override;
    // Columns split at tabs (a run of tabs is one separator): the file name,
    // the second text, sixteen values and the flag word; missing columns stay
    // empty or 0, unreadable numbers read as 0, further columns are ignored.
    void AddLine(const QString& line) override;

    const ConvColorEntry* GetEntry(int index) const { return static_cast<const ConvColorEntry*>(GetAt(index)); }
    // The entries are no texts.
    const QString* GetString(int index) const = delete;
};
