// The program's table window while it shows the fixture-number table: an apply command in its
// edit menu and on its bar, and the question whether to apply changed numbers when it closes.
#pragma once

#include "FennelAdapters.h"

class PartsTable;

class CTotalFrameWnd : public FennelAdapter
{
public:
    // Follows the table window and its table; adds the apply command to its menu and bar.
    void AttachTable(std::uint64_t frame, std::uint64_t bar, PartsTable* table);
    PartsTable* CurrentTable() const { return m_table; }
    void Forget(PartsTable* table);
    // Applies the numbers in one undo step and redraws the plan.
    void ApplyCurrent();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PartsTable* m_table = nullptr;
};
