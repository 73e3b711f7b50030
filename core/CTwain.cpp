/*
 * Keeps one process-wide scanner factory: Create asks it for an object, SetFactory swaps it for
 * another.
 */
#include "core/CTwain.h"

#include <utility>

namespace {

CTwain::Factory& factory()
{
    static CTwain::Factory installed;
    return installed;
}

} // namespace

std::unique_ptr<CTwain> CTwain::Create() { return factory() ? factory()() : nullptr; }

CTwain::Factory CTwain::SetFactory(Factory f) { return std::exchange(factory(), std::move(f)); }
