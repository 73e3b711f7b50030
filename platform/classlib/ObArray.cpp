/*
 * Keeps object pointers in a vector and checks indexes before using them, so a bad one throws and
 * leaves the array as it was. Removing, shrinking or reloading drops pointers without deleting the
 * objects; their owner must do that. Serialize both stores and loads, and its two branches must
 * keep the same order: the count, then the elements.
 */
#include "platform/classlib/ObArray.h"

#include "platform/classlib/Archive.h"
#include "platform/classlib/Exceptions.h"

TESSARO_IMPLEMENT_DYNAMIC(CObArray, CObject)

void CObArray::CheckIndex(qsizetype index) const
{
    if (index < 0 || index >= GetSize())
        throw CInvalidArgException();
}

void CObArray::SetSize(qsizetype size)
{
    if (size < 0)
        throw CInvalidArgException();
    m_data.resize(size_t(size), nullptr);
}

CObject* CObArray::GetAt(qsizetype index) const
{
    CheckIndex(index);
    return m_data[size_t(index)];
}

void CObArray::SetAt(qsizetype index, CObject* object)
{
    CheckIndex(index);
    m_data[size_t(index)] = object;
}

// The reference points into the vector, so it is valid only until a call that grows or shrinks the
// array.
CObject*& CObArray::ElementAt(qsizetype index)
{
    CheckIndex(index);
    return m_data[size_t(index)];
}

qsizetype CObArray::Add(CObject* object)
{
    m_data.push_back(object);
    return GetUpperBound();
}

qsizetype CObArray::Append(const CObArray& other)
{
    const qsizetype first = GetSize();
    // Copied first: other may be this array.
    const std::vector<CObject*> added = other.m_data;
    m_data.insert(m_data.end(), added.begin(), added.end());
    return first;
}

void CObArray::Copy(const CObArray& other)
{
    if (&other != this)
        m_data = other.m_data;
}

void CObArray::InsertAt(qsizetype index, CObject* object, qsizetype count)
{
    if (index < 0 || index > GetSize() || count < 0)
        throw CInvalidArgException();
    m_data.insert(m_data.begin() + index, size_t(count), object);
}

void CObArray::RemoveAt(qsizetype index, qsizetype count)
{
    // Also catches a count larger than the array, which makes the right side negative. With 5
    // elements and a count of 2, index 3 is the last one accepted.
    if (index < 0 || count < 0 || index > GetSize() - count)
        throw CInvalidArgException();
    m_data.erase(m_data.begin() + index, m_data.begin() + index + count);
}

void CObArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(m_data.size());
        for (const CObject* object : m_data)
            ar.WriteObject(object);
        return;
    }
    RemoveAll();
    // No reserve for the count: each element is read before it is added, so
    // a hostile count runs out of data instead of memory.
    const std::uint32_t count = ar.ReadCount();
    // If reading throws midway, the elements read so far stay in the array.
    for (std::uint32_t i = 0; i < count; ++i)
        Add(ar.ReadNewObject(nullptr));
}
