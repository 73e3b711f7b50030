// The run-time records of the model doubles, once per program (several sources of one test
// executable include their header).
#include "ModelTestDoubles.h"

namespace modeltest {

TESSARO_IMPLEMENT_SERIAL(TestPoint, skPrimitive, VERSIONABLE_SCHEMA | 25)
TESSARO_IMPLEMENT_SERIAL(TestShape, skPrimitive, VERSIONABLE_SCHEMA | 25)

} // namespace modeltest
