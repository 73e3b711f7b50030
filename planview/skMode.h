// The base of every interactive mode of the plan. The plan view hands each
// mouse and key message to one of these operations and applies the result
// code it answers; feedback is drawn through the context the view gives
// (an overlay over the cached plan, so drawing a figure twice in NOT-XOR
// still erases it).
#pragma once

#include "core/ModelServices.h"
#include "platform/classlib/Object.h"
#include "platform/gdi/DeviceContext.h"

#include <QString>

#include <cstdint>

class CCorbelView;
class IModelDocument;
class skPrimitive;

// What a mode operation answers. The low 24 bits choose an action; a code from
// 0x1000000 to 0x1FFFFFF also has a button message handed to the next mode.
namespace ModeResult {
inline constexpr int None = 0;
inline constexpr int PlainMode = 1;
inline constexpr int SelectMode = 2;
inline constexpr int TextInput = 3;
inline constexpr int ReplaceDoor = 5;
inline constexpr int MeasureDistance = 6;
inline constexpr int MeasureArea = 7;
inline constexpr int MeasureAngle = 8;
inline constexpr int DragDoor = 9;
inline constexpr int Redispatch = 0x1000000;
inline constexpr int ActionMask = 0xFFFFFF;
inline bool AsksRedispatch(int code) { return code >= 0x1000000 && code <= 0x1FFFFFF; }
} // namespace ModeResult

// The window system's own cursors a mode may answer from GetCursorId besides the library's.
namespace SystemCursor {
inline constexpr int Arrow = 32512;
inline constexpr int SizeNWSE = 32642;
inline constexpr int SizeNESW = 32643;
inline constexpr int SizeWE = 32644;
inline constexpr int SizeNS = 32645;
inline constexpr int SizeAll = 32646;
} // namespace SystemCursor

// Key-state flags of mouse messages.
enum : int { MK_LBUTTON = 1, MK_RBUTTON = 2, MK_SHIFT = 4, MK_CONTROL = 8, MK_MBUTTON = 16 };

class skMode : public CObject
{
    TESSARO_DECLARE_DYNAMIC(skMode)
public:
    using DC = platform::gdi::DeviceContext;

    skMode() = default;
    ~skMode() override = default;

    virtual int OnLButtonDown(CCorbelView* view, int flags, int x, int y);   // 5
    virtual int OnLButtonUp(CCorbelView* view, int flags, int x, int y);     // 6
    virtual int OnLButtonDblClk(CCorbelView* view, int flags, int x, int y); // 7
    virtual int OnRButtonDown(CCorbelView* view, int flags, int x, int y);   // 8
    virtual int OnRButtonUp(CCorbelView* view, int flags, int x, int y);     // 9
    virtual int OnRButtonDblClk(CCorbelView* view, int flags, int x, int y); // 10
    virtual int OnMouseMove(CCorbelView* view, int flags, int x, int y);     // 11
    virtual int ReservedMouseSlot(CCorbelView* view, int flags, int x, int y); // 12
    virtual int OnMouseWheel(CCorbelView* view, int flags, int delta, int x, int y); // 13
    virtual int OnKeyReturn(CCorbelView* view, int repeat, int keyFlags); // 14
    virtual int OnKeyPlus(CCorbelView* view, int repeat, int keyFlags);   // 15
    virtual int OnKeySlash(CCorbelView* view, int repeat, int keyFlags);  // 16
    virtual int OnKeyBack(CCorbelView* view, int repeat, int keyFlags);   // 17
    virtual int OnKeyEscape(CCorbelView* view, int repeat, int keyFlags); // 18
    virtual int OnKeyDown(CCorbelView* view, int key, int repeat, int keyFlags); // 19
    virtual int OnKeyUp(CCorbelView* view, int key, int repeat, int keyFlags);   // 20
    virtual void DrawFeedback(const ::ViewTransform& view, DC& dc);       // 21
    // 1 accepts the start.
    virtual int BeginMode();                                              // 22
    virtual int Execute(CCorbelView* view);                               // 23
    virtual int ReservedQueryA();                                         // 24
    virtual int ReservedQueryB();                                         // 25
    virtual void EndMode(CCorbelView* view);                              // 26
    virtual void OnInputSettingsChanged(IModelDocument* document, int flag); // 27
    // Width comes preset with the second status pane's width.
    virtual void GetStatusTexts(QString& first, QString& second, int& width); // 28
    virtual void GetGuideTexts(QString& first, QString& second);          // 29
    // A cursor of the resource library or a SystemCursor, or -1 for the window's own.
    virtual int GetCursorId();                                            // 30
    virtual void DrawRubberBand(const ::ViewTransform& view, DC& dc);     // 31
    virtual void DrawRubberBandXor(const ::ViewTransform& view, DC& dc);  // 32
    // Whether an input stays for the next one: the continuous-input switch, inverted by Ctrl.
    virtual int IsContinuousInput(int keyFlags);                          // 33

    // Remembers a placed part found by a snap search and draws it highlighted; ClearTargetPart draws it plainly again.
    void HighlightTargetPart(skPrimitive* found, const ::ViewTransform& view, DC& dc);
    void ClearTargetPart(const ::ViewTransform& view, DC& dc);
    bool IsFinished() const { return m_finished != 0; }

    QString m_text1;
    QString m_text2;
    // The initial text result code 3 hands to the text input.
    QString m_text3;

protected:
    std::int32_t m_finished = 0;
    skPrimitive* m_targetPart = nullptr;

    friend class PlanModes;
};

// Whether the object (a mode, a drawing object) is of the named class or derives from it. The
// update rules check the current mode by class name, so they need no header of the mode kinds.
bool IsOfClassName(const CObject& object, const char* className);
inline bool IsModeOfClass(const skMode& mode, const char* className)
{
    return IsOfClassName(mode, className);
}

// Modes that come in variants answer which one they are: the zoom-at-point mode its direction
// (+1 in, -1 out), the dimension input its kind (0, 1, 2). The check marks of the commands that
// start them read it.
class IModeVariant
{
public:
    virtual ~IModeVariant() = default;
    virtual int GetModeVariant() const = 0;
};
