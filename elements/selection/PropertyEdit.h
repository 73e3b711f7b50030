// What every kind's property handler shares: the context it runs in (the
// plan's list, the dialog's parent, the document's defaults for new objects,
// the application's lock switch) and the steps after a confirmed dialog, the
// same for every kind: the defaults written, one undo step opened, the values
// applied. A handler is true when the objects changed (the caller refreshes
// the views); false after Cancel or without an object of its kind.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

class QWidget;
class skPrimitiveList;
struct skDimensionChange;
struct skEllipseChange;
struct skLineChange;
struct skLeaderChange;
struct skStringChange;
class skZoneAttr;
struct skPolygonChange;

// The defaults for new objects that confirmed property dialogs write. The
// document implements it; a value left out stays as it was.
class IPropertyDefaults
{
public:
    enum class Shape { Floor, Ceiling, Beam, Pillar };

    virtual ~IPropertyDefaults() = default;
    // The plan face colour ("WallLineColor") and line colour ("WallEdgeColor") of walls.
    virtual void SetWallColors(std::optional<std::int32_t> faceColor, std::optional<std::int32_t> lineColor) = 0;
    // The line colour, hatch style and hatch colour of a filled shape.
    virtual void SetShapeColors(Shape shape, std::optional<std::int32_t> lineColor,
                                std::optional<std::uint8_t> hatchStyle, std::optional<std::int32_t> hatchColor) = 0;
    // The pen and hatch of plain polygons: the flagged values of the change.
    virtual void SetPolygonDefaults(const skPolygonChange& change) = 0;
    // The size, pen and hatch of ellipses: the flagged values; a line style of none ("なし") is
    // left out unless keepNoLine.
    virtual void SetEllipseDefaults(const skEllipseChange& change, bool keepNoLine) = 0;
    // The pen of new lines on the layer (the telephone, LAN and power layers have their own),
    // and with withEnds the start and end marks: the flagged values; a line style of none
    // ("なし") is left out.
    virtual void SetLineDefaults(int layer, const skLineChange& change, bool withEnds) = 0;
    // The text style of new texts ("StringStyle": size, angle, style bits, colour, face): the
    // flagged values; the size in drawing millimetres.
    virtual void SetTextDefaults(const skStringChange& change) = 0;
    // The zone defaults of the record's level (zone, area or space): line colour, hatch style
    // and hatch colour, with withLineStyle also the line style and width; the flagged values.
    virtual void SetZoneDefaults(const skZoneAttr& attr, bool withLineStyle) = 0;
    // The leader style ("LeaderStyle"): the flagged values; the pen's flag covers style and width.
    virtual void SetLeaderDefaults(const skLeaderChange& change) = 0;
    // The dimension style ("DimensionStyle": line colour, text size, style bits, text colour,
    // face): the flagged values; the change's text height in plan units.
    virtual void SetDimensionDefaults(const skDimensionChange& change) = 0;
    // The pen of new walk-through tracks ("Style3", "Width3", "Color3"), always all three.
    virtual void SetTrackPen(std::uint8_t style, std::uint8_t width, std::int32_t color) = 0;
};

struct PropertyEditContext
{
    skPrimitiveList& list;
    QWidget* parent = nullptr;
    IPropertyDefaults* defaults = nullptr; // none: nothing is remembered
    bool canLockObjects = false;           // the one-object dialogs show their lock box
};

// After OK: writeDefaults (when there are defaults), a new undo step, then apply.
void ApplyConfirmedProperties(const PropertyEditContext& context,
                              const std::function<void(IPropertyDefaults&)>& writeDefaults,
                              const std::function<void()>& apply);

// The first live selected object of the class that the filter takes (the primary selected
// object when it is one), or null; several tells whether more than one is selected.
template <class T, class Filter>
const T* FirstSelectedOf(const skPrimitiveList& list, bool& several, Filter takes);
template <class T>
const T* FirstSelectedOf(const skPrimitiveList& list, bool& several)
{
    return FirstSelectedOf<T>(list, several, [](const T&) { return true; });
}

// Runs the one-object dialog, or with several objects the several-object one, filled by fill;
// after OK confirmed (single or multi, by the dialog that ran) takes the dialog. False after
// Cancel.
template <class Single, class Multi, class Fill, class OnSingle, class OnMulti>
bool RunPropertyDialog(const PropertyEditContext& context, bool several, Fill fill, OnSingle single,
                       OnMulti multi);

// Runs the dialog modally with the object's rectangle size in its width and depth fields, when
// the dialog has them, and after OK takes the edited size back. False after Cancel.
template <class Dialog>
bool RunWithRectangleSize(Dialog& dialog, double* size);

// The value when the flag is set.
template <class T>
std::optional<T> If(bool flag, T value)
{
    return flag ? std::optional<T>(value) : std::nullopt;
}

#include "core/skPrimitiveList.h"
#include "platform/ui/MessageBox.h"

#include <vector>

template <class Single, class Multi, class Fill, class OnSingle, class OnMulti>
bool RunPropertyDialog(const PropertyEditContext& context, bool several, Fill fill, OnSingle single,
                       OnMulti multi)
{
    const auto run = [&](auto& dialog, auto& confirmed) {
        fill(dialog);
        if (dialog.DoModal() != platform::ui::IDOK)
            return false;
        confirmed(dialog);
        return true;
    };
    if (several) {
        Multi dialog(context.parent);
        return run(dialog, multi);
    }
    Single dialog(context.parent);
    return run(dialog, single);
}

template <class Dialog>
bool RunWithRectangleSize(Dialog& dialog, double* size)
{
    constexpr bool sized = requires { dialog.m_width; };
    if constexpr (sized) {
        dialog.m_width = size[0];
        dialog.m_depth = size[1];
    }
    if (dialog.DoModal() != platform::ui::IDOK)
        return false;
    if constexpr (sized) {
        size[0] = dialog.m_width;
        size[1] = dialog.m_depth;
    }
    return true;
}

template <class T, class Filter>
const T* FirstSelectedOf(const skPrimitiveList& list, bool& several, Filter takes)
{
    std::vector<skPrimitive*> selected;
    list.CollectSelected(selected);
    const T* first = nullptr;
    int count = 0;
    for (skPrimitive* member : selected)
        if (auto* object = dynamic_cast<const T*>(member); object && list.IsLive(member) && takes(*object)) {
            first = first ? first : object;
            ++count;
        }
    auto* primary = dynamic_cast<const T*>(list.GetPrimarySelected());
    if (primary && list.IsLive(primary) && takes(*primary))
        first = primary;
    several = count > 1;
    return first;
}
