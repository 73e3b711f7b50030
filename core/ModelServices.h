// What the model root needs of the document, the application, the customizer
// host, the 3D engine and the XML writer, and the process-wide state of the
// model. The real classes install themselves here at start-up; tests install
// doubles. Each service is reached through one accessor and may be absent
// (null): callers then do what the model does without it.
#pragma once

#include "core/geometry/skPoint.h"
#include "core/geometry/skRect.h"
#include "platform/gdi/Types.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <memory>

class IPartFileHost;
class skLayer;
class skPrimitive;
class skPrimitiveIDCreator;
class skPrimitiveList;

// The plan view's mapping of plan millimetres to logical units:
// x' = truncate((x - originX) / scale), y' = truncate((y - originY) / scale).
struct ViewTransform
{
    double originX = 0.0;
    double originY = 0.0;
    double scale = 1.0;     // plan units per logical unit
    std::int32_t outputMode = 0; // 0 screen; 1, 2 thicker print lines; 3 widths without the factor 5
};

// Device places lie within 2^29 pixels of the view's corner: far past any screen or page, with
// room left for the margins and handle sizes added to them and for the width between two of
// them, so that no sum of device coordinates overflows. A NaN stays one and becomes 0.
inline constexpr double kDeviceReach = 536870912.0;

inline platform::gdi::Point ToDevice(const ViewTransform& view, const skPoint& p)
{
    const auto within = [](double v) { return std::clamp(v, -kDeviceReach, kDeviceReach); };
    return platform::gdi::TruncToPoint(within((p.x - view.originX) / view.scale), within((p.y - view.originY) / view.scale));
}

// The save-format selector of the document: how much of the current format a
// save writes (file versions 103, 28, 25 and 18).
enum SaveFormat : std::int32_t {
    SaveFormatVersion18 = 1, // the oldest format: no storage image
    SaveFormatVersion25 = 2,
    SaveFormatVersion28 = 3,
    SaveFormatCurrent = 4,   // file version 103
};

// The open document as the model sees it.
class IModelDocument
{
public:
    virtual ~IModelDocument() = default;
    // The layer record of a layer index 0..13; null for any other index.
    virtual skLayer* GetLayer(int index) const = 0;
    // Whether objects of a display key are shown; true for a key without an entry.
    virtual bool IsCategoryVisible(std::int32_t displayKey) const = 0;
    virtual std::int32_t GetSaveFormatSelector() const = 0;
    // Writers that store objects in an older format for one write set it and put it back.
    virtual void SetSaveFormatSelector(std::int32_t selector) { (void)selector; }
    // The counter from which new object IDs are drawn.
    virtual skPrimitiveIDCreator& GetIDCreator() = 0;
    // The current layer index (0..13).
    virtual std::int32_t GetCurrentLayer() const = 0;
    // Redraws the changed region of the views and rebuilds changed 3D objects.
    virtual void RefreshViews() = 0;
    // The same after one object joined the list, when it is all that changed:
    // a document may repair only around it.
    virtual void RefreshViewsAfterAdding(skPrimitive& added)
    {
        (void)added;
        RefreshViews();
    }
    // The document's list of drawing objects; null without one.
    virtual skPrimitiveList* GetPrimitiveList() const { return nullptr; }
    // Marks the document changed since it was last saved.
    virtual void SetModifiedFlag() {}

    // What the text-bearing drawing objects read; the defaults are those of a
    // new document without a view.
    enum DisplaySwitch { DisplayTexts = 0, DisplayDimensions = 1, DisplayLeaders = 2, DisplayLines = 3 };
    // The document's display switch of texts, dimensions, leaders or auxiliary lines.
    virtual bool IsDisplayOn(DisplaySwitch) const { return true; }
    // The drawing scale value (100 for 1:100).
    virtual double GetDrawingScale() const { return 100.0; }
    // The view transform of the document's first view; false without a view.
    virtual bool GetFirstViewTransform(ViewTransform&) const { return false; }
    // Property text n: 0-16 the stored texts, 17 the unit price, 18 the
    // settlement date; empty for any other n.
    virtual QString GetFilePropertyText(int) const { return QString(); }
    // Whether DXF layers are named by their number rather than their name.
    virtual bool GetDxfLayerByNumber() const { return false; }
    // A layer's name; empty for a layer that has none. The default reads the layer record.
    virtual QString GetLayerName(int layer) const;
};

// The application's defaults for part labels (registry values read at start-up).
struct PartLabelDefaults
{
    std::int32_t display2Mode = 2;       // "DefaultPartsGroupNumDisplay"
    std::int32_t position = 0;           // "DefaultPartsGroupNumPos"
    std::int32_t color = 0xFF0000;       // "DefaultPartsGroupNumColor"
    std::uint8_t style = 2;              // "DefaultPartsGroupNumStrAttr"
    QString fontName;                    // "DefaultPartsFontname"; empty: string 37103
    std::int32_t backgroundColor = 0xC0C0C0; // "DispPartsStringDefaultBkColor"
    bool partNumbering = false;          // the part-numbering option
    std::int32_t pluginMode = 0;         // the mode a customizer set through the host API
};

// The icon of a message the model gives the user (numbered as the window layer's box icons).
enum class ModelMessage : unsigned {
    Notice = 0x0,
    Stop = 0x10,
    Warning = 0x30,
};

