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

// The form under which names are looked up and ordered: upper-cased code unit
// by code unit and kept inline, so that a lookup neither allocates nor leaves
// the tree node to compare.
class FoldedName {
public:
    // Nothing for a name longer than MaxElementNameLength, which no element has.
    static std::optional<FoldedName> of(QStringView name);

    QStringView view() const { return QStringView(m_units.data(), m_length); }
    friend bool operator==(const FoldedName& a, const FoldedName& b) { return a.view() == b.view(); }

private:
    std::array<char16_t, MaxElementNameLength> m_units{};
    std::uint8_t m_length = 0;
};

// Strict weak order of folded names, as the directory tree of the file needs.
struct FoldedNameOrder {
    bool operator()(const FoldedName& a, const FoldedName& b) const;
};

} // namespace platform::storage
