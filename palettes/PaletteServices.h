// What the thumbnail, element and step palettes need of the application beyond IPaletteHost: the
// open document, the catalogue folder of each palette layer, the input modes a pick or a tool
// button starts, the main window's state and the dialogs of the part file commands. The
// application installs one with PaletteServices::Set before the main frame builds its palettes;
// without one every palette works on the defaults (no document, no folders, nothing started).
#pragma once

#include "planview/commands/DropClassifier.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class CCorbelDoc;
class QWidget;
class skDoorMaster;
class skFolder;
class skLayoutMaster;
class skPartMaster;
class skThumbnailPalette;
struct ClassifyTabKind;

// A modeless progress window of a long palette operation: bar, caption and text set by its user,
// who polls the cancelled flag. Destroying it closes the window.
class IPaletteProgress
{
public:
    virtual ~IPaletteProgress() = default;
    virtual void SetRange(int low, int high) = 0;
    virtual void SetPos(int pos) = 0;
    virtual void SetCaption(const QString& caption) = 0;
    virtual void SetStatus(const QString& text) = 0;
    virtual bool IsCancelled() const = 0;
    // The window, enabled while the main window is disabled; null when it has none.
    virtual QWidget* Window() = 0;
};

// The element input modes the tool buttons of the element palettes start.
enum class ElementInput {
    RoomPolygon, RoomRect,
    PillarSizeRect, PillarDiagRect, PillarCircleSizeRect,
    WallPolyline, WallLine,
    FloorDiagRect, FloorPolygon, Slope,
    CeilingPolygon, CeilingDiagRect, BeamDiagRect,
    ZonePolygon, ZoneRect, AreaPolygon, AreaRect, SpacePolygon, SpaceRect,
    TelLine, TelWire,
};

// The document's lock switches that the lock check boxes show and set.
enum class ElementLock { Floor, Room, Pillar, Wall, Ceiling, Beam };

// The underlay operations of the underlay palette and the assistant steps.
enum class UnderlayAction {
    LoadFile, Scan, Erase, RotateLeft, RotateRight, AngleMode, AdjustMode, DistanceMode, PositionMode,
};

// The pen of a wiring kind kept by the document: dash style and width class as the line-style
// list gives them, and the colour.
struct WiringPen
{
    std::uint8_t style = 0;
    std::uint8_t width = 0;
    std::uint32_t color = 0;
};
enum class WiringKind { Tel, Lan, Power };

// Where a part placement comes from: a click on a thumbnail or a thumbnail dragged out.
struct PartPlacement
{
    int placementKind = 0;
    int placementType = 0;
    bool drag = false;
    double x = 0.0, y = 0.0;
    double placementValue = 0.0;
};

class IPaletteServices
{
public:
    virtual ~IPaletteServices() = default;

    // --- document and catalogue ---
    virtual CCorbelDoc* GetDocument() const { return nullptr; }
    // The catalogue folder of a palette layer (1..12, 1001 the island patterns); empty for none.
    virtual QString GetLayerFolder(int layer) const { (void)layer; return {}; }
    // The application's temporary work folder.
    virtual QString GetTempWorkFolder() const { return {}; }
    // The layer table's fifth field (a palette's layout variant; 0 without an entry) and sixth
    // field (0, also without an entry: the layer's palette shows no parts folders).
    virtual int GetLayerVariant(int layer) const { (void)layer; return 0; }
    virtual int GetLayerValue(int layer) const { (void)layer; return 1; }
    // The 3D window is rebuilding its scene: picks and part commands wait.
    virtual bool IsSceneRebuilding() const { return false; }
    // The "ShowPropWindow" setting.
    virtual bool ShowsPropertyWindow() const { return false; }
    virtual bool IsPartsRealTimeTable() const { return false; }

