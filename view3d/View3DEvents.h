// Customizer events the 3D window raises with its window handle: 55 shown, 56 closed,
// 58 engine started.
#pragma once

class IView3DHost;
class QWidget;

namespace View3DEvents {

enum Number : int { Show3DView = 55, Close3DView = 56, MmiInitialize = 58 };

// Nothing without an application or a plug-in host.
void RaiseWindowEvent(IView3DHost* app, QWidget* window, int eventNumber);

} // namespace View3DEvents
