#pragma once

#include <array>
#include <cstdint>
#include <optional>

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

// A name as written, held inline: a storage's tree keys its elements by it, so
// that a lookup neither allocates nor leaves the tree node to compare, and a
// saved document does not cost a heap text per element.
class ElementName {
public:
    // Nothing for a name longer than MaxElementNameLength, which no element has.
    static std::optional<ElementName> of(QStringView name);

    QStringView view() const { return QStringView(m_units.data(), m_length); }
    QString toString() const { return view().toString(); }
    // Same units, case included; the format's order is ElementNameOrder.
    friend bool operator==(const ElementName& a, const ElementName& b) { return a.view() == b.view(); }

private:
    std::array<char16_t, MaxElementNameLength> m_units{};
    std::uint8_t m_length = 0;
};

// The format's order of names: a strict weak order in which names differing
// only in case are equivalent.
struct ElementNameOrder {
    bool operator()(const ElementName& a, const ElementName& b) const;
};

} // namespace platform::storage
