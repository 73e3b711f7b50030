/*
 * Wraps the object array and list in templates that put the element type into the signatures and
 * forward each call to the base class. They add no fields, so the storage stays the base's. The
 * downcasts are static_casts, unchecked at run time: each element must really be of the type T
 * points to, including those put in through a reference to the base class.
 */
#pragma once

#include "platform/classlib/ObArray.h"
#include "platform/classlib/ObList.h"

#include <type_traits>

// Typed views of CObArray and CObList: the same storage and archive form,
// with the element type in the signatures. T is a pointer to a class derived
// from CObject.
template <class BaseArray, class T>
    requires(std::is_base_of_v<CObArray, BaseArray> && std::is_pointer_v<T>)
class CTypedPtrArray : public BaseArray
{
public:
    T GetAt(qsizetype index) const { return static_cast<T>(BaseArray::GetAt(index)); }
    T operator[](qsizetype index) const { return GetAt(index); }
    void SetAt(qsizetype index, T object) { BaseArray::SetAt(index, object); }
    qsizetype Add(T object) { return BaseArray::Add(object); }
    void InsertAt(qsizetype index, T object, qsizetype count = 1)
    {
        BaseArray::InsertAt(index, object, count);
    }
};

template <class BaseList, class T>
    requires(std::is_base_of_v<CObList, BaseList> && std::is_pointer_v<T>)
class CTypedPtrList : public BaseList
{
public:
    T GetHead() const { return static_cast<T>(BaseList::GetHead()); }
    T GetTail() const { return static_cast<T>(BaseList::GetTail()); }
    T RemoveHead() { return static_cast<T>(BaseList::RemoveHead()); }
    T RemoveTail() { return static_cast<T>(BaseList::RemoveTail()); }
    // Returns the pointer by value where the base returns a reference to the slot, so an element
    // is replaced through SetAt, which takes a T.
    T GetNext(POSITION& position) const { return static_cast<T>(BaseList::GetNext(position)); }
    T GetPrev(POSITION& position) const { return static_cast<T>(BaseList::GetPrev(position)); }
    T GetAt(POSITION position) const { return static_cast<T>(BaseList::GetAt(position)); }
    void SetAt(POSITION position, T object) { BaseList::SetAt(position, object); }
    // This name hides both base overloads, so copying in a whole list takes a call qualified with
    // the base class; the same holds for AddTail.
    POSITION AddHead(T object) { return BaseList::AddHead(object); }
    POSITION AddTail(T object) { return BaseList::AddTail(object); }
    POSITION InsertBefore(POSITION position, T object)
    {
        return BaseList::InsertBefore(position, object);
    }
    POSITION InsertAfter(POSITION position, T object)
    {
        return BaseList::InsertAfter(position, object);
    }
};
