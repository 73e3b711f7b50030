// The document's counter of object IDs: it holds the last ID handed out, so
// a new document (counter 1) gives its first object ID 2.
#pragma once

#include "platform/classlib/Object.h"

#include <cstdint>

class QDebug;

class skPrimitiveIDCreator : public CObject
{
    TESSARO_DECLARE_SERIAL(skPrimitiveIDCreator)
public:
    static constexpr std::uint64_t kInitial = 1;

    skPrimitiveIDCreator() = default;

    // Slots in order.
    ~skPrimitiveIDCreator() override = default;
    // The counter is not archived: the document sets it after loading.
    void Serialize(CArchive& ar) override;
    virtual void AssertValid() const;
    virtual void Dump(QDebug& dc) const;

    // Counter + 1, which becomes the counter.
    std::uint64_t Next();
    std::uint64_t GetCounter() const { return m_counter; }
    void SetCounter(std::uint64_t value) { m_counter = value; }
    void Reset() { m_counter = kInitial; }

    std::uint64_t m_counter = kInitial;
};
