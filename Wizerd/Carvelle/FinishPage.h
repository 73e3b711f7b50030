#pragma once
// The last page: the product name and where the new part is saved.

#include "Wizerd/Carvelle/PropertyPageBase.h"

#include <functional>

namespace carvelle {

class CFinishPage : public CPropertyPageBase
{
    Q_OBJECT
public:
    CFinishPage();

    bool OnInitDialog() override;
    bool OnSetActive() override;
    // Asks where to save, saves, tells the main program and asks whether to end.
    bool OnWizardFinish() override;

    // The save dialog (owner, proposed path) → the chosen path, empty when
    // cancelled; a test puts its own in place (null: the file dialog).
    using SaveDialog = std::function<QString(QWidget *, const QString &)>;
    static void SetSaveDialog(SaveDialog dialog);
    // The path the save dialog proposes.
    QString DefaultPath() const;

    QString m_productName;
    QString m_folder;
    int m_destination = 0; // 0 the favourites folder, 1 a folder of the user's choice

protected:
    void DoDataExchange(CDataExchange *pDX) override;

private:
    void EnableFolderControls();
};

// Why the product name cannot name the part's file: the number of the string that says so, or
// 0 when it can.
unsigned ProductNameProblem(const QString &name);

} // namespace carvelle
