#pragma once
// The base of every page of the wizard: its header texts, and the question
// before the wizard is cancelled.

#include "platform/ui/PropertyPage.h"

namespace carvelle {

class CPropertyPageBase : public CPropertyPage
{
    Q_OBJECT
public:
    explicit CPropertyPageBase(unsigned templateId);

    // Asks whether to end the wizard; No keeps it open.
    bool OnQueryCancel() override;

protected:
    void SetHeader(const QString &title, const QString &subtitle);
    // The sheet's wizard buttons, set once the current event is handled.
    void PostWizardButtons(unsigned flags);
};

} // namespace carvelle
