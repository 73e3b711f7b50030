// The strings that several of the tables show.
#pragma once

enum ReportStrings : unsigned {
    IDS_MAKER = 34700,
    IDS_PRODUCT_NAME = 34701,
    IDS_PRODUCT_NUMBER = 34702,
    IDS_FLOOR_NAME1 = 35600,
    IDS_FLOOR_NAME2 = 35601,
    IDS_UNIT_PRICE = 35602,
    IDS_QUANTITY = 35603,
    IDS_AMOUNT = 35604,
    IDS_TOTAL = 38018,
    IDS_NAME = 38029,
    IDS_NONE_SELECTED = 38349,
    IDS_NONE_PLACED = 38350,
};