// The running application.
class IModelApplication
{
public:
    virtual ~IModelApplication() = default;
    // The single open document, or null.
    virtual IModelDocument* GetDocument() const = 0;
    // Half the edge of a handle square, in logical units.
    virtual int GetHandleHalfSize() const = 0;
    // The step of a group's corner-drag rotation, degrees; 0 or less disables it.
    virtual double GetRotationStepAngle() const = 0;
    // Set while the drawing frame is edited or a frame thumbnail is rendered.
    virtual bool IsFrameEditing() const { return false; }
    // The character set of the fonts the program makes (128 Shift-JIS).
    virtual std::uint8_t GetCharSet() const { return 128; }
    // Set at start-up on the platform family whose pens cannot dash wide lines:
    // dashes are then stepped in software.
    virtual bool IsSoftwareDashPlatform() const { return false; }
    virtual PartLabelDefaults GetPartLabelDefaults() const { return PartLabelDefaults(); }
    // File-system folders: the program's data files (cbfit.dat...), the common data folder
    // (parts and fittings) and the temporary work folder (model loading); empty when unknown.
    virtual QString GetProgramFolder() const { return {}; }
    virtual QString GetCommonDataFolder() const { return {}; }
    virtual QString GetTempWorkFolder() const { return {}; }
    // Brings the main frame's tool bars and palettes up to date after an edit.
    virtual void RefreshBars() {}
    // The text of string `id`. The default reads the resource library the program installed
    // (empty without one), as a program without windows does.
    virtual QString GetString(unsigned id) const;
    // Tells the user `text` in a box with an OK button; `helpId` names its help topic (0 none).
    // The default, without windows, tells no one.
    virtual void ShowMessage(const QString& text, ModelMessage icon, unsigned helpId)
    {
        (void)text, (void)icon, (void)helpId;
    }
};

// The customizer plug-in host; absent when no plug-in is loaded.
class IPluginHost
{
public:
    static constexpr int EventArrangeParts = 15; // OnArrangeParts
    static constexpr int EventDeleteParts = 16;  // OnDeleteParts
    static constexpr int EventCutParts = 18;     // OnCutParts

    virtual ~IPluginHost() = default;
    // Event 15: every procedure gets the new object's whole 64-bit ID.
    virtual void RaiseArrangeParts(std::uint64_t objectId) = 0;
    // Events 16 and 18: every procedure gets the removed object's whole 64-bit ID.
    virtual void RaisePartEvent(int eventNumber, std::uint64_t objectId) = 0;
    // Events 93 and 98 around model bytes being stored (direction 0) or loaded (1): true with
    // a copy of the bytes a plug-in converted them to; false (converted untouched) otherwise.
    virtual bool ConvertModelData(std::int32_t direction, const QByteArray& bytes, QByteArray& converted)
    {
        (void)direction, (void)bytes, (void)converted;
        return false;
    }
};

// The 3D engine calls that the model root makes on its own.
class IModelEngine
{
public:
    virtual ~IModelEngine() = default;
    virtual void DeleteObject(std::int32_t handle) = 0;
    // The handle tested in place of a negative main handle when lights are removed.
    virtual std::int32_t GetSubstituteObject() = 0;
    // Detaches and deletes the light sources the object (and, when recurse is
    // set, every object below it) carries.
    virtual void RemoveObjectLights(std::int32_t handle, bool recurse) = 0;
};

// One element of an XML document being written; the writer owns what it is.
// Dropping the last reference releases it.
class IXmlElement
{
public:
    virtual ~IXmlElement() = default;
};
using XmlElementPtr = std::shared_ptr<IXmlElement>;

// The XML writer of the export.
class IXmlWriter
{
public:
    virtual ~IXmlWriter() = default;
    // Appends a new child element to the parent and returns it.
    virtual XmlElementPtr AddChild(const XmlElementPtr& parent, const QString& name) = 0;
    // Setting a name twice keeps one attribute with the last value.
    virtual void SetNodeAttribute(const XmlElementPtr& element, const QString& name, const QString& value) = 0;
};

namespace ModelServices {

IModelApplication* Application();
void SetApplication(IModelApplication* application);
// The application's open document, or null (also without an application).
IModelDocument* Document();
// The open document's object list, or null.
skPrimitiveList* DocumentList();
// Half the side of a selection handle in logical units; 0 without an application.
int HandleHalfSize();
// The text of string `id` as the application gives it; without an application, the installed
// resource library's (empty without one).
QString String(unsigned id);
// A message box through the application; nothing is shown without one.
void ShowMessage(const QString& text, ModelMessage icon);
// The same with the text of string `id`, which also names the box's help topic.
void ShowMessage(unsigned textId, ModelMessage icon);

IPluginHost* PluginHost();
void SetPluginHost(IPluginHost* host);

IModelEngine* Engine();
void SetEngine(IModelEngine* engine);

// What the part file helpers need of the application (PartFileHost.h).
IPartFileHost* PartFileHost();
void SetPartFileHost(IPartFileHost* host);

// Forgets every installed service.
void Reset();

} // namespace ModelServices

// Process-wide state of the model.
namespace ModelState {

// Selection transforms run in move mode (objects replaced by transformed
// successors) or copy mode (transformed copies added).
enum TransformMode : std::int32_t { TransformMove = 0, TransformCopy = 1 };

TransformMode CurrentTransformMode();
void SetCurrentTransformMode(TransformMode mode);

// The next group number; starts at 1.
std::int32_t GroupCounter();
void SetGroupCounter(std::int32_t value);

// While on, 3D objects carry light sources of their own (set through the
// plug-in host interface); off at start.
bool ObjectLightSwitch();
void SetObjectLightSwitch(bool on);

// Back to the start-up values.
void Reset();

} // namespace ModelState
