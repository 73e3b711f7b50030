// Default names of the elements made without a name: the string-table text of
// the kind with its "%d" replaced by the kind's counter, which then advances.
// The counters are process-wide and never reset.
#pragma once

#include <QString>

#include <cstdint>

QString TakeNumberedName(unsigned stringId, std::int32_t& counter);
