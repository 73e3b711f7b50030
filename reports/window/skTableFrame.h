// The window every table is shown in: a menu and a flat tool bar over the grid view. Its
// commands save the table as CSV, copy it, change its font and margin, move whole rows between
// the header and footer rows and whole columns past no fixed column, and close the window.
// Plug-ins are told before each move (and may refuse it), after each change and at closing.
#pragma once

#include "platform/ui/CmdTarget.h"
#include "platform/ui/CommandRoute.h"

#include <QMainWindow>

class CToolBar;
class skTable;
class skTableChild;
struct AppSettings;
struct tagCUSTOMEVENT;

class skTableFrame : public QMainWindow, public CCmdTarget
{
    Q_OBJECT
public:
    static constexpr unsigned kMenu = 205;
    static constexpr unsigned kToolBar = 205;
    enum Command : unsigned {
        SaveCsv = 32979,
        Close = 33074,
        TableCopy = 32975,
        RowUp = 33070,
        RowDown = 33075,
        RowTop = 33334,
        RowBottom = 33335,
        ColumnLeft = 33076,
        ColumnRight = 33077,
        TableOptions = 32980,
        ApplyPlain = 33368,
    };

    // `settings` holds the window's placement, the table font and the CSV folder; `nativeFormat`
    // names the plan's clipboard format.
    skTableFrame(AppSettings& settings, const QString& nativeFormat, QWidget* owner);
    ~skTableFrame() override;

    // Shows the window at the stored placement with the title; the view shows no table yet.
    void Create(const QString& title);
    skTableChild* GetView() const { return m_view; }
    // Hands the table to the view (which owns it from then on) and redraws; the window grows
    // (within the screen) to show all its columns and rows.
    void ShowTable(skTable* table);

    bool CanMoveRowsUp() const;
    bool CanMoveRowsDown() const;
    bool CanMoveColumnsLeft() const;
    bool CanMoveColumnsRight() const;
    void UpdateMoveButtons();
    // Event 42 for the shown table with the values 0, 0, 0.
    void RaiseTableEvent();

    void OnSaveCsv();
    void OnTableCopy();
    void OnRowUp();
    void OnRowDown();
    void OnRowTop();
    void OnRowBottom();
    void OnColumnLeft();
    void OnColumnRight();
    void OnTableOptions();

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FitToColumns();
    struct Selection
    {
        bool wholeRows = false, wholeColumns = false;
        int firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;
    };
    Selection CurrentSelection() const;
    int HeaderRows() const;
    int FooterRows() const;
    bool HasFixedColumn(int firstTableColumn, int lastTableColumn) const;
    void MapCommands();
    void FillRecord(tagCUSTOMEVENT& record) const;
    // Raises the move's event; false when a plug-in refused.
    bool AskMove(tagCUSTOMEVENT& record, int eventNumber, int first, int second) const;
    void FinishMove(tagCUSTOMEVENT& record);
    void ExchangeRows(int a, int b);
    void ExchangeColumns(int a, int b);
    void SelectRows(int first, int last);
    void SelectColumns(int first, int last);

    AppSettings& m_settings;
    QString m_nativeFormat;
    platform::ui::CommandRoute m_route;
    CToolBar* m_toolBar = nullptr;
    skTableChild* m_view = nullptr;
};
