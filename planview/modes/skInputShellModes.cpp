/*
 * Turns a completed outline into a ceiling, beam, pillar or zone. Registered makers create the
 * modes, and their constructors load pen, hatch, layer and element values from the document's
 * defaults; ceiling, beam and pillar take these again in OnInputSettingsChanged. Sized input first
 * passes AskSize, which works on sizes remembered in the document. ExecuteInput then combines the
 * input polygon with the stored values and hands the new element to CommitElement. The zone
 * differs: its properties are confirmed after the outline is drawn, and a refusal discards it.
 */
#include "planview/modes/skInputShellModes.h"

#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "elements/beam/skBeam.h"
#include "elements/ceiling/skCeiling.h"
#include "elements/ellipse/skEllipseSizeDialogs.h"
#include "elements/pillar/skPillar.h"
#include "elements/polygon/skPolygon.h"
#include "elements/zone/skSingleZoneChangeDialog.h"
#include "elements/zone/skZone.h"
#include "elements/zone/skZoneAttr.h"
#include "planview/modes/InputModeCommands.h"
#include "planview/modes/InputShapes.h"

#include "platform/ui/MessageBox.h"

#include <algorithm>
#include <memory>

TESSARO_IMPLEMENT_DYNAMIC(skSlabInputMode, skElementInputMode)
TESSARO_IMPLEMENT_DYNAMIC(skInputCeilingMode, skSlabInputMode)
TESSARO_IMPLEMENT_DYNAMIC(skInputBeamMode, skSlabInputMode)
TESSARO_IMPLEMENT_DYNAMIC(skInputPillarMode, skElementInputMode)
TESSARO_IMPLEMENT_DYNAMIC(skInputZoneMode, skElementInputMode)

namespace {

// Places of the remembered sizes (RectSize section).
constexpr int kCeilingRect = 3;
constexpr int kBeamRect = 6;
// These constants are start indices into one shared array of sizes, spaced three apart. Changing
// one makes an input read another's remembered size.
constexpr int kPillarRect = 9;
// Width is kept at this index and depth at the next, so the circle uses 12 and 13.
constexpr int kPillarCircle = 12;
// The zone input uses this place.
constexpr int kFloorRect = 0;


// Pen and hatch of the input polygon from a settings block.
void TakePen(skPolygon& input, const PenHatchSettings& pen, std::int32_t layer)
{
    // Line width and hatch width are not written here and stay as the constructor set them.
    input.m_lineStyle = pen.lineStyle;
    input.m_lineColor = platform::gdi::COLORREF(pen.lineColor);
    input.m_hatchStyle = pen.hatchStyle;
    input.m_hatchColor = platform::gdi::COLORREF(pen.hatchColor);
    input.m_layer = layer;
}

// Built on first use, so the setter may run during static initialisation. While the function is
// empty, AskCircleSize shows the dialog.
skInputPillarMode::CircleSizeQuestion& CircleQuestion()
{
    static skInputPillarMode::CircleSizeQuestion question;
    return question;
}

// Same arrangement as the circle question; while it is empty, the zone dialog is shown.
skInputZoneMode::ZoneQuestion& ZoneQuestionFn()
{
    static skInputZoneMode::ZoneQuestion question;
    return question;
}

[[maybe_unused]] const bool inputShellModesRegistered = [] {
    InputModeCommands::SetMaker(InputModeKind::Pillar, [](CCorbelDoc& document, const InputModeRequest& request) {
        return std::unique_ptr<skMode>(std::make_unique<skInputPillarMode>(request.inputKind, document));
    });
    InputModeCommands::SetMaker(InputModeKind::Ceiling, [](CCorbelDoc& document, const InputModeRequest& request) {
        return std::unique_ptr<skMode>(std::make_unique<skInputCeilingMode>(request.inputKind, document));
    });
    InputModeCommands::SetMaker(InputModeKind::Beam, [](CCorbelDoc& document, const InputModeRequest& request) {
        return std::unique_ptr<skMode>(std::make_unique<skInputBeamMode>(request.inputKind, document));
    });
    // Unlike the other makers, this one also passes on the request's zone kind, which the
    // constructor takes as the zone level.
    InputModeCommands::SetMaker(InputModeKind::Zone, [](CCorbelDoc& document, const InputModeRequest& request) {
        return std::unique_ptr<skMode>(
            std::make_unique<skInputZoneMode>(request.inputKind, request.zoneKind, document));
    });
    return true;
}();

} // namespace

// --- ceilings and beams ---

