// The lines of the parts tallies: one line per product (and location, when the tally groups by
// one) with its quantity. Parts join a line through a hash of the key fields, so a tally of many
// parts costs no scan of the lines so far.
#pragma once

#include <QHash>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class CCorbelDoc;
class skPart;

struct PartCountRow
{
    std::int32_t masterIndex = -1;
    QString maker;
    QString productName;
    QString productNumber;
    double unitPrice = 0.0;
    QString floorName1;
    QString floorName2;
    std::int32_t quantity = 0;
    double amount = 0.0;
    QString zoneName;
    QString areaName;
    QString spaceName;
};

// Key mask bits: which fields must be equal for two parts to share a line.
enum PartCountKey : unsigned {
    KeyMaster = 0x01,
    KeyMaker = 0x02,
    KeyProductName = 0x04,
    KeyProductNumber = 0x08,
    KeyUnitPrice = 0x10,
    KeyProduct = 0x1F,
    KeyFloorName1 = 0x40,
    KeyFloorName2 = 0x80,
    KeyZoneName = 0x100,
    KeyAreaName = 0x200,
    KeySpaceName = 0x400,
};

class PartCountLines
{
public:
    explicit PartCountLines(unsigned keyMask) : m_keyMask(keyMask) {}
    // Adds one part's line: a line equal in the key fields gains one, else the line joins with
    // quantity 1 (lines stay in the order of their first part).
    void Add(PartCountRow row);
    std::vector<PartCountRow>& Lines() { return m_lines; }

private:
    QString Key(const PartCountRow& row) const;

    unsigned m_keyMask;
    std::vector<PartCountRow> m_lines;
    QHash<QString, std::size_t> m_index;
};

// The index of the first line whose fields selected by the key mask equal the key line's (texts
// by code units, the price as an exact number), -1 when none. The key bit 0x20 (a group index)
// names no field of these lines and is ignored.
int FindPartCountRow(const std::vector<PartCountRow>& rows, unsigned keyMask, const PartCountRow& key);

// Up to three location fields (their key bits, or -1 for none) that order the lines ahead of the
// maker, product name and product number.
using PartCountSortKeys = std::array<int, 3>;

// The location field of a line that a key bit names (empty for another bit).
const QString& LocationField(const PartCountRow& row, unsigned bit);
// Orders the lines by the sort keys' fields, then maker, product name and number, each compared
// by code units; lines equal in all of them keep their order.
void SortPartCountLines(std::vector<PartCountRow>& lines, const PartCountSortKeys& keys);

// The parts a tally counts, in list order: live parts counted in totals; in selection mode only
// the selected ones (or members of a selected group); with `shownLayersOnly` only parts on
// shown layers.
std::vector<skPart*> CountedParts(CCorbelDoc& document, bool shownLayersOnly);

// The product fields of a part's line.
PartCountRow ProductRow(const skPart& part);
