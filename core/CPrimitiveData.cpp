/*
 * Copies, searches and archives a list of named values that owns its items. Lookups go through the
 * list in insertion order, and SetItem stores a copy of the record it is given. The Serialize
 * methods write and read the same fields in the same order, with the type ahead of the value
 * because it decides what follows.
 */
#include "core/CPrimitiveData.h"

#include "platform/classlib/Archive.h"

#include <algorithm>

TESSARO_IMPLEMENT_SERIAL(CPrimitiveDataEx, CObject, 1)

CPrimitiveData& CPrimitiveData::operator=(const CPrimitiveData& other)
{
    // Without this test, Clear would destroy the very items about to be copied.
    if (this == &other)
        return *this;
    m_headerA = other.m_headerA;
    m_headerB = other.m_headerB;
    Clear();
    for (const auto& item : other.m_items)
        m_items.push_back(std::make_unique<CPrimitiveAttributeEx>(*item));
    return *this;
}

const CPrimitiveAttribute* CPrimitiveDataEx::FindItem(const QString& key) const
{
    const auto found = std::find_if(m_items.begin(), m_items.end(), [&](const auto& item) { return item->key == key; });
    return found == m_items.end() ? nullptr : found->get();
}

void CPrimitiveDataEx::SetItem(const CPrimitiveAttribute& item)
{
    const auto found =
        std::find_if(m_items.begin(), m_items.end(), [&](const auto& old) { return old->key == item.key; });
    // Replacing moves the item: with keys A, B, setting A gives B, A.
    if (found != m_items.end())
        m_items.erase(found);
    m_items.push_back(std::make_unique<CPrimitiveAttributeEx>(item));
}

double CPrimitiveDataEx::GetStorageSizeLiter(double defaultValue) const
{
    const CPrimitiveAttribute* item = FindItem(QStringLiteral("STORAGE_SIZE_LITER"));
    // The type is not consulted: an integer item loaded under this key yields its cleared double,
    // 0, and not the default.
    return item ? item->doubleValue : defaultValue;
}

void CPrimitiveAttributeEx::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << key << type;
        if (type == TypeInteger)
            ar << intValue;
        else if (type == TypeDouble)
            ar << doubleValue;
        else if (type == TypeText)
            ar << textValue;
        return;
    }
    // Only one value is read back, so the others are reset in case the item held something before.
    intValue = 0;
    doubleValue = 0;
    textValue.clear();
    ar >> key >> type;
    if (type == TypeInteger)
        ar >> intValue;
    else if (type == TypeDouble)
        ar >> doubleValue;
    else if (type == TypeText)
        ar >> textValue;
}

void CPrimitiveDataEx::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_headerA << m_headerB << std::int32_t(m_items.size());
        for (const auto& item : m_items)
            item->Serialize(ar);
        return;
    }
    std::int32_t count = 0;
    ar >> m_headerA >> m_headerB >> count;
    // Each item is read before it is added: a hostile count runs out of data, not memory.
    for (std::int32_t i = 0; i < count; ++i) {
        // Owned here until complete, so the list does not receive a half-read item.
        auto item = std::make_unique<CPrimitiveAttributeEx>();
        item->Serialize(ar);
        m_items.push_back(std::move(item));
    }
}
