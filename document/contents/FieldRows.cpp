/*
 * Reorders the rows in place by their selected flag alone; rows with the same flag never change
 * their order among themselves.
 */
#include "document/contents/FieldRows.h"

#include <algorithm>
#include <utility>

namespace {

bool isSelected(const FieldRow& row) { return row.selected; }

} // namespace

void MoveSelectedToTop(std::vector<FieldRow>& rows)
{
    std::stable_partition(rows.begin(), rows.end(), isSelected);
}

void MoveSelectedToBottom(std::vector<FieldRow>& rows)
{
    std::stable_partition(rows.begin(), rows.end(), [](const FieldRow& row) { return !row.selected; });
}

void MoveSelectedUp(std::vector<FieldRow>& rows)
{
    // Running from the top moves a block together: with b and c selected, a b c becomes b a c and
    // then b c a. MoveSelectedDown runs from the bottom for the same reason.
    for (std::size_t i = 1; i < rows.size(); ++i)
        if (rows[i].selected && !rows[i - 1].selected)
            std::swap(rows[i], rows[i - 1]);
}

void MoveSelectedDown(std::vector<FieldRow>& rows)
{
    for (std::size_t i = rows.size(); i-- > 1;)
        if (rows[i - 1].selected && !rows[i].selected)
            std::swap(rows[i], rows[i - 1]);
}
