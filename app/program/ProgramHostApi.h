// What the host API reaches in the running program: the main frame and its plan view, the
// input modes, the step palette and the 3D window.
#pragma once

#include "app/hostapi/HostApiServices.h"
#include "app/mainframe/CustomizerMenu.h"

#include <memory>

class CCorbelApp;
class PlugInTables;
class PlanWindows;
class skViewChild;

class ProgramHostApi : public HostApiServices
{
public:
    ProgramHostApi(CCorbelApp& app, PlanWindows& windows) : m_app(app), m_windows(windows) {}

    std::uint64_t MainWindow() const override;
    std::uint64_t ActiveViewWindow() const override;
    // The command number is the low word of wParam.
    bool PostCommandToMainFrame(std::uint64_t wParam, std::int64_t lParam) override;
    void ShowTipText(const QString& text) override;
    int StartInputMode(int type) override;
    bool IsStepPaletteItemVisible() const override;
    void UpdateAllBars() override;
    // Appends to the main frame's customizer submenu.
    bool AddMenuCommand(int kind, std::intptr_t userValue, int menuFlags, const QString& text,
                        const QString& secondText, std::function<void()> handler) override;

    // Slot 103: a part of the file on the plan's current layer with its position at the point,
    // neither snapped nor centred.
    bool PlacePartFile(const QString& path, double x, double y) override;
    // Slot 108: the program's download routine with its progress dialog.
    QString DownloadToFolder(const QString& url, const QString& folder) override;

    // Slot 102: the main frame starts the wizard program.
    void LaunchWizard(int kind, const QString& program, const QString& argument) override;

    bool Has3DWindow() const override { return View3D() != nullptr; }
    void Redraw3D() override;
    int Renew3DView() override;
    std::int32_t GetPicked3DObject() const override;
    // Slot 62: the command runs on the 3D frame once the plug-in's call has returned.
    bool PostCommandTo3DFrame(std::uint64_t wParam, std::int64_t lParam) override;
    // Slot 66: the object highlighted and kept as the picked one.
    void SetPicked3DObject(std::int32_t object) override;
    // Slot 93: a bitmap button on the window, sized to its bitmap; the plug-in deletes it.
    IKVTSApiObject* CreateBitmapButton(std::uint64_t parent, const QString& caption, std::uint32_t style,
                                       const std::int32_t* rect, int controlId, const std::uint16_t* bitmaps) override;
    void Show3DObject(std::int32_t object) override;
    void Set3DObjectTranslucent(std::int32_t object, bool on) override;
    void Set3DObjectTransparent(std::int32_t object, bool on) override;
    void Hide3DObject(std::int32_t object) override;
    void ShowAll3DObjects() override;
    bool IsWalkThroughBarVisible() const override;
    bool IsColorPaletteVisible() const override;
    int Save3DImage(const QString& path, int width, int height) override;
    bool SaveM3D(const QString& path) override;

    // The plug-in tables and their grids.
    void SetPlugInTables(PlugInTables* tables) { m_tables = tables; }
    void* CreateTable(int columns, int rows) override;
    void FreeTable(void* table) override;
    bool ShowTable(void* table, const QString& title) override;
    void RefreshTable(void* table) override;
    void SetGridText(void* grid, int row, int column, const QString& text) override;
    QString GetGridText(void* grid, int row, int column) override;
    void SetGridFlag(void* grid, int index, bool flag) override;
    void SetGridInt(void* grid, int value) override;
    void SetGridCellPicture(void* grid, int row, int column, int kind) override;

    // The totals layer selection, its ticks kept in the registry section TotalSetting.
    int ShowLayerSelectDialog(std::uint8_t* chosen) override;

private:
    // The open 3D window's view, or null.
    skViewChild* View3D() const;

    CCorbelApp& m_app;
    PlanWindows& m_windows;
    std::unique_ptr<CustomizerMenu> m_customizerMenu; // made with the first item
    PlugInTables* m_tables = nullptr;
};
