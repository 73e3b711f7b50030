// What the fixtures tally's and the area and cost table's settings dialogs share: the floor box
// and the three zone-level boxes exclude each other, and the multi-file button (absent in
// edition 2) ends the dialog with its own number.
#pragma once

#include "platform/ui/Dialog.h"

class LocationChoiceDialog : public CDialog
{
public:
    static constexpr unsigned IDC_FLOOR = 1018;
    static constexpr unsigned IDC_ZONE0 = 1022;
    static constexpr unsigned IDC_ZONE1 = 1023;
    static constexpr unsigned IDC_ZONE2 = 1024;
    static constexpr unsigned IDC_MULTI_FILE = 1122;

    LocationChoiceDialog(unsigned templateId, int editionType, QWidget* parent);

protected:
    bool OnInitDialog() override;

private:
    bool AnyZoneLevel() const;
    void OnZoneLevel();
    void OnFloor();

    int m_editionType;
};
