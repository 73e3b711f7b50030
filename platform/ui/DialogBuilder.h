#pragma once
// Lays the controls of a dialog template out on a host widget: the template's font, positions
// and sizes from dialog units, radio groups, tab order, label mnemonics and spin buddies.

#include "platform/resource/ResourceTypes.h"
#include "platform/ui/DialogFont.h"

#include <QFont>
#include <QSize>
#include <QString>
#include <QWidget>

#include <vector>

namespace platform::ui {

class ResourceSource;

struct BuiltControl {
    unsigned id = 0;
    QWidget* widget = nullptr;
    unsigned style = 0;
    resource::ControlKind kind = resource::ControlKind::Custom;
};

struct DialogLayout {
    QFont font;
    DialogBaseUnits units;
    QSize size;                          // client size in pixels
    std::vector<BuiltControl> controls;  // in template order

    // The control of a number as the widget class asked for; null when there is none.
    template <typename T>
    T* control(unsigned id) const
    {
        for (const BuiltControl& built : controls)
            if (built.id == id)
                return qobject_cast<T*>(built.widget);
        return nullptr;
    }
};

// Builds the controls of `dialogTemplate` onto `host`. False, with `error` naming the control,
// when a custom control's class is not registered; no control stays on the host then. Pictures
// come from `module` (the current resource module when null).
bool buildDialog(const resource::DialogTemplate& dialogTemplate, QWidget* host, DialogLayout& layout,
                 QString* error, const ResourceSource* module = nullptr);

}  // namespace platform::ui
