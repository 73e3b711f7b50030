/*
 * Gives names to the numbers of the library's texts, dialog templates and controls.
 */
#pragma once
// The numbers of Quayside's own resources (Quayside.txt).

namespace quayside {

enum StringId : unsigned {
    IDS_DEFAULT_CAPTION = 1,
    IDS_NONE_INSTALLED = 2,
    // The type is added to this base and the next, so the numbers 10 to 12 and 20 to 22 are taken.
    IDS_NOT_INSTALLED = 10, // + type
    IDS_START_FAILED = 20,  // + type
    IDS_NAME_LIMIT = 30,
    IDS_NAME_EMPTY = 31,
    IDS_NAME_OVER_16 = 32,
    IDS_NAME_OVER_LIMIT = 33,
    IDS_NAME_BAD_CHARACTER = 34,
    IDS_NAME_EXISTS = 35,
    IDS_NAME_NO_FOLDER = 36,
    IDS_PLAN_FOLDER = 37,
};

constexpr unsigned IDD_SELECT = 2000;
constexpr unsigned IDD_MADORI_NAME = 2001;
// CheckRadioButton receives these two as the ends of a range, so they should stay adjacent.
constexpr unsigned IDC_RADIO_MOSAIX = 2000;
constexpr unsigned IDC_RADIO_FLYLEAF = 2001;
constexpr unsigned IDC_NAME = 2002;
constexpr unsigned IDC_NAME_LIMIT = 2003;

} // namespace quayside
