// The move buttons of the field-definition editor on rows 1 to 5 with some selected.
#include "document/contents/FieldRows.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// The list holds rows by number, not by index: Rows({2, 3}) flags the second and third row. The
// order in which the numbers are listed is lost, so {4, 2} and {2, 4} build the same rows.
std::vector<FieldRow> Rows(const std::vector<int>& selected)
{
    std::vector<FieldRow> rows;
    for (int i = 1; i <= 5; ++i)
        rows.push_back({QString::number(i), 0, std::find(selected.begin(), selected.end(), i) != selected.end()});
    return rows;
}

// "21345" with the selected rows marked by a star.
QString Order(const std::vector<FieldRow>& rows)
{
    QString text;
    for (const FieldRow& row : rows)
        text += row.name + (row.selected ? QStringLiteral("*") : QString());
    return text;
}

TEST(FieldRowsTest, MovesOfTheSelectedRows)
{
    // Each case starts from 12345. {2, 4} moved up swaps 2 with 1 and 4 with 3, giving 21435; in
    // {3, 4} the neighbours move as a block, so 2 drops below both. A selected row already at the
    // edge stays put.
    const struct
    {
        void (*move)(std::vector<FieldRow>&);
        std::vector<int> selected;
        QString order;
    } cases[] = {
        {MoveSelectedToTop, {2, 3}, "2*3*145"},
        {MoveSelectedToTop, {4, 2}, "2*4*135"},
        {MoveSelectedToBottom, {1, 3}, "2451*3*"},
        {MoveSelectedUp, {1, 2}, "1*2*345"},
        {MoveSelectedUp, {2, 4}, "2*14*35"},
        {MoveSelectedUp, {3, 4}, "13*4*25"},
        {MoveSelectedUp, {1, 3}, "1*3*245"},
        {MoveSelectedDown, {4, 5}, "1234*5*"},
        {MoveSelectedDown, {2, 3}, "142*3*5"},
        {MoveSelectedDown, {}, "12345"},
    };
    for (const auto& c : cases) {
        std::vector<FieldRow> rows = Rows(c.selected);
        c.move(rows);
        EXPECT_EQ(Order(rows), c.order);
    }
}

} // namespace
