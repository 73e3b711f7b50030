/*
 * Names the numbers by which the updater's code loads its strings and addresses a dialog and its
 * controls; they have to agree with the resource text.
 */
#pragma once
// The numbers of CBUPD's own strings (CBUPD.txt).

namespace updater {

// The enumeration is unscoped and based on unsigned, so a name passes directly as an unsigned
// string number.
enum StringId : unsigned {
    IDS_NOT_INSTALLED = 1,
    IDS_CAPTION = 2,
    IDS_PROBLEMS = 3,
    IDS_MEMBER_ESCAPES = 4,
    IDS_ARCHIVE_DAMAGED = 5,
    IDS_CANNOT_WRITE = 6,
    IDS_ENTRY_ESCAPES = 7,
    IDS_CANNOT_DELETE = 8,
    IDS_CANNOT_MOVE = 9,
    IDS_PACKAGE_UNREADABLE = 10,
    IDS_LIST_UNREADABLE = 11,
    IDS_APPLIED = 12,
    IDS_MEMBER_COLLIDES = 13,
    IDS_DAMAGE_CUT_SHORT = 14,
    IDS_DAMAGE_MEMBER_CUT = 15,
    IDS_DAMAGE_METHOD = 16,
    IDS_DAMAGE_CRC = 17,
    IDS_DAMAGE_UNOPENED = 18,
    IDS_DAMAGE_UNREADABLE = 19,
    IDS_NO_PACKAGE = 20,
};

constexpr unsigned IDD_EDITION = 130;
constexpr unsigned IDC_EDITION_PRO2 = 1002;
constexpr unsigned IDC_EDITION_PRO3 = 1003;

} // namespace updater