skSlabInputMode::skSlabInputMode(int inputKind, const PenHatchSettings& pen, std::int32_t layer)
    : skElementInputMode(inputKind, 0, platform::gdi::COLORREF(pen.lineColor), 1, 0, pen.hatchStyle, pen.hatchWidth,
                         platform::gdi::COLORREF(pen.hatchColor), layer)
{
}

// Refreshes the input polygon and the element values together, so the outline being drawn and the
// element later built from it agree. Points already entered are not touched.
void skSlabInputMode::TakeSlabSettings(const PenHatchSettings& pen, std::int32_t layer, const QString& name,
                                       std::int32_t heightMethod, double height, double thickness,
                                       std::int32_t upper, std::int32_t lower)
{
    TakePen(InputPolygon(), pen, layer);
    m_name = name;
    m_heightMethod = heightMethod;
    m_height = height;
    m_thickness = thickness;
    m_colorUpper = upper;
    m_colorLower = lower;
}

// Free outlines and diagonal rectangles have their own cursors; other kinds, such as a sized
// rectangle, give -1.
int skSlabInputMode::GetCursorId() { return m_kind == FreePolygon ? 351 : m_kind == DiagonalRect ? 347 : -1; }

skInputCeilingMode::skInputCeilingMode(int inputKind, CCorbelDoc& document)
    : skSlabInputMode(inputKind, document.Defaults().m_CeilingSettings, document.GetCurrentLayer())
{
    // The base constructor sets the pen and hatch but not the name, heights or colours, so this
    // call fills them. Inside a constructor the virtual call resolves to this class's version,
    // never to one in a class derived from it.
    OnInputSettingsChanged(&document, 0);
}

void skInputCeilingMode::OnInputSettingsChanged(IModelDocument* model, int)
{
    // A null pointer or another kind of document fails the cast, and the mode keeps the values it
    // has.
    if (auto* document = dynamic_cast<CCorbelDoc*>(model)) {
        const CeilingSettings& c = document->Defaults().m_CeilingSettings;
        // The height comes from the wall settings' ceiling height, not from the ceiling section,
        // which supplies the other values.
        TakeSlabSettings(c, document->GetCurrentLayer(), c.name, c.heightMethod,
                         document->Defaults().m_WallSettings.ceilingHeight, c.thickness, c.upperColor,
                         c.lowerColor);
    }
}

bool skInputCeilingMode::AskSize(IModeView& view) { return AskRememberedSize(view, kCeilingRect); }

int skInputCeilingMode::ExecuteInput(IModeView& view)
{
    // The values come from the members, so they are those of the mode's start or its latest
    // settings change, not a fresh reading of the document.
    skCeiling::Values values;
    values.name = m_name;
    values.heightMethod = m_heightMethod;
    values.height = m_height;
    values.thickness = m_thickness;
    values.colorUpper = m_colorUpper;
    values.colorLower = m_colorLower;
    return CommitElement(view, new skCeiling(InputPolygon(), values), true);
}

skInputBeamMode::skInputBeamMode(int inputKind, CCorbelDoc& document)
    : skSlabInputMode(inputKind, document.Defaults().m_BeamSettings, document.GetCurrentLayer())
{
    // Fills the slab values and the ceiling colour flag, which the base constructor does not know.
    OnInputSettingsChanged(&document, 0);
}

void skInputBeamMode::OnInputSettingsChanged(IModelDocument* model, int)
{
    if (auto* document = dynamic_cast<CCorbelDoc*>(model)) {
        const BeamSettings& b = document->Defaults().m_BeamSettings;
        TakeSlabSettings(b, document->GetCurrentLayer(), b.name, b.heightMethod, b.height, b.thickness,
                         b.upperColor, b.lowerColor);
        // Set apart from the shared slab values because ceilings have no such flag.
        m_sameAsCeiling = b.sameColorAsCeiling;
    }
}

bool skInputBeamMode::AskSize(IModeView& view) { return AskRememberedSize(view, kBeamRect); }

int skInputBeamMode::ExecuteInput(IModeView& view)
{
    skBeam::Values values;
    values.name = m_name;
    values.heightMethod = m_heightMethod;
    // The shared slab members take on beam meanings here: the height is that of the beam's
    // underside and the thickness its vertical size. With m_height 2400 and m_thickness 300, the
    // beam gets bottomHeight 2400 and beamHeight 300.
    values.bottomHeight = m_height;
    values.beamHeight = m_thickness;
    values.color1 = m_colorUpper;
    values.color2 = m_colorLower;
    values.followsCeiling = m_sameAsCeiling;
    return CommitElement(view, new skBeam(InputPolygon(), values), true);
}

// --- pillar ---

