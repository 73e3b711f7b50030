// The view inside a table window: its grid filling it, and the table it shows, which it owns.
// It copies the table into the grid with the table font, widths, alignments and check pictures,
// widens a click on a row number or column letter to whole rows or columns, keeps the window's
// move buttons in step with the selection and tells plug-ins of grid set-up and cell clicks.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class skTable;
class skTableGrid;
struct tagCUSTOMEVENT;

class skTableChild : public QWidget
{
    Q_OBJECT
public:
    explicit skTableChild(QWidget* parent = nullptr);
    ~skTableChild() override;

    // Deletes the table shown so far, keeps `table` and loads it into the grid.
    void SetTable(skTable* table);
    skTable* GetTable() const { return m_table.get(); }
    // Gives the shown table up to the caller; the grid keeps its cells.
    skTable* TakeTable() { return m_table.release(); }
    skTableGrid* GetGrid() const { return m_grid; }
    void InitGrid();
    // The window's move buttons follow the selection through this.
    void SetMoveButtonsUpdater(std::function<void()> updater) { m_updateMoveButtons = std::move(updater); }
    void UpdateMoveButtons();
    // The check picture of a state (0 off, 1 on, 2 grey; any other: none) in a grid cell.
    void SetCellPicture(int state, int gridRow, int gridCol);
    // Tab-separated text, comma-separated text ("Csv") and the plan block (the native format,
    // when one is built) on the clipboard.
    void CopyToClipboard(const QString& nativeFormat);

    // The record of the table events: the window, the table's user pointer, grid and table.
    void FillTableRecord(tagCUSTOMEVENT& record, std::uint64_t window) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnGridMouseDown(int button, int shift);
    void OnGridMouseUp(int button);
    void OnGridClick();

    skTableGrid* m_grid;
    std::unique_ptr<skTable> m_table;
    std::function<void()> m_updateMoveButtons;
};
