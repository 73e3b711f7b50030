#pragma once
// The unit codes of part model files (the definition information's unit byte) and the size of
// one unit in millimetres, the same factor whichever way a value is converted.

#include <cstdint>

// 0 mm, 1 cm, 2 m, 3 inch (25.3995 mm), 4 shaku (303.03 mm); any other code counts as mm.
inline double ModelUnitFactor(std::uint8_t unitCode)
{
    switch (unitCode) {
    case 1: return 10.0;
    case 2: return 1000.0;
    case 3: return 25.3995;
    case 4: return 303.03;
    default: return 1.0;
    }
}
