// The attribute record of floors and rooms: groups of values, each with a
// valid flag (non-zero: the group is meant), and the shape's own record.
#pragma once

#include "core/skPrimitiveAttr.h"
#include "uikit/skFontSetting.h"

#include <QString>

#include <cstdint>
#include <memory>

class skShapeAttr;

class skFloorAttr : public skPrimitiveAttr
{
    TESSARO_DECLARE_DYNAMIC(skFloorAttr)
public:
    // shape: the shape's record, which this record then owns (may be null).
    // Every flag is set except the seats flag: a record made empty does not
    // mean the seats until whoever fills it sets the flag with the value.
    explicit skFloorAttr(skShapeAttr* shape = nullptr);
    skFloorAttr(const skFloorAttr& other);
    skFloorAttr& operator=(const skFloorAttr&) = delete;
    ~skFloorAttr() override;

    // Each valid flag becomes 1 where the group equals the other record's, else 0
    // (the seats flag is left as it is).
    void MarkEqual(const skFloorAttr& other);

    // The label font group as the font dialog edits it (its flag untouched).
    LabelFont GetLabelFont() const;
    void SetLabelFont(const LabelFont& font);

    std::int32_t m_lineStyleValid = 1;
    std::uint8_t m_lineStyle = 0;
    std::int32_t m_lineWidthValid = 1;
    std::uint8_t m_lineWidth = 1;
    std::int32_t m_lineColorValid = 1;
    std::int32_t m_lineColor = 0;
    std::int32_t m_hatchStyleValid = 1;
    std::uint8_t m_hatchStyle = 0;
    std::int32_t m_hatchWidthValid = 1;
    std::uint8_t m_hatchWidth = 0;
    std::int32_t m_hatchColorValid = 1;
    std::int32_t m_hatchColor = 0;
    std::int32_t m_name1Valid = 1;
    QString m_name1;
    std::int32_t m_name2Valid = 1;
    QString m_name2;
    std::int32_t m_heightValid = 1;
    double m_height = 0.0;
    std::int32_t m_thicknessValid = 1;
    double m_thickness = 0.0;
    std::int32_t m_colorUpperValid = 1;
    std::int32_t m_colorUpper = 0;
    std::int32_t m_colorLowerValid = 1;
    std::int32_t m_colorLower = 0;
    std::int32_t m_nameDisplayValid = 1;
    std::int32_t m_nameDisplay = 0;
    std::int32_t m_fontValid = 1;
    QString m_fontName;
    double m_fontSize = 3.0;
    std::int32_t m_fontColor = 0;
    double m_fontAngle = 0.0;
    std::int32_t m_bold = 0;
    std::int32_t m_italic = 0;
    std::int32_t m_underline = 0;
    std::int32_t m_seatsValid = 0;
    std::int32_t m_seats = 0;
    std::unique_ptr<skShapeAttr> m_shape;
};
