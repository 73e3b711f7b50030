#pragma once

#include "platform/classlib/Object.h"

#include <QtGlobal>

#include <vector>

// An array of object pointers; it does not own them. Indexes outside the
// array throw CInvalidArgException.
//
// Archive form: the count (CArchive::WriteCount), then each element as an
// object reference (a new object or null). The program's arrays own
// their elements, so loading refuses a back reference in an array (badIndex)
// rather than give one object to two elements.
class CObArray : public CObject
{
    TESSARO_DECLARE_DYNAMIC(CObArray)
public:
    CObArray() = default;
    CObArray(const CObArray&) = delete;
    CObArray& operator=(const CObArray&) = delete;

    qsizetype GetSize() const { return qsizetype(m_data.size()); }
    qsizetype GetCount() const { return GetSize(); }
    bool IsEmpty() const { return m_data.empty(); }
    qsizetype GetUpperBound() const { return GetSize() - 1; }
    // New elements are null.
    void SetSize(qsizetype size);

    CObject* GetAt(qsizetype index) const;
    void SetAt(qsizetype index, CObject* object);
    CObject*& ElementAt(qsizetype index);
    CObject* operator[](qsizetype index) const { return GetAt(index); }
    CObject*& operator[](qsizetype index) { return ElementAt(index); }

    // Returns the new element's index.
    qsizetype Add(CObject* object);
    // Appends the other's elements; returns the index of the first.
    qsizetype Append(const CObArray& other);
    void Copy(const CObArray& other);
    // index may be GetSize() (append).
    void InsertAt(qsizetype index, CObject* object, qsizetype count = 1);
    void RemoveAt(qsizetype index, qsizetype count = 1);
    void RemoveAll() { m_data.clear(); }

    auto begin() const { return m_data.begin(); }
    auto end() const { return m_data.end(); }

    void Serialize(CArchive& ar) override;

private:
    void CheckIndex(qsizetype index) const;

    std::vector<CObject*> m_data;
};
