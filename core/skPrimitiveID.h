// The 64-bit identity of a drawing object, kept through undo copies, saving
// and loading; other objects refer to it. 0 means no ID yet.
#pragma once

#include "platform/classlib/Object.h"

#include <QString>

#include <cstdint>

class CCompoundStorage;
class QDebug;

class skPrimitiveID : public CObject
{
    TESSARO_DECLARE_SERIAL(skPrimitiveID)
public:
    skPrimitiveID() = default;
    explicit skPrimitiveID(std::uint64_t value) : m_value(value) {}
    skPrimitiveID(const skPrimitiveID&) = default;
    skPrimitiveID& operator=(const skPrimitiveID&) = default;

    // Slots in order.
    ~skPrimitiveID() override = default;
    // The value as 8 bytes, little-endian.
    void Serialize(CArchive& ar) override;
    virtual void AssertValid() const;
    virtual void Dump(QDebug& dc) const;

    // The storage form: the sub-storage "skPrimitiveID" holding the stream
    // "skPrimitiveID" (index -1) or "skPrimitiveID.%d" with the 8 bytes.
    // A missing storage or stream leaves the value as it is. Returns true.
    bool LoadSaveOle(int index, CCompoundStorage& storage, bool save);

    std::uint64_t GetValue() const { return m_value; }
    void SetValue(std::uint64_t value) { m_value = value; }
    std::uint32_t Low() const { return static_cast<std::uint32_t>(m_value); }
    std::uint32_t High() const { return static_cast<std::uint32_t>(m_value >> 32); }
    bool IsNull() const { return m_value == 0; }

    std::uint64_t m_value = 0;
};

// An ID from its two 32-bit halves.
constexpr std::uint64_t MakeObjectID(std::uint32_t low, std::uint32_t high)
{
    return (static_cast<std::uint64_t>(high) << 32) | low;
}

// The ID as unsigned decimal text, as IDs are shown and written (XML, CBS, messages).
QString FormatObjectID(std::uint64_t value);
