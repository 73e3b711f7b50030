// The run-time record of the list tests' box, once per program.
#include "PrimitiveListFixtures.h"

TESSARO_IMPLEMENT_SERIAL(TestBox, skPrimitive, VERSIONABLE_SCHEMA | 25)
