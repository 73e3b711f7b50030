#pragma once
// The first page: the pieces are placed here to build the cabinet.

#include "Wizerd/Carvelle/PropertyPageBase.h"

namespace carvelle {

class CArrangeItemPage : public CPropertyPageBase
{
    Q_OBJECT
public:
    CArrangeItemPage();

    bool OnSetActive() override;
    // Takes the last placed piece away (the "元に戻す" button, Control+Z).
    void OnUndo();
    // Takes every placed piece away, last placed first.
    void OnClear();

private:
    void UpdateWizardButtons();
};

} // namespace carvelle