skInputPillarMode::skInputPillarMode(int inputKind, std::int32_t group, platform::gdi::COLORREF lineColor,
                                     std::uint8_t lineWidth, std::uint8_t lineStyle, std::uint8_t hatchStyle,
                                     std::uint8_t hatchWidth, platform::gdi::COLORREF hatchColor, std::int32_t layer)
    : skElementInputMode(inputKind, group, lineColor, lineWidth, lineStyle, hatchStyle, hatchWidth, hatchColor, layer)
{
    // Set in this constructor because both the public pillar constructor and the ellipse input
    // pass through it.
    m_elementSnap = true;
}

skInputPillarMode::skInputPillarMode(int inputKind, CCorbelDoc& document)
    : skInputPillarMode(inputKind, 0, platform::gdi::COLORREF(document.Defaults().m_PillarSettings.lineColor), 2, 0,
                        document.Defaults().m_PillarSettings.hatchStyle, document.Defaults().m_PillarSettings.hatchWidth,
                        platform::gdi::COLORREF(document.Defaults().m_PillarSettings.hatchColor), document.GetCurrentLayer())
{
    // The delegated constructor has already set pen, hatch and layer, so just the pillar's own
    // values remain to be read.
    const PillarSettings& p = document.Defaults().m_PillarSettings;
    m_heightMethod = p.heightMethod;
    m_bottom = p.bottom;
    m_top = p.top;
    m_color = p.color;
}

void skInputPillarMode::SetCircleSizeQuestion(CircleSizeQuestion question) { CircleQuestion() = std::move(question); }

// Repeats the constructor's reading of the settings for a mode already running. Line width, hatch
// width and group are left alone, and so are the points entered.
void skInputPillarMode::OnInputSettingsChanged(IModelDocument* model, int)
{
    auto* document = dynamic_cast<CCorbelDoc*>(model);
    if (!document)
        return;
    const PillarSettings& p = document->Defaults().m_PillarSettings;
    skPolygon& input = InputPolygon();
    input.m_lineStyle = p.lineStyle;
    input.m_lineColor = platform::gdi::COLORREF(p.lineColor);
    input.m_hatchStyle = p.hatchStyle;
    input.m_hatchColor = platform::gdi::COLORREF(p.hatchColor);
    input.m_layer = document->GetCurrentLayer();
    m_heightMethod = p.heightMethod;
    m_bottom = p.bottom;
    m_top = p.top;
    m_color = p.color;
}

int skInputPillarMode::GetCursorId() { return m_kind == DiagonalRect ? 348 : -1; }

// Width and depth carry the suggested size in and the answer out. With the dialog, a cancel
// returns before either is written.
bool skInputPillarMode::AskCircleSize(double& width, double& depth)
{
    if (CircleQuestion())
        return CircleQuestion()(width, depth);
    skCircleRectDialog dialog;
    dialog.m_width = width;
    dialog.m_height = depth;
    if (dialog.DoModal() != platform::ui::IDOK)
        return false;
    width = dialog.m_width;
    depth = dialog.m_height;
    return true;
}

bool skInputPillarMode::AskSize(IModeView& view)
{
    // Rectangular pillars share the base's remembered-size question; the circle needs its own
    // dialog and its own place in the array.
    if (m_kind != SizedCircle)
        return AskRememberedSize(view, kPillarRect);
    CCorbelDoc* document = view.GetModeDocument();
    // Without a document the mode's present size is suggested, and the answer is then kept in the
    // mode alone.
    double width = m_width;
    double depth = m_height;
    if (document) {
        const auto& v = document->Defaults().m_RectSizes.values;
        width = v[kPillarCircle];
        depth = v[kPillarCircle + 1];
    }
    // Asking comes before both the write-back and SetShapeSize, so a cancel changes neither the
    // remembered size nor the shape.
    if (!AskCircleSize(width, depth))
        return false;
    if (document) {
        auto& v = document->Defaults().m_RectSizes.values;
        v[kPillarCircle] = width;
        v[kPillarCircle + 1] = depth;
    }
    SetShapeSize(InputAnchor::Centre, width, depth, 0.0);
    return true;
}

int skInputPillarMode::ExecuteInput(IModeView& view)
{
    // Bottom and top are passed as stored; how they are to be read depends on the height method
    // that goes with them.
    skPillar::Values values;
    values.heightMethod = m_heightMethod;
    values.bottom = m_bottom;
    values.top = m_top;
    values.color = m_color;
    return CommitElement(view, new skPillar(InputPolygon(), values), true);
}

// --- zone ---

