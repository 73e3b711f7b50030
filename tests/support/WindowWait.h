// How long a test waits for a window to show, take the keyboard or reach a state: a bound for a
// machine whose cores are all busy (Qt's own default is 5 s), never a verdict on speed.
#pragma once

inline constexpr int kWindowWaitMs = 60000;
