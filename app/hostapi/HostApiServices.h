// What the host API needs of the program above the application layer: the main frame's plan
// view and input modes, its menus and palettes, the 3D window, the plug-in table window and its
// grid, the part property sheet, downloads and the document's storage contents. The program
// installs one at start-up; each answer without its window or subsystem is the failure value
// plug-ins are promised (0, false, null, -1, -2 for the picked 3D object), so the host API also
// works headless and before those subsystems exist.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

struct PartPageDescription;
struct StorageContentsRecord;
class IKVTSApiObject;

class HostApiServices
{
public:
    virtual ~HostApiServices() = default;

    // The main frame and its active plan view.
    virtual std::uint64_t MainWindow() const { return 0; }
    virtual std::uint64_t ActiveViewWindow() const { return 0; }
    // Posts a command to the main frame's route; false without a main frame.
    virtual bool PostCommandToMainFrame(std::uint64_t wParam, std::int64_t lParam)
    {
        (void)wParam, (void)lParam;
        return false;
    }
    virtual void ShowTipText(const QString& text) { (void)text; }
    // Ends the current mode and starts the input mode of the type; the command's result.
    virtual int StartInputMode(int type)
    {
        (void)type;
        return 0;
    }
    virtual bool IsStepPaletteItemVisible() const { return false; }

    // The 3D window (nothing of it without one).
    virtual bool Has3DWindow() const { return false; }
    virtual bool PostCommandTo3DFrame(std::uint64_t wParam, std::int64_t lParam)
    {
        (void)wParam, (void)lParam;
        return false;
    }
    virtual void Redraw3D() {}
    virtual int Renew3DView() { return 0; }
    virtual std::int32_t GetPicked3DObject() const { return -2; }
    virtual void SetPicked3DObject(std::int32_t object) { (void)object; }
    virtual void Show3DObject(std::int32_t object) { (void)object; }
    virtual void Set3DObjectTranslucent(std::int32_t object, bool on) { (void)object, (void)on; }
    virtual void Set3DObjectTransparent(std::int32_t object, bool on) { (void)object, (void)on; }
    virtual void Hide3DObject(std::int32_t object) { (void)object; }
    virtual void ShowAll3DObjects() {}
    virtual bool IsWalkThroughBarVisible() const { return false; }
    virtual bool IsColorPaletteVisible() const { return false; }
    // -1 for a width or height: the view's client size. -1 without a 3D window.
    virtual int Save3DImage(const QString& path, int width, int height)
    {
        (void)path, (void)width, (void)height;
        return -1;
    }
    virtual bool SaveM3D(const QString& path)
    {
        (void)path;
        return false;
    }

    // The main frame's customizer menu, part placement, wizards and layer selection.
    virtual bool AddMenuCommand(int kind, std::intptr_t userValue, int menuFlags, const QString& text,
                                const QString& secondText, std::function<void()> handler)
    {
        (void)kind, (void)userValue, (void)menuFlags, (void)text, (void)secondText, (void)handler;
        return false;
    }
    virtual bool PlacePartFile(const QString& path, double x, double y)
    {
        (void)path, (void)x, (void)y;
        return false;
    }
    virtual void LaunchWizard(int kind, const QString& program, const QString& argument)
    {
        (void)kind, (void)program, (void)argument;
    }
    // The layer selection dialog's result; its chosen value goes to chosen when not null.
    virtual int ShowLayerSelectDialog(std::uint8_t* chosen)
    {
        (void)chosen;
        return 0;
    }
    virtual IKVTSApiObject* CreateBitmapButton(std::uint64_t parent, const QString& caption, std::uint32_t style,
                                               const std::int32_t* rect, int controlId, const std::uint16_t* bitmaps)
    {
        (void)parent, (void)caption, (void)style, (void)rect, (void)controlId, (void)bitmaps;
        return nullptr;
    }
    // Fetches the URL into the folder; the downloaded file's path, empty on failure.
    virtual QString DownloadToFolder(const QString& url, const QString& folder)
    {
        (void)url, (void)folder;
        return {};
    }

    // The main frame's bars show the document's state again (after a part sheet's changes).
    virtual void UpdateAllBars() {}

    // The plug-in table window and its grid.
    virtual void* CreateTable(int columns, int rows)
    {
        (void)columns, (void)rows;
        return nullptr;
    }
    virtual void FreeTable(void* table) { (void)table; }
    virtual bool ShowTable(void* table, const QString& title)
    {
        (void)table, (void)title;
        return false;
    }
    virtual void RefreshTable(void* table) { (void)table; }
    virtual void SetGridText(void* grid, int row, int column, const QString& text)
    {
        (void)grid, (void)row, (void)column, (void)text;
    }
    virtual QString GetGridText(void* grid, int row, int column)
    {
        (void)grid, (void)row, (void)column;
        return {};
    }
    virtual void SetGridFlag(void* grid, int index, bool flag) { (void)grid, (void)index, (void)flag; }
    virtual void SetGridInt(void* grid, int value) { (void)grid, (void)value; }
    virtual void SetGridCellPicture(void* grid, int row, int column, int kind)
    {
        (void)grid, (void)row, (void)column, (void)kind;
    }

    // The document's storage-contents data sets of an object.
    virtual void GetStorageContents(std::uint64_t id, StorageContentsRecord** records, std::int32_t* count)
    {
        (void)id;
        *records = nullptr;
        *count = 0;
    }
    virtual void FreeStorageContents(std::int32_t count, StorageContentsRecord** records, bool removeSets)
    {
        (void)count, (void)records, (void)removeSets;
    }
    virtual void RemoveStorageContents(std::uint64_t id) { (void)id; }
    virtual void AddContentsDataSet(const std::uint32_t* keys) { (void)keys; }
};
