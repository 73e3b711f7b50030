// What the document needs of the main program: message boxes, customizer
// events, the application's layer table, colours and printer, the drawing-frame
// templates and the clipboard (IDocumentHost); the plan views, the input modes and
// the frame's state (IDocumentViews); the 3D window (IDocument3DWindow). The program installs
// each part at start-up; without one (and for every operation a host leaves alone) the
// document works headless: no message is shown, no view exists and nothing is printed.
#pragma once

#include "core/ModelServices.h"
#include "core/geometry/skRect.h"
#include "document/DocumentSettings.h"

#include <QStandardPaths>
#include <QString>

#include <cstdint>
#include <vector>

class AppPrinter;
class QWidget;
class skPaper;
class skPrimitive;
struct PartSheetContext;
struct tagCUSTOMEVENT;

// One row of the application's layer table.
struct LayerDefinition
{
    std::int32_t number = -1; // the document layer 0..13; negative: none
    QString name;
    bool hidden = false;      // the display definition hides the layer in a new document
};

class IDocumentHost
{
public:
    enum class MessageIcon { None, Exclamation };

    virtual ~IDocumentHost() = default;

    // A message box with the text (already formatted).
    virtual void ShowMessage(const QString& text, MessageIcon icon) { (void)text, (void)icon; }
    // Raises a customizer event on the record (every plug-in registered for it).
    virtual void RaiseEvent(tagCUSTOMEVENT& record, int eventNumber) { (void)record, (void)eventNumber; }

    // The application's layer table.
    virtual std::vector<LayerDefinition> GetLayerTable() const { return {}; }
    // The application's colours "Back", "Paper" and "Print" and the grid colour.
    virtual COLORREF GetBackColor() const { return RGB(255, 255, 255); }
    virtual COLORREF GetPaperColor() const { return RGB(0, 128, 0); }
    virtual COLORREF GetPrintColor() const { return RGB(0, 128, 0); }
    virtual COLORREF GetGridColor() const { return RGB(192, 192, 192); }
    // Sets the printer to the paper and answers the paper type the printer took.
    virtual std::int32_t ApplyPrinterPaper(std::int32_t type, std::int32_t portrait, double width, double height)
    {
        (void)portrait, (void)width, (void)height;
        return type;
    }
    // The printer the plan and the 3D view print on (a PDF file printer of its own without a host).
    virtual AppPrinter& GetPrinter();
    // Whether new parts get table numbers as they enter the drawing.
    virtual bool GetPartTableNumbering() const { return false; }

    // The drawing-frame editing flag of the application.
    virtual bool IsFrameEditing() const { return false; }
    virtual void SetFrameEditing(bool on) { (void)on; }
    // Loads the default drawing-frame template of a paper type into the paper; false when there is none.
    virtual bool LoadDrawingFrameTemplate(skPaper& paper, std::int32_t paperType)
    {
        (void)paper, (void)paperType;
        return false;
    }
    // The bound file was opened damaged: whether a save may replace it.
    virtual bool ConfirmReplaceDamaged(const QString& path) { (void)path; return true; }
    // Runs the start wizard of a new document.
    virtual void RunStartWizard() {}
    // A page of the program's help folder in the help page dialog, modally (nothing without one).
    virtual void ShowHelpPage(const QString& page, QWidget* parent) { (void)page, (void)parent; }
    // The layout save dialog: `path` comes in as the proposed name and goes out as the chosen
    // one; layoutOnly is the dialog's "layout data only" answer. False when the user cancelled
    // (and where no dialog can be shown).
    virtual bool PromptSaveFileName(QString& path, const QString& title, bool& layoutOnly)
    {
        (void)path, (void)title, (void)layoutOnly;
        return false;
    }
    // The system's mail program: whether one is installed, and a new message with the file
    // attached (the user writes and sends it there); false when it could not be started.
    virtual bool CanSendMail() const { return false; }
    virtual bool SendMailWithAttachment(const QString& path) { (void)path; return false; }
    // The application's common data folder (where "fprop.ini" names the property texts).
    virtual QString GetCommonDataFolder() const { return {}; }
    // The folder layouts are saved in (the Data folder) and the old-format save's title.
    virtual QString GetLayoutDataFolder() const { return {}; }
    // Where Save As proposes a new layout, and the sample layouts' folder (whose layouts are
    // proposed there too, under their own names).
    virtual QString GetDocumentsFolder() const
    {
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    }
    virtual QString GetSampleFolder() const { return {}; }
    // The folder of a copy saved in the previous edition's format becomes the layout data folder.
    virtual void SetLayoutDataFolder(const QString& folder) { (void)folder; }
    virtual QString GetOldFormatSaveCaption() const { return {}; }
    // The snap commands: the application's NoWallPick setting (the wall snaps are unavailable).
    virtual bool IsWallPickOff() const { return false; }
    // Zoom all: the factor of the empty layout's rectangle (setting DefaultZoomEditParam) and
    // whether a drawing-frame thumbnail is being rendered.
    virtual double GetDefaultZoomEditParam() const { return 1.0; }
    virtual bool IsFrameThumbnailing() const { return false; }
    // The edition type a plug-in set (2 turns the track and equipment-number switches off).
    virtual int GetEditionType() const { return 0; }
    // A layout was saved under a new name: it heads the recent-file list.
    virtual void AddToRecentFileList(const QString& path) { (void)path; }
    // The program's share of a part property sheet's context (PartSheetContextFor): the sheet
    // class plug-ins add pages to, what the pages show of the application, the plug-ins' pages
    // and the question before the sheet closes for the storage-contents window.
    virtual void CompletePartSheetContext(PartSheetContext& context) { (void)context; }
    // Runs a command of the main window after the current event (nothing without one).
    virtual void PostMainWindowCommand(unsigned id) { (void)id; }
};