    // --- modes ---
    // Ends the current mode.
    virtual void SetSelectMode() {}
    // After an edit that returned the plan to the select mode: the frame's bars refreshed and the
    // plug-ins told, as the plan view tells them when a mode returns to the select mode.
    virtual void AnnounceSelectMode() {}
    // Makes a part placing mode current with the master; false when the mode refused to start.
    virtual bool StartPartInput(std::unique_ptr<skPartMaster> master, const PartPlacement& placement)
    {
        (void)master, (void)placement;
        return false;
    }
    // Makes the island pattern placing mode current with the pattern; false when there is none.
    virtual bool StartLayoutInput(std::unique_ptr<skLayoutMaster> master, bool drag)
    {
        (void)master, (void)drag;
        return false;
    }
    // Makes the door and window placing mode current with the catalogue entry.
    virtual bool StartDoorInput(std::unique_ptr<skDoorMaster> master, bool drag)
    {
        (void)master, (void)drag;
        return false;
    }
    virtual bool StartElementInput(ElementInput input) { (void)input; return false; }
    // Whether the current mode is the unfinished input that the button starts.
    virtual bool IsElementInputCurrent(ElementInput input) const { (void)input; return false; }
    // The wiring input (wire kind 0 a line, 1 a wire) with the pen; whether it runs unfinished
    // (input kind 3 the line, 6 the wire).
    virtual bool StartWireInput(int wireKind, const WiringPen& pen) { (void)wireKind, (void)pen; return false; }
    virtual bool IsWireInputCurrent(int inputKind) const { (void)inputKind; return false; }
    // Hands a pen to the current polyline input mode, when one runs.
    virtual void SetInputModePen(const WiringPen& pen) { (void)pen; }
    // The document's pen of a wiring kind; false without a document.
    virtual bool GetWiringPen(WiringKind kind, WiringPen& pen) const { (void)kind, (void)pen; return false; }
    virtual bool SetWiringPen(WiringKind kind, const WiringPen& pen) { (void)kind, (void)pen; return false; }
    virtual bool GetLock(ElementLock lock) const { (void)lock; return false; }
    virtual void SetLock(ElementLock lock, bool on) { (void)lock, (void)on; }
    virtual void RunUnderlayAction(UnderlayAction action) { (void)action; }
    virtual bool IsUnderlayActionCurrent(UnderlayAction action) const { (void)action; return false; }
    // Something to calibrate: a raster underlay with an image or a live object on layer 0.
    virtual bool HasUnderlay() const { return false; }

    // --- main window ---
    virtual QWidget* GetMainWindow() const { return nullptr; }
    virtual void EnableMainWindow(bool enable) { (void)enable; }
    virtual void ChangeLayer(int layer) { (void)layer; }
    virtual void SetAssistStep(int step) { (void)step; }
    // Whether the last tilt correction also corrected the size.
    virtual bool WasUnderlaySizeCorrected() const { return false; }
    virtual void LaunchWizard(const QString& wizard, const QString& file) { (void)wizard, (void)file; }
    virtual void UpdateAllViews() {}
    // Clears the document's selection (the views are not updated).
    virtual void DeselectAll() {}
    // The main frame's parts palette (layer 5); null without one.
    virtual skThumbnailPalette* GetPartsPalette() const { return nullptr; }
    // A progress window shown centred above the mouse pointer; null when it cannot be made.
    virtual std::unique_ptr<IPaletteProgress> CreateProgress() { return nullptr; }
    // Downloads a dropped part link into the application's extraction folder (archives unpacked)
    // with the main window disabled meanwhile; true when a part file arrived there.
    virtual bool DownloadToExtractFolder(const QString& url) { (void)url; return false; }
    // Moves the part files of the extraction folder into the folder: how many moved, the first
    // of them, and the files that could not be moved (they stay where they were).
    virtual int TakeExtractedParts(const QString& folder, QString& firstPath, QStringList& notMoved)
    {
        (void)folder, (void)firstPath, (void)notMoved;
        return 0;
    }
    // Copies dropped part model files into the extraction folder; how many were copied.
    virtual int CopyToExtractFolder(const QStringList& files) { (void)files; return 0; }
    // Files the parts of the extraction folder, which came in the given way, into the palette of
    // the current step or the one their kind calls for; the part file to place, empty when none
    // is to be placed.
    virtual QString FileExtractedParts(DropClassifier::PartArrival arrival) { (void)arrival; return {}; }
    // The application's current part file: the one a palette filed last.
    virtual QString GetCurrentPartFile() const { return {}; }
    virtual void SetCurrentPartFile(const QString& path) { (void)path; }
    // Zooms the plan view to the drawing's extents.
    virtual void ZoomAll() {}
    // Brings a DXF file in as the underlay (the input details asked first); true when it came in.
    virtual bool ImportDxfUnderlay(const QString& path) { (void)path; return false; }

    // --- dialogs of the part commands ---
    // The classification dialog over the tab kinds, opened on the palette's kind (its folder-tree
    // code) and its three folder indices: the chosen folder's path ending in "\" or "/", empty
    // when cancelled.
    virtual QString ChooseClassifyFolder(const std::vector<ClassifyTabKind>& kinds, int category,
                                         const int folderIndices[3]);
    // Every thumbnail palette but the one given reads its folders again (a part file moved in).
    virtual void RefreshThumbnailPalettes(skThumbnailPalette* except) { (void)except; }
    // Whether the property command of a part file (33141) opens the registration dialog, as the
    // program's editions do, rather than the plain property change dialog.
    virtual bool UsesPartRegistrationDialog() const { return true; }
    // The part property window for a part file at a screen position.
    virtual void ShowPropertyWindow(const QString& path, int x, int y) { (void)path, (void)x, (void)y; }
    virtual void HidePropertyWindow() {}
};

namespace PaletteServices {
// The installed services (a default instance when none is).
IPaletteServices& Get();
// Installs services (null restores the default); answers the previous ones.
IPaletteServices* Set(IPaletteServices* services);
} // namespace PaletteServices
