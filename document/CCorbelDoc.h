// The single open layout document: it owns the model of the layout (drawing
// objects, layers, door masters, underlay, paper and frame, display
// categories), carries the settings that new objects take, and runs the life
// cycle of a layout (new, open, save, close), reporting each step to the
// customizer plug-ins. It is the model's document (IModelDocument and the
// kind-specific document interfaces). Its command map is the document's table of
// commands; the command groups fill it at start-up.
#pragma once

#include "core/ModelServices.h"
#include "core/RepairInterfaces.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDocState.h"
#include "document/CSharedDoc.h"
#include "document/PasteState.h"
#include "elements/shell/IShellDocument.h"
#include "elements/door/IDoorDocument.h"
#include "elements/floor/IFloorDocument.h"
#include "elements/track/skTrack.h"
#include "elements/viewpoint/IViewPointDocument.h"
#include "elements/viewpoint/sk3DViewPoint.h"
#include "elements/wall/IWallDocument.h"
#include "elements/wire/IWireDocument.h"
#include "parts/island/ILayoutDocument.h"
#include "parts/part/PartServices.h"
#include "platform/ui/CmdTarget.h"

#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class CCompoundStorage;
class skFloor;

class CCorbelDoc : public CSharedDoc,
                   public CCmdTarget,
                   public IModelDocument,
                   public IPrimitiveListDocument,
                   public IWallDocument,
                   public IDoorDocument,
                   public IFloorDocument,
                   public IPartDocument,
                   public IShellDocument,
                   public IPartAreaSwitches,
                   public IViewPointDocument,
                   public ITrackDocument,
                   public IWireDocument,
                   public ILayoutDocument
{
public:
    // File versions.
    static constexpr std::int32_t kCurrentVersion = 103;
    static constexpr std::int32_t kRefusedVersion = 24;
    static constexpr std::int32_t kFirstImageVersion = 25;
    static constexpr std::int32_t kLastArchiveVersion = 23;
    static constexpr std::int32_t kFirstUnicodeVersion = 101;

    CCorbelDoc();
    ~CCorbelDoc() override;

    // --- life cycle ---
    bool OnNewDocument() override;
    bool OnOpenDocument(const QString& path);
    // Reads a layout from the bytes of a file; false (after the message) leaves
    // the document as it was.
    bool LoadLayoutBytes(const QByteArray& bytes);
    void OnCloseDocument() override;
    void DeleteContents() override;
    void SetModifiedFlag(bool modified) override;
    // Resets the model to an empty layout.
    void InitDocument();
    // After loading: the ID counter past the largest ID, and IDs for objects without one.
    void AssignMissingIDs();

    // --- file ---
    void Serialize(CArchive& ar) override;
    // The compound-storage image after the version (versions from 25 on).
    bool SerializeStorageImage(std::int32_t version, CArchive& ar, bool storing);
    bool SerializeStorageTree(CCompoundStorage& storage, bool storing);
    // The version a save writes for the save-format selector.
    static std::int32_t VersionForSelector(std::int32_t selector);
    // What the last open passed over in a damaged file (empty for a sound file).
    const QStringList& GetLoadWarnings() const { return m_loadWarnings; }

    // --- refresh of the views and the 3D objects ---
    // The plan part, then the 3D part; false when there is no 3D window.
    // With an object that just joined the list and is all that changed, the
    // plan is repaired only around it.
    bool RefreshViewsAndReport(skPrimitive* added = nullptr);
    // While the objects of a file join the list one by one, the refreshes
    // they ask for wait; the batch's end runs one, so the plan is repaired
    // once. A batch left without Finish (a refused file) runs none.
    class RefreshBatch
    {
    public:
        explicit RefreshBatch(CCorbelDoc& document);
        ~RefreshBatch();
        RefreshBatch(const RefreshBatch&) = delete;
        RefreshBatch& operator=(const RefreshBatch&) = delete;
        // Ends the batch with the refresh that waits, if any.
        void Finish();

    private:
        CCorbelDoc* m_document;
    };
    bool RefreshAll3D();
    // A model rectangle, or an object's drawing rectangle, repainted in every view.
    void InvalidateRectInViews(const skRect& rect);
    void InvalidatePrimitive(const skPrimitive& object);
    bool Update3DObject(skPrimitive& object);
    bool Delete3DObject(skPrimitive& object);
    // The ceiling layer's objects built into the scene and kept hidden.
    bool Update3DObjectsOfLayer();
    // The new object takes the old one's place in the current step.
    bool ReplacePrimitive(skPrimitive& old, skPrimitive* replacement);
    skPrimitive* FindPrimitiveBy3DObject(std::int32_t handle) const;
    // Pane 0 of the main frame's status bar (progress of long edits).
    void SetStatusText(const QString& text);
    // The 3D window or a table window is the active window: the arrow keys are theirs.
    bool IsOwnWindowActive() const;
    // The live parts of the drawing.
    int CountParts() const;
    // Command 33333: exactly one object is selected and it is a floor.
    bool CanInflateFloor() const;
    // Asks for the distance (the mean wall thickness offered) and widens the selected floor by it.
    void OnInflateFloor();
    // The floor replaced, in an undo step of its own, by its copy widened on every side by the
    // distance; false (nothing changed) when no copy could be made.
    bool InflateFloor(skFloor& floor, double distance);
    // Repairs of the model after an edit (wall joints, connections, part placement),
    // registered by the element kinds; limited to an area when one is given.
    using ModelRepair = std::function<void(skPrimitiveList& list, skRect* area)>;
    static void AddModelRepair(ModelRepair repair);
    static void ClearModelRepairs();
    void RepairModel(skRect* area);
    // The same after one object joined the list: only around it.
    void RepairAround(skPrimitive& added, skRect* area);

    // The selection and command state that the command update handlers read.
    struct SelectionState
    {
        int count = 0;
        std::uint32_t commonKind = 0;
        std::uint32_t kinds = 0;
        bool canUndo = false;
        bool canRedo = false;
    };
    const SelectionState& UpdateSelectionState();
    const SelectionState& GetSelectionState() const { return m_selection; }

    // --- save commands ---
    // Save: the bound file, or Save As where there is none or it is read-only. The bars are
    // refreshed after every save command, whatever its outcome.
    bool OnFileSave();
    // Save As: always asks for the name; the saved file becomes the document's file.
    bool OnFileSaveAs();
    // Save As in the older archive versions 18 (Ver.1) and 28 (Ver.2).
    bool OnFileSaveAsVer1();
    bool OnFileSaveAsVer2();
    // A copy in the previous edition's format (version 25) under a new name in the Data folder;
    // the document keeps its file and title.
    bool OnFileSaveOldFormat();
    // The question before a modified document is discarded: Save, Don't save or Cancel. True
    // lets the caller go on (saved, or the changes given up); false after Cancel or a failed save.
    bool SaveModified();

    // --- snap, grid, lock, group and drawing order ---
    // The snap mode (0 to 6); the wall snaps (2 to 5) are refused while the wall pick is off.
    void OnSnapMode(int mode);
    // The snap combo box's entry of a mode (one past the list for a mode not in it).
    static int SnapComboIndex(int mode, bool wallPickOff);
    void OnToggleGrid();
    void OnResetGridOrigin();
    void OnLockParts();
    void OnUnlockParts();
    void OnGroup();
    // Groups the live selection on editable layers into a new group (asks first when locked
    // parts would lose their lock); false when the user declined.
    bool MakeGroup();
    void OnUngroup();
    void OnBringToFront();
    void OnSendToBack();
    void OnBringForward();
    void OnSendBackward();
    void RecalcGroupRects();

    // --- undo and redo (also the 3D window's own commands) ---
    // False while the 3D window is busy or an assist step runs.
    bool CanUndo() const;
    bool CanRedo() const;
    void OnEditUndo();
    void OnEditRedo();
    // What else follows the undo history (the underlay's recorded changes): called after the
    // list stepped, with the step undone (redo: the step redone).
    using HistoryObserver = std::function<void(CCorbelDoc& document, bool redo, std::uint32_t step)>;
    static void SetHistoryObserver(HistoryObserver observer);
    // Every live room looks its linked walls and ceilings up again.
    void RelinkRooms();

    // --- layers ---
    bool SetCurrentLayer(int layer, bool deselect);
    void SetEditableLayer(int layer);
    void MarkCurrentLayer(int layer);
    void ResetLayers();

    // --- the drawing frame (CCorbelDocFrame.cpp) ---
    // The paper type's default template unless a frame was loaded with the layout.
    bool LoadDrawingFrameTemplate();
    // Layer 1 became current: the frame's objects move into the plan to be edited there.
    int BeginFrameEdit();
    // Layer 1 stopped being current: a changed (or loaded) frame becomes the paper's, an
    // untouched one is the template again; the frame's objects leave the plan.
    void EndFrameEdit();
    // The frame edited on layer 1 saved as a template file.
    bool SaveDrawingFrameFile(const QString& path);

    // --- masters ---
    // The document takes the master over; an equal one already there is kept
    // (the given one deleted unless it is that one). The master's index.
    int AddPartMaster(skPartMaster* master);
    int AddDoorMaster(skDoorMaster* master);
    // The same for an island pattern (a placed pattern's or a registered one's).
    int AddLayoutMaster(skLayoutMaster* master) override;
    // The island pattern at the index; null outside the array.
    skLayoutMaster* GetLayoutMaster(int index) const override;
    skLayoutMasterArray& GetLayoutMasters() { return *m_state->m_LayoutMasters; }
    CContentsSetManager& GetContentsSets() { return m_state->m_ContentsSets; }
    // Every live part points at the master its index names (none while the document has no masters).
    void LinkPartMasters();
    // Every live placed island pattern points at the master its index names; one whose index
    // lies outside the masters becomes a plain group of its parts (told once, with a count).
    void LinkLayoutMasters();

    // --- paste (CCorbelDocPaste.cpp) ---
    PasteState& GetPasteState() { return m_paste; }
    // The paste mode is about to paste the list: objects of data this running program wrote take
    // the current layer; other data keeps its layers.
    void SetPastedObjectsLayer(skPrimitiveList& list);
    // Discards the objects waiting for the paste mode.
    void ClearPasteList();

    // --- registry defaults and file properties ---
    void ReadRegistryDefaults();
    void WriteRegistryDefaults() const;
    void ReadFilePropertyNames();
    void WriteFilePropertyNames() const;
    // Command 57612: a copy of the layout attached to a new message of the system's mail
    // program; available with a mail program and while no assist step runs.
    bool CanSendMail() const;
    void OnFileSendMail();
    // The attachment's file name: the layout's, or its title with the extension.
    QString MailAttachmentName() const;
    // Command 33116: the property texts and settlement date edited in their dialog (and, when
    // asked, kept as the defaults of new layouts).
    void OnDrawingProperties();
    // The settlement date the depreciation and lease figures use.
    void GetSettleMonthDay(std::int32_t& month, std::int32_t& day) const override;

    // --- state ---
    CCorbelDocState& State() { return *m_state; }
    const CCorbelDocState& State() const { return *m_state; }
    DocumentDefaults& Defaults() { return m_state->defaults; }
    skPaper& GetPaper() { return m_state->m_Paper; }
    DisplayCategories& GetCategories() { return m_state->m_Categories; }
    skRaster* GetRaster() const { return m_state->m_pRaster.get(); }
    skDoorMasterArray& GetDoorMasters() override { return m_state->m_DoorMasters; }
    skPartMasterArray& GetPartMasters() override { return *m_state->m_PartMasters; }
    bool IsEverModified() const { return m_bEverModified; }
    void ClearEverModified() { m_bEverModified = false; }
    bool m_bRunStartWizard = true;
    bool m_bQuietOpen = false;

    // --- IModelDocument ---
    skLayer* GetLayer(int index) const override;
    bool IsCategoryVisible(std::int32_t displayKey) const override;
    std::int32_t GetSaveFormatSelector() const override { return m_nSaveFormat; }
    void SetSaveFormatSelector(std::int32_t selector) override { m_nSaveFormat = selector; }
    skPrimitiveIDCreator& GetIDCreator() override { return m_state->m_IDCreator; }
    std::int32_t GetCurrentLayer() const override { return m_state->m_nCurrentLayer; }
    void RefreshViews() override;
    void RefreshViewsAfterAdding(skPrimitive& added) override;
    skPrimitiveList* GetPrimitiveList() const override { return m_state->m_pPrimitiveList.get(); }
    void SetModifiedFlag() override { SetModifiedFlag(true); }
    bool IsDisplayOn(DisplaySwitch which) const override;
    double GetDrawingScale() const override { return m_state->m_dScale; }
    bool GetFirstViewTransform(ViewTransform& view) const override;
    QString GetFilePropertyText(int n) const override;
    bool GetDxfLayerByNumber() const override { return m_state->defaults.m_DxfSettings.exportLayerNaming != 0; }
    // The name in the application's layer table; empty for a layer the table does not define.
    QString GetLayerName(int layer) const override;

    // --- IPrimitiveListDocument ---
    bool GetDimOtherLayers() const override { return m_state->m_bDimOtherLayers != 0; }
    bool GetShowAllTexts() const override { return m_state->m_bShowTexts != 0; }
    bool GetShowPartAttributes() const override { return m_state->m_bPartOption1 || m_state->m_bPartOption2; }
    bool IsPickFiltered(PickFilter filter) const override;
    double GetDefaultCeilingHeight() const override { return m_state->defaults.m_WallSettings.ceilingHeight; }
    std::uint64_t GetCurrentTrackID() const override { return m_state->m_Tracks.CurrentID; }
    void AssignPartTableNumber(skPrimitive& object) override;
    void RaisePartRemoved(int eventNumber, std::uint64_t objectId) override;
    void RemoveOrphanContentsSets(const skPrimitiveList& list) override { m_state->m_ContentsSets.RemoveOrphanSets(list); }

    // --- IWallDocument ---
    bool IsRoomWallLocked() const override { return m_bRoomWallLocked; }
    // Repaints the rectangle and the selection's extent in every view, then the selection marks.
    void RedrawRectAndSelection(const skRect& rect) override;
    bool IsFreeWallLocked() const override { return m_bFreeWallLocked; }
    bool m_bRoomWallLocked = false;
    bool m_bFreeWallLocked = false;

    // --- IFloorDocument ---
    std::int32_t GetFloorNameCounter() const override { return m_state->m_nNextFloor; }
    void SetFloorNameCounter(std::int32_t value) override { m_state->m_nNextFloor = value; }
    bool IsFloorLocked() const override { return m_bFloorLocked; }
    bool IsRoomLocked() const override { return m_bRoomLocked; }
    bool m_bFloorLocked = false;
    bool m_bRoomLocked = false;

    // --- IWireDocument ---
    std::int32_t GetNextWireNumber() const override { return m_state->m_nNextWire; }
    void SetNextWireNumber(std::int32_t value) override { m_state->m_nNextWire = value; }

    // --- IPartDocument ---
    skPartMaster* GetPartMasterAt(std::int32_t index) const override;
    bool IsTableNumberDisplayOn() const override { return m_state->m_nDocOption4 != 0; }
    bool IsWorkAreaShown() const override { return m_state->m_bPartOption1 != 0; }
    bool IsMovableAreaShown() const override { return m_state->m_bPartOption2 != 0; }
    bool IsSolidAreaShown() const override { return m_state->m_nDocOption3 != 0; }
    bool GetPartOption1() const override { return m_state->m_bPartOption1 != 0; }
    bool GetPartOption2() const override { return m_state->m_bPartOption2 != 0; }
    void RaiseTableNumbersChanged() override;

    // --- IPartAreaSwitches (work areas as for IPartDocument) ---
    bool IsMovableRangeShown() const override { return IsMovableAreaShown(); }

    // --- IShellDocument: the ceiling, beam and pillar lock switches (plug-in switches 1, 7, 5)
    // and the settings new ceilings take ---
    bool IsLocked(IShellDocument::Lock lock) const override;
    skCeilingValues GetCeilingSettings() const override;
    bool m_bCeilingLocked = false;
    bool m_bBeamLocked = false;
    bool m_bPillarLocked = false;

    // --- IViewPointDocument: the 3D window's view points, lights, camera and switches ---
    sk3DViewPointArray& GetViewPoints() override { return m_state->m_ViewPoints; }
    sk3DLightArray& GetLights() override { return m_state->m_Lights; }
    bool GetSavedCamera(sk3DViewPoint& camera) const override;
    void SetSavedCamera(const sk3DViewPoint& camera) override;
    bool MakeInteriorViewPoint(sk3DViewPoint& camera) const override;
    bool GetShadowSwitch() const override { return m_bShow3DShadows; }
    void SetShadowSwitch(bool on) override { m_bShow3DShadows = on; }
    bool GetOutlineSwitch() const override { return m_bShow3DOutlines; }
    void SetOutlineSwitch(bool on) override { m_bShow3DOutlines = on; }
    bool GetLineDrawingSwitch() const override { return m_b3DLineDrawing; }
    void SetLineDrawingSwitch(bool on) override { m_b3DLineDrawing = on; }
    bool IsCeilingShown() const override;
    void SetCeilingShown(bool on) override;
    double GetRoomHeight() const override { return m_state->defaults.m_WallSettings.ceilingHeight; }
    bool GetPaperCentre(double& x, double& y) const override;
    // The 3D window's switches live as long as the document, across new and open.
    bool m_bShow3DShadows = true;
    bool m_bShow3DOutlines = false;
    bool m_b3DLineDrawing = false;

    // --- ITrackDocument ---
    skTrackIDArray& GetTrackIDs() override { return m_state->m_Tracks; }

protected:
    bool ConfirmReplace(const QString& target) override;

private:
    void RaiseDocumentEvent(int eventNumber, const QString& text = {});
    // Runs a read into a fresh state and keeps it only when the read succeeds.
    bool ReadStaged(const std::function<bool()>& read);
    void ResetLayerFlags();
    void ApplyPaperToPrinter();
    void ReadOldArchive(CArchive& ar, std::int32_t version);
    void WriteOldArchive(CArchive& ar);
    void ReadStorageTree(CCompoundStorage& storage);
    void WriteStorageTree(CCompoundStorage& storage);
    // Drops what nothing refers to and forgets the undo history before a save.
    void PrepareModelForSave();
    // Repairs and the frame placement after a layout was read (archive files: the doors' wall flags first).
    void FinishLoading(bool frameRead, const skPoint* storedFrameCentre, bool archiveFile);
    // Objects whose master index the file's masters do not hold are left out, with one warning per kind.
    void BindMasters();
    // Objects whose place is no number or lies far beyond any plan are left out, with one warning.
    void LeaveOutObjectsOutOfPlan();
    void NoteSkipped(const QString& what);
    // Asks for a name (proposing one) and saves there (rebinding the document to it); false when
    // cancelled or failed.
    bool PromptAndSave();
    bool SaveAsWithSelector(std::int32_t selector);
    void SetPartLocks(bool lock);
    enum class OrderMove { ToFront, ToBack, Forward, Backward };
    void MoveInDrawingOrder(OrderMove move);
    // The document's edit is done: modified, views redrawn, bars refreshed.
    void FinishEdit(bool refreshBars);
    // Undo or redo one step: the selection cleared, links and numbers mended, the views refreshed.
    void StepHistory(bool redo);
    // A save in a format that cannot carry what the image kept for classes this program does not build.
    // A save in a format without room for them left the island patterns and/or the storage contents out.
    void ReportEntriesLeftOut(bool islandPatterns, bool storageContents);

    std::unique_ptr<CCorbelDocState> m_state;
    PasteState m_paste;
    SelectionState m_selection;
    // Open refresh batches, and whether a refresh waits for their end.
    int m_refreshBatches = 0;
    bool m_refreshWaiting = false;
    bool m_bEverModified = false;
    QStringList m_loadWarnings;
    // The last open passed over something that a message of its own reported.
    bool m_loadDamaged = false;
    // The camera the 3D window closed with; forgotten by new and open.
    bool m_bLast3DViewSaved = false;
    sk3DViewPoint m_Last3DViewPoint;
    // The bound file was opened damaged: the first save over it asks first.
    QString m_damagedPath;
};
