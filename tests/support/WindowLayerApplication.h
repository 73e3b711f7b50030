// An application double whose texts and message boxes go through the window layer, as the
// program's do: tests that install resources or record boxes there see the model's as well.
#pragma once

#include "core/ModelServices.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"

class WindowLayerApplication : public IModelApplication
{
public:
    QString GetString(unsigned id) const override { return platform::ui::LoadString(id); }
    void ShowMessage(const QString& text, ModelMessage icon, unsigned helpId) override
    {
        AfxMessageBox(text, platform::ui::MB_OK | unsigned(icon), helpId);
    }
};
