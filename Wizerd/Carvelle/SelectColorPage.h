#pragma once
// The second page: a colour for every colour category of the placed pieces.

#include "Wizerd/Carvelle/PropertyPageBase.h"

namespace carvelle {

class CSelectColorPage : public CPropertyPageBase
{
    Q_OBJECT
public:
    CSelectColorPage();

    bool OnSetActive() override;
};

} // namespace carvelle
