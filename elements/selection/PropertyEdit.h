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

// The value when the flag is set.
template <class T>
std::optional<T> If(bool flag, T value)
{
    return flag ? std::optional<T>(value) : std::nullopt;
}
