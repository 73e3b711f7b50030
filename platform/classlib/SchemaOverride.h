#pragma once

#include "platform/classlib/RuntimeClass.h"

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace platform::classlib {

// Sets the schema of a group of classes for as long as it lives (a save in an
// older format writes its objects under older schema numbers) and puts back
// the schemas they had before, also when the save throws.
class SchemaOverride
{
public:
    SchemaOverride(std::initializer_list<const CRuntimeClass*> classes, std::uint32_t schema);
    SchemaOverride(const std::vector<const CRuntimeClass*>& classes, std::uint32_t schema);
    ~SchemaOverride();
    SchemaOverride(const SchemaOverride&) = delete;
    SchemaOverride& operator=(const SchemaOverride&) = delete;

private:
    template <class Range>
    void apply(const Range& classes, std::uint32_t schema);

    std::vector<std::pair<const CRuntimeClass*, std::uint32_t>> m_saved;
};

// Puts every registered class back to the schema it was registered with
// (between tests, and where a caller wants the start-up state again).
void ResetSchemas();

} // namespace platform::classlib
