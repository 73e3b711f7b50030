// The shortcut list (Help menu, 33082): the rows of the shortcut key table in a three-column
// list whose header sorts it, layer placeholders shown as the layers' names; with NoWallPick
// the wall pick keys F6 to F9 are left out.
#pragma once

#include "platform/ui/Dialog.h"

#include <functional>

class CShortCutKeyTable;
class QTreeWidget;

class skShortCutDialog : public CDialog
{
    Q_OBJECT
public:
    static constexpr unsigned kTemplate = 416;
    static constexpr unsigned kListControl = 1870;

    skShortCutDialog(CShortCutKeyTable& table, std::function<QString(int row)> layerName, bool noWallPick,
                     QWidget* parent = nullptr);

    bool OnInitDialog() override;
    // Sorts by the column (0 to 2), ascending, on the table's raw texts.
    void OnColumnClick(int column);
    QTreeWidget* List() const;

private:
    CShortCutKeyTable& m_table;
    std::function<QString(int)> m_layerName;
    bool m_noWallPick;
};
