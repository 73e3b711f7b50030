// Helpers of the table tests: a table from rows of texts, a table's cells as rows of texts, and
// the registry isolated so that the table font's setting is the test's own.
#pragma once

#include "platform/registry/ApplicationKey.h"
#include "platform/registry/RegistryStore.h"
#include "reports/table/skTable.h"

#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

namespace tabletest {

using Grid = std::vector<std::vector<QString>>;

// Cells holding a null text read back as "<null>".
inline Grid Cells(const skTable& table)
{
    Grid grid(table.Rows());
    for (int r = 0; r < table.Rows(); ++r)
        for (int c = 0; c < table.Columns(); ++c)
            grid[r].push_back(table.HasText(c, r) ? table.Text(c, r) : QStringLiteral("<null>"));
    return grid;
}

// "<null>" leaves a cell without text.
inline std::unique_ptr<skTable> MakeTable(const Grid& rows, int header = 0, int footer = 0)
{
    const int columns = rows.empty() ? 0 : int(rows.front().size());
    auto table = std::make_unique<skTable>(columns, int(rows.size()));
    table->SetHeaderFooterRows(header, footer);
    table->SetFontHeight(40);
    table->SetCellMargin(10);
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < int(rows[r].size()); ++c)
            if (rows[r][c] != QStringLiteral("<null>"))
                table->SetText(c, r, rows[r][c]);
    return table;
}

// A registry of the test's own in a temporary folder.
class RegistryScope
{
public:
    RegistryScope()
    {
        qputenv("XDG_CONFIG_HOME", m_folder.path().toUtf8());
        platform::registry::setMachineDataFolder(m_folder.filePath(QStringLiteral("machine")));
        platform::registry::resetApplicationKeyPath();
    }
    QString Path() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
};

} // namespace tabletest