skInputZoneMode::skInputZoneMode(int inputKind, int zoneLevel, CCorbelDoc& document)
    : skElementInputMode(
          inputKind, 0, platform::gdi::COLORREF(document.Defaults().m_ZoneKinds.lineColor[std::size_t(std::clamp(zoneLevel, 0, 2))]),
          document.Defaults().m_ZoneKinds.lineWidth[std::size_t(std::clamp(zoneLevel, 0, 2))],
          document.Defaults().m_ZoneKinds.lineStyle[std::size_t(std::clamp(zoneLevel, 0, 2))],
          document.Defaults().m_ZoneKinds.hatchStyle[std::size_t(std::clamp(zoneLevel, 0, 2))],
          document.Defaults().m_ZoneKinds.hatchWidth[std::size_t(std::clamp(zoneLevel, 0, 2))],
          platform::gdi::COLORREF(document.Defaults().m_ZoneKinds.hatchColor[std::size_t(std::clamp(zoneLevel, 0, 2))]),
          document.GetCurrentLayer()),
      m_zoneLevel(std::clamp(zoneLevel, 0, 2)), m_name(document.Defaults().m_ZoneKinds.name[std::size_t(m_zoneLevel)])
{
    // By now the level is clamped to 0..2, so a request for 5 became 2 and one for -1 became 0.
    // The name is looked up through m_zoneLevel, which works because the class declares
    // m_zoneLevel before m_name; members are initialised in declaration order.
    m_elementSnap = true;
}

void skInputZoneMode::SetZoneQuestion(ZoneQuestion question) { ZoneQuestionFn() = std::move(question); }

// The zone input keeps the layer and pen it started with.
void skInputZoneMode::OnInputSettingsChanged(IModelDocument*, int) {}

int skInputZoneMode::GetCursorId() { return m_kind == FreePolygon ? 351 : m_kind == DiagonalRect ? 347 : -1; }

bool skInputZoneMode::AskSize(IModeView& view) { return AskRememberedSize(view, kFloorRect); }

// The zone stays owned by this function until it is confirmed. Its attributes are made from it,
// filled with the level's defaults, shown to the user and applied back before the zone is
// committed.
int skInputZoneMode::ExecuteInput(IModeView& view)
{
    CCorbelDoc* document = view.GetModeDocument();
    auto zone = std::make_unique<skZone>(InputPolygon(), m_zoneLevel, m_name);
    zone->MakeAreaPositive();
    std::unique_ptr<skPrimitiveAttr> set(zone->CreateAttr());
    // attr merely points into set, which keeps ownership. If the attributes are of another type or
    // there is no document, the question is skipped and the zone is committed as built.
    if (auto* attr = dynamic_cast<skZoneAttr*>(set.get()); attr && document) {
        ZoneKinds& kinds = document->Defaults().m_ZoneKinds;
        const auto level = std::size_t(m_zoneLevel);
        // The defaults are read afresh instead of taken from the input polygon, because the
        // previous zone of a continuous input may have changed them.
        attr->m_lineStyle.value = kinds.lineStyle[level];
        attr->m_lineWidth.value = kinds.lineWidth[level];
        attr->m_lineColor.value = platform::gdi::COLORREF(kinds.lineColor[level]);
        attr->m_hatchStyle.value = kinds.hatchStyle[level];
        attr->m_hatchColor.value = platform::gdi::COLORREF(kinds.hatchColor[level]);
        bool ok = false;
        if (ZoneQuestionFn()) {
            // The question edits the attributes in place, whereas the dialog works between SetAttr
            // and GetAttr and is read back just after OK.
            ok = ZoneQuestionFn()(*attr);
        } else {
            skSingleZoneChangeDialog dialog;
            dialog.SetAttr(*attr);
            ok = dialog.DoModal() == platform::ui::IDOK;
            if (ok)
                dialog.GetAttr(*attr);
        }
        // Returning here destroys the zone and its attributes through their unique_ptrs.
        // Continuous input stays in the mode, ready for another outline; otherwise control goes to
        // the select mode.
        if (!ok) {
            // Nothing entered the document: no undo step, the input is cleared.
            return m_continuous ? ModeResult::None : ModeResult::SelectMode;
        }
        // The confirmed pen and hatch become the defaults of this level alone, so the next zone of
        // the same level starts from them and the other two levels keep theirs.
        kinds.lineStyle[level] = attr->m_lineStyle.value;
        kinds.lineWidth[level] = attr->m_lineWidth.value;
        kinds.lineColor[level] = std::int32_t(attr->m_lineColor.value);
        kinds.hatchStyle[level] = attr->m_hatchStyle.value;
        kinds.hatchColor[level] = std::int32_t(attr->m_hatchColor.value);
        zone->ApplyAttr(attr);
    }
    // release() gives up ownership at the moment of the call, so the unique_ptr does not delete a
    // zone that has been handed over.
    return CommitElement(view, zone.release(), true);
}
