/*
 * Hands out object IDs from a counter raised before each answer; archiving it transfers nothing.
 */
#include "core/skPrimitiveIDCreator.h"

TESSARO_IMPLEMENT_SERIAL(skPrimitiveIDCreator, CObject, VERSIONABLE_SCHEMA | 1)

void skPrimitiveIDCreator::Serialize(CArchive&) {}

void skPrimitiveIDCreator::AssertValid() const {}

void skPrimitiveIDCreator::Dump(QDebug&) const {}

std::uint64_t skPrimitiveIDCreator::Next() { return ++m_counter; }
