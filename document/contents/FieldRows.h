// The rows of the field-definition editor and how its move buttons reorder them: the selected
// rows go to the top or the bottom in their order, or each one place up or down past an
// unselected neighbour (a selected row held at the edge holds the ones behind it).
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

struct FieldRow
{
    QString name;
    std::uint16_t type = 0;
    bool selected = false;
};

void MoveSelectedToTop(std::vector<FieldRow>& rows);
void MoveSelectedToBottom(std::vector<FieldRow>& rows);
void MoveSelectedUp(std::vector<FieldRow>& rows);
void MoveSelectedDown(std::vector<FieldRow>& rows);
