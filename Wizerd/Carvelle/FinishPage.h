#pragma once
// The last page: the product name and where the new part is saved.

#include "Wizerd/Carvelle/PropertyPageBase.h"

namespace carvelle {

class CFinishPage : public CPropertyPageBase
{
    Q_OBJECT
public:
    CFinishPage();

    bool OnInitDialog() override;
    bool OnSetActive() override;

    QString m_productName;
    QString m_folder;
    int m_destination = 0; // 0 the favourites folder, 1 a folder of the user's choice

protected:
    void DoDataExchange(CDataExchange *pDX) override;

private:
    void EnableFolderControls();
};

} // namespace carvelle
