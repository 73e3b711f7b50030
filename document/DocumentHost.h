// What the document needs of the main program: message boxes, customizer
// events, the application's layer table, colours and printer, the plan view's
// transform, the 3D window, the input modes, the drawing-frame templates and
// the clipboard. The program installs its host at start-up; without one (and
// for every operation a host leaves alone) the document works headless: no
// message is shown, no view exists and nothing is printed.
#pragma once

#include "core/ModelServices.h"
#include "document/DocumentSettings.h"

#include <QString>

#include <cstdint>
#include <vector>

class skPaper;
class skPrimitive;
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
    // Whether new parts get table numbers as they enter the drawing.
    virtual bool GetPartTableNumbering() const { return false; }

    // The first plan view: its transform (false without a view) and setting it.
    virtual bool GetFirstViewTransform(ViewTransform& view) const { (void)view; return false; }
    virtual void SetFirstViewTransform(const ViewTransform& view) { (void)view; }
    // The drawing-frame editing flag of the application.
    virtual bool IsFrameEditing() const { return false; }
    virtual void SetFrameEditing(bool on) { (void)on; }
    // Loads the default drawing-frame template of a paper type into the paper; false when there is none.
    virtual bool LoadDrawingFrameTemplate(skPaper& paper, std::int32_t paperType)
    {
        (void)paper, (void)paperType;
        return false;
    }
    // The 3D window: rebuilds every object, or one object, after an edit; closes the window.
    virtual void RefreshAll3D() {}
    virtual void Update3DObject(skPrimitive& object) { (void)object; }
    virtual void Close3DWindow() {}
    // Redraws every view (unless the document opens quietly) and the bars.
    virtual void RedrawViews() {}
    virtual void RefreshBars(bool full) { (void)full; }
    // Installs the plain input mode (new, open, close) and the select mode (after an open).
    virtual void SetPlainMode() {}
    virtual void SetSelectMode() {}
    // The current mode is the select mode: it forgets the object it picked last (before a save purges it).
    virtual void ForgetPickedObject() {}
    // The bound file was opened damaged: whether a save may replace it.
    virtual bool ConfirmReplaceDamaged(const QString& path) { (void)path; return true; }
    // Runs the start wizard of a new document.
    virtual void RunStartWizard() {}
};

namespace DocumentHost {

// The installed host; a headless one when none is installed.
IDocumentHost& Get();
void Set(IDocumentHost* host);

} // namespace DocumentHost
