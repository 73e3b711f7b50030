// The run-time record of the part file tests' key/value data, once per program.
#include "PartFileFixtures.h"

namespace parttest {

TESSARO_IMPLEMENT_SERIAL(TestData, CObject, 1)

} // namespace parttest
