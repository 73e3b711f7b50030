// Named values (integer, double or text) that a placed part and a part master carry: the master's
// come from its part file and the catalogue, a part's override its master for that one piece.
#pragma once

#include "platform/classlib/Object.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class CCompoundStorage;

// One value and its name.
struct CPrimitiveAttribute
{
    enum Type : std::int16_t { TypeInteger = 1, TypeDouble = 2, TypeText = 3 };

    QString key; // compared exactly
    std::int16_t type = 0; // other than 1 to 3: the item carries no value
    std::int32_t intValue = 0;
    double doubleValue = 0;
    QString textValue;
};

// The item with its archive and document storage forms.
class CPrimitiveAttributeEx : public CPrimitiveAttribute
{
public:
    CPrimitiveAttributeEx() = default;
    explicit CPrimitiveAttributeEx(const CPrimitiveAttribute& item) : CPrimitiveAttribute(item) {}
    virtual ~CPrimitiveAttributeEx() = default;
    // Key, int16 type, then the value its type names (nothing for other types).
    virtual void Serialize(CArchive& ar);
    // Stream "CBPrimitiveAttr.<index>" of the current storage; texts by the storage's version.
    virtual int LoadSaveOle(CCompoundStorage& storage, bool storing, int index);
};

// The list: two header values nothing interprets, and the items in insertion order.
class CPrimitiveData
{
public:
    CPrimitiveData() = default;
    CPrimitiveData(const CPrimitiveData& other) { *this = other; }
    CPrimitiveData& operator=(const CPrimitiveData& other);
    virtual ~CPrimitiveData() = default;

    void Clear() { m_items.clear(); }
    qsizetype GetCount() const { return qsizetype(m_items.size()); }
    const CPrimitiveAttributeEx& GetItem(qsizetype index) const { return *m_items.at(std::size_t(index)); }

    std::int32_t m_headerA = 0;
    std::int32_t m_headerB = 0;

protected:
    std::vector<std::unique_ptr<CPrimitiveAttributeEx>> m_items;
};

class CPrimitiveDataEx : public CObject, public CPrimitiveData
{
    TESSARO_DECLARE_SERIAL(CPrimitiveDataEx)
public:
    CPrimitiveDataEx() = default;
    CPrimitiveDataEx(const CPrimitiveDataEx& other) : CObject(), CPrimitiveData(other) {}
    CPrimitiveDataEx& operator=(const CPrimitiveDataEx& other)
    {
        CPrimitiveData::operator=(other);
        return *this;
    }
    ~CPrimitiveDataEx() override { Clear(); }

    // The first item with the key, or null.
    const CPrimitiveAttribute* FindItem(const QString& key) const;
    // Replaces the first item with the record's key (only the first) by a copy of the record,
    // which goes to the end.
    void SetItem(const CPrimitiveAttribute& item);
    // The double of the first "STORAGE_SIZE_LITER" item, whatever its type; the default without one.
    double GetStorageSizeLiter(double defaultValue) const;

    // int32 A, int32 B, int32 count, the items; loading appends to the items present.
    void Serialize(CArchive& ar) override;
    // Storage "CBPrimitiveData" with the header stream "CBPrimitiveData.<index>" (the bare name for
    // -1) and a storage "CBPrimitiveAttr" of item streams. Only the low byte of A is kept there.
    virtual int LoadSaveOle(CCompoundStorage& storage, bool storing, int index);
};
