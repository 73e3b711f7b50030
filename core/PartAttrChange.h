// The attribute change record of placed parts: every value a part property
// dialog, the plug-in interface or the CBS part reader may change, each with
// its own change flag. Only flagged values are applied; a new record changes
// nothing (every flag and number 0, every text empty).
#pragma once

#include "core/skAttrDisp.h"

#include <QString>

#include <array>
#include <cstdint>

// One value with the flag that says whether it is to be applied.
template <typename T>
struct PartAttrField
{
    std::int32_t flag = 0;
    T value{};

    void Set(const T& v)
    {
        flag = 1;
        value = v;
    }
};

struct PartAttrChange
{
    // The label settings of the embedded record, one flag each.
    enum LabelField {
        LabelDisplay1 = 0, // first attribute code
        LabelDisplay2,     // second attribute code
        LabelSize,         // text height
        LabelColor,
        LabelFontName,
        LabelStyle,        // style bits: italic 1, bold 2, underline 4
        LabelDisplay2Mode, // how the second line joins the first
        LabelPosition,
        LabelExtra,        // the record's further setting
        LabelFieldCount
    };
    static constexpr int kAttribTextCount = 12;

    PartAttrChange();

    // Catalogue texts, kept as named values of the part.
    PartAttrField<QString> managementID;
    PartAttrField<QString> maker;
    PartAttrField<QString> name1;
    PartAttrField<QString> productNumber;
    PartAttrField<QString> spec;
    PartAttrField<QString> remarks1;
    PartAttrField<QString> remarks2;
    // Price (the part's own price and its "PRICE" value), power, stored amount, storage size.
    PartAttrField<double> price;
    PartAttrField<double> watt;
    PartAttrField<double> currentStorage;
    PartAttrField<double> storageSize;
    // Whether the piece is counted in totals.
    PartAttrField<std::int32_t> total;
    // Attribute texts 1 to 12 (index 0 is text 1; text 12 answers attribute code 42).
    std::array<PartAttrField<QString>, kAttribTextCount> attribText;
    // Depreciation and lease figures; the date's three numbers share one flag.
    PartAttrField<std::int32_t> acquisitionPrice;
    std::int32_t dateFlag = 0;
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
    PartAttrField<std::int32_t> method;
    PartAttrField<std::int32_t> usefulLife;
    PartAttrField<std::int32_t> residualPercent;
    PartAttrField<std::int32_t> leaseMonths;
    PartAttrField<double> leaseRate;
    // Both lock flags of the part (non-zero locks).
    PartAttrField<std::int32_t> lock;
    // Sizes in mm; applied as scales against the master's size.
    PartAttrField<double> width;
    PartAttrField<double> depth;
    PartAttrField<double> height;
    // Plan colour (-1: the model's own colours), automatic height, bottom height.
    PartAttrField<std::int32_t> color;
    PartAttrField<std::int32_t> autoHeight;
    PartAttrField<double> bottomHeight;
    // The label: which settings of attrDisp are to be applied.
    std::array<std::int32_t, LabelFieldCount> labelFlags{};
    skAttrDisp attrDisp;
};
