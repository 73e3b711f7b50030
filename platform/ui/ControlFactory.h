#pragma once
// One widget per template control, by kind and style; custom controls by their registered class.

#include "platform/resource/ResourceTypes.h"

#include <QString>

#include <functional>

class QWidget;

namespace platform::ui {

// Creates the widget of a custom control (geometry, number and common styles are applied after).
using ControlFactory = std::function<QWidget*(const resource::DialogControl& control, QWidget* parent)>;

// Registers a window class for custom controls (names compare without case). Returns false when
// the name is taken.
bool registerControlClass(const QString& className, ControlFactory factory);
void unregisterControlClass(const QString& className);

class ResourceSource;

// The widget of `control` on `parent`, or null when a custom control's class is not registered.
// Pictures come from `module` (the current resource module when null).
QWidget* createControl(const resource::DialogControl& control, QWidget* parent,
                       const ResourceSource* module = nullptr);

// Style and number of a built control, kept on the widget.
unsigned controlStyle(const QWidget* control);
resource::ControlKind controlKind(const QWidget* control);

// The text of a label or button with its mnemonic marks removed ("&&" stays one '&').
QString stripMnemonic(const QString& text);

}  // namespace platform::ui
