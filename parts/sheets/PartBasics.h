// The values a part's basic information page starts from, as the values of a
// change record (every flag 0): the catalogue texts, the other text, price,
// power, storage, totals, lock, sizes, placement height and plan colour.
#pragma once

class skPart;
struct PartAttrChange;

void ReadPartBasics(const skPart& part, PartAttrChange& values);
// The other text is attribute text 7.
constexpr int kOtherTextIndex = 6;
