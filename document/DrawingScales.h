// The standard drawing scales: the 46 denominators a layout takes when its scale is chosen to
// fit a drawing on the paper.
#pragma once

#include <array>

namespace DrawingScales {

inline constexpr std::array<double, 46> kStandard{
    5,   7.5, 10,  15,  20,  25,  30,  35,  40,   45,   50,   60,   70,    80,    90,    100,
    110, 120, 130, 140, 150, 160, 170, 180, 190,  200,  250,  300,  350,   400,   450,   500,
    550, 600, 800, 1200, 1600, 2000, 3000, 4500, 6000, 9000, 12000, 18000, 25000, 35000};

// The first standard scale above `needed`; beyond the table, `needed` rounded up to a whole
// thousand.
double ScaleAbove(double needed);

} // namespace DrawingScales
