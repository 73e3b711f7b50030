#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include <QString>
#include <QStringView>

#include "platform/storage/Result.h"

// Names of storages and streams. A compound file holds at most 31 UTF-16
// characters per name, never '/', '\\', ':' or '!', and compares names without
// regard to case: shorter names first, then code unit by code unit upper-cased.
namespace platform::storage {

constexpr int MaxElementNameLength = 31;

// StgOk, or StgInvalidName for an empty, too long or forbidden name.
HRESULT checkElementName(QStringView name);

// A name as written. A storage's tree keys its elements by it, a few hundred thousand in a
// saved layout: a name of up to InlineUnits units (nearly all are) is held inline, so that a
// lookup neither allocates nor leaves the tree node to compare and an element costs no heap
// text; a longer one is held on the heap. Kept to 32 bytes, the tree's nodes stay small.
class ElementName {
public:
    // Nothing for a name longer than MaxElementNameLength, which no element has.
    static std::optional<ElementName> of(QStringView name);

    ElementName() = default;
    ElementName(const ElementName& other);
    ElementName& operator=(const ElementName& other);
    // Moved and freed in place: a tree's nodes move and free their names by the hundred thousand.
    // A long name's heap units change hands with their address.
    ElementName(ElementName&& other) noexcept : m_units(other.m_units), m_length(std::exchange(other.m_length, 0)) {}
    ElementName& operator=(ElementName&& other) noexcept
    {
        if (this != &other) {
            release();
            m_units = other.m_units;
            m_length = std::exchange(other.m_length, 0);
        }
        return *this;
    }
    ~ElementName() { release(); }

    QStringView view() const { return QStringView(units(), m_length); }
    QString toString() const { return view().toString(); }
    // Same units, case included; the format's order is ElementNameOrder.
    friend bool operator==(const ElementName& a, const ElementName& b) { return a.view() == b.view(); }

    static constexpr int InlineUnits = 15;

private:
    bool isLong() const { return m_length > InlineUnits; }
    // A long name's heap units, whose address the inline units hold.
    char16_t* longUnits() const;
    const char16_t* units() const { return isLong() ? longUnits() : m_units.data(); }
    void release()
    {
        if (isLong())
            deleteLongUnits();
        m_length = 0;
    }
    void deleteLongUnits();

    std::array<char16_t, InlineUnits> m_units{};
    std::uint16_t m_length = 0;
};

// The format's order of names: a strict weak order in which names differing
// only in case are equivalent.
struct ElementNameOrder {
    bool operator()(const ElementName& a, const ElementName& b) const;
};

// Whether the two names are equivalent in the format's order: they name one element.
bool sameElementName(QStringView a, QStringView b);

} // namespace platform::storage
