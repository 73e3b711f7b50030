// The zone attribute record of the property dialogs and of the multi-object
// change: each value with an int32 change flag.
#pragma once

#include "core/skPrimitiveAttr.h"
#include "platform/gdi/Color.h"

#include <QString>

#include <cstdint>

template <class T>
struct skFlaggedValue
{
    T value{};
    std::int32_t flag = 0;
    void Set(const T& v)
    {
        value = v;
        flag = 1;
    }
};

class skZoneAttr : public skPrimitiveAttr
{
    TESSARO_DECLARE_DYNAMIC(skZoneAttr)
public:
    skFlaggedValue<std::uint8_t> m_lineStyle;
    skFlaggedValue<std::uint8_t> m_lineWidth;
    skFlaggedValue<platform::gdi::COLORREF> m_lineColor;
    skFlaggedValue<std::uint8_t> m_hatchStyle;
    skFlaggedValue<std::uint8_t> m_hatchWidth;
    skFlaggedValue<platform::gdi::COLORREF> m_hatchColor;
    skFlaggedValue<std::int32_t> m_level;
    skFlaggedValue<QString> m_name;
    skFlaggedValue<std::int32_t> m_capacity;
};
