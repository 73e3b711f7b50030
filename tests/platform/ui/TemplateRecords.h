/*
 * Builds dialog templates in memory for tests that need no resource library. The results of
 * control() go in a list to dialogTemplate(), which adds the font and the window style, and the
 * finished record can then be stored in a resource source.
 */
#pragma once
// Shorthands for building dialog template records in tests.

#include "platform/resource/ResourceTypes.h"

namespace test_ui {

namespace st = platform::resource::style;
using platform::resource::ControlKind;
using platform::resource::DialogControl;
using platform::resource::DialogTemplate;

inline DialogControl control(ControlKind kind, unsigned id, const QString& text, int x, int y, int cx, int cy,
                             unsigned style = 0)
{
    DialogControl c;
    c.kind = kind;
    c.id = id;
    c.text = text;
    c.x = x;
    c.y = y;
    c.cx = cx;
    c.cy = cy;
    // Each control is a visible child; style only adds bits, such as a tab stop.
    c.style = st::Child | st::Visible | style;
    return c;
}

inline DialogTemplate dialogTemplate(unsigned id, const QString& caption, int cx, int cy,
                                     std::vector<DialogControl> controls, bool child = false)
{
    DialogTemplate t;
    t.id = id;
    t.caption = caption;
    t.cx = cx;
    t.cy = cy;
    t.fontName = QStringLiteral(u"ＭＳ Ｐゴシック");
    t.pointSize = 9;
    t.child = child;
    // A child template gets no caption or frame, as it sits inside another window; the others are
    // framed popups with a title bar.
    t.style = child ? st::Child : (st::Popup | st::Caption | st::SysMenu | st::DsModalFrame);
    t.controls = std::move(controls);
    return t;
}

}  // namespace test_ui