// The document's requests to the plan views, the current input mode and the main frame's state.
// The program's plan link answers them.
class IDocumentViews
{
public:
    virtual ~IDocumentViews() = default;

    // The first plan view: its transform (false without a view) and setting it.
    virtual bool GetFirstViewTransform(ViewTransform& view) const { (void)view; return false; }
    virtual void SetFirstViewTransform(const ViewTransform& view) { (void)view; }
    // The plan views: invalidate a model rectangle in the first view (with the
    // mode's feedback when asked), draw the selection marks there, redraw every view.
    virtual void InvalidateModelRect(const skRect& rect, bool feedback) { (void)rect, (void)feedback; }
    virtual void DrawSelectionMarks() {}
    virtual void RedrawViews() {}
    // The first view shows the whole paper.
    virtual void ZoomToPaper() {}
    // The paper's drawing area fitted to an area of the plan (width, height, left, bottom in
    // model mm), its margins kept, as the start wizard fits it.
    virtual void FitDrawingArea(double width, double height, double left, double bottom)
    {
        (void)width, (void)height, (void)left, (void)bottom;
    }
    // Pane 0 of the main frame's status bar shows the text at once (nothing without a frame).
    virtual void SetStatusText(const QString& text) { (void)text; }
    // The thread's active window is the 3D window's frame or one of the main frame's table
    // windows, which keep the arrow keys for themselves.
    virtual bool IsOwnWindowActive() const { return false; }
    virtual void RefreshBars(bool full) { (void)full; }
    // Installs the plain input mode (new, open, close) and the select mode (after an open).
    virtual void SetPlainMode() {}
    virtual void SetSelectMode() {}
    // The current mode takes the document's current input settings (its layer among them); with
    // redraw its feedback is drawn again.
    virtual void InputSettingsChanged(IModelDocument& document, bool redraw) { (void)document, (void)redraw; }
    // The current mode is the select mode: it forgets the object it picked last (before a save purges it).
    virtual void ForgetPickedObject() {}
    // What the command update rules read of the frame and the 3D window: the 3D window is busy
    // (walk-through playing, lighting dialog open), an assist step of the work-step palette runs,
    // the frame's palette mode (10 while the drawing frame's layer is current).
    virtual bool Is3DWindowBusy() const { return false; }
    virtual bool IsAssistStepRunning() const { return false; }
    // An input mode holds points entered and not yet made into an object; TakeBackInput takes its
    // last point back (or drops the input where it has no single points) and redraws its feedback,
    // false when there was nothing to take back. Undo takes the input back before any edit.
    virtual bool HasInputInProgress() const { return false; }
    virtual bool TakeBackInput() { return false; }
    virtual int GetPaletteMode() const { return 0; }
    // The snap commands: the snap combo box of the bars shows entry `index`, the status bar is
    // refreshed.
    virtual void SelectSnapComboEntry(int index) { (void)index; }
    virtual void UpdateStatusBar() {}
};

// The document's 3D pass on the 3D window, which answers it. Without an open window the
// document's 3D operations do nothing.
class IDocument3DWindow
{
public:
    virtual ~IDocument3DWindow() = default;

    virtual bool Has3DWindow() const { return false; }
    // Rebuilds every visible object inside the scene's root group, window redrawing held off; its result.
    virtual bool RefreshAllObjects3D() { return false; }
    // Makes the scene group current and passes the data search path (before a pass).
    virtual void Begin3DPass() {}
    // Builds one object's 3D object (its handle set, -2 when it failed).
    virtual void MakeObject3D(skPrimitive& object) { (void)object; }
    // Re-applies the stored display state of a shown object.
    virtual void ApplyObjectState(skPrimitive& object) { (void)object; }
    // Hides an object and its shadow; keep: its stored display state stays.
    virtual void HideObject3D(skPrimitive& object, bool keep) { (void)object, (void)keep; }
    // Releases the group, updates the scene and redraws the 3D view (after a pass).
    virtual void End3DPass() {}
    virtual void Close3DWindow() {}
};

// Each part is installed on its own by the program (null: the headless answers again).
namespace DocumentHost {

// The installed host; a headless one when none is installed.
IDocumentHost& Get();
void Set(IDocumentHost* host);
// The plan views' side; one without views when none is installed.
IDocumentViews& Views();
void SetViews(IDocumentViews* views);
// The 3D window; one that is never open when none is installed.
IDocument3DWindow& Window3D();
void SetWindow3D(IDocument3DWindow* window);

} // namespace DocumentHost
