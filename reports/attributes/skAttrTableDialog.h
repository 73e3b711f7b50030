// The parts attribute table's choices: its columns by group, which parts it lists, and the way
// to a table over several files.
#pragma once

#include "platform/ui/Dialog.h"
#include "reports/attributes/AttrTableSettings.h"

class skAttrTableDialog : public CDialog
{
public:
    static constexpr unsigned IDD = 217;
    static constexpr unsigned IDC_MULTI_FILE = 1122;
    static constexpr unsigned IDC_OUTPUT_EVERY = 1269;

    // Edition type 2 has no table over several files.
    skAttrTableDialog(const AttrTableSettings& settings, int editionType, QWidget* parent = nullptr);

    // The check box of an item.
    static unsigned ItemBox(int item);

    AttrTableSettings m_settings;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void CheckGroup(int first, int last, int check);

    int m_editionType;
};
