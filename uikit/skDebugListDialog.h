// プリミティブリストデバッグ (template 488): one line per object of a primitive list, its class
// name followed by "(invisible)" or "(dead)"; filled when it opens and by its refresh button.
#pragma once

#include "platform/ui/Dialog.h"

class skPrimitiveList;

class skDebugListDialog : public CDialog
{
public:
    static constexpr unsigned IDD = 488;
    static constexpr unsigned IDC_LIST = 1420, IDC_REFRESH = 1419;
    explicit skDebugListDialog(skPrimitiveList* list, QWidget* parent = nullptr) : CDialog(IDD, parent), m_list(list) {}

    // The lines of the list, as the dialog shows them.
    static QStringList Lines(skPrimitiveList& list);
    void Fill();

protected:
    bool OnInitDialog() override;

private:
    skPrimitiveList* m_list;
};
