#pragma once
// The question after a save: end the wizard (1), stay (2), or build another
// cabinet (100).

#include "platform/ui/Dialog.h"

namespace carvelle {

class CDlgWizardEnd : public CDialog
{
    Q_OBJECT
public:
    enum Result { EndWizard = 1, Stay = 2, AnotherCabinet = 100 };
    explicit CDlgWizardEnd(QWidget *parent = nullptr);
};

// Browses for the folder of the folder destination; empty when cancelled.
QString BrowseOutputFolder(QWidget *owner);

} // namespace carvelle
