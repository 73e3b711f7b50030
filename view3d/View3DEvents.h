// Customizer events the 3D window raises with its window handle: 55 shown, 56 closed,
// 58 engine started; 83 asks for a rendering service connector.
#pragma once

class IView3DHost;
class QWidget;

namespace View3DEvents {

enum Number : int { Show3DView = 55, Close3DView = 56, MmiInitialize = 58, IsLumaraConnector = 83 };

// Nothing without an application or a plug-in host. The 3D view's handle, when given, goes in the
// record's first parameter (window handles of the display fit its 32 bits).
void RaiseWindowEvent(IView3DHost* app, QWidget* window, int eventNumber, QWidget* view = nullptr);

// Event 83: whether a plug-in connects the rendering service (false without plug-ins).
bool HasRenderingConnector(IView3DHost* app);

} // namespace View3DEvents
