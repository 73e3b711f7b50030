#pragma once

#include "platform/classlib/Archive.h"

#include <cstdint>

namespace platform::classlib {

// The array form of plain values: the count (CArchive::WriteCount), then each
// element through the archive's << and >> (numbers, or any record type given
// its own operators). Loading replaces the contents; nothing is reserved for
// the count, so a hostile count runs out of data, not memory.
template <class Container>
void SerializeValueArray(CArchive& ar, Container& values)
{
    using Value = typename Container::value_type;
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<std::uint64_t>(values.size()));
        for (const Value& value : values)
            ar << value;
        return;
    }
    values.clear();
    const std::uint32_t count = ar.ReadCount();
    for (std::uint32_t i = 0; i < count; ++i) {
        Value value{};
        ar >> value;
        values.push_back(value);
    }
}

} // namespace platform::classlib
