// 3Dﾁｪｯｸ (template 179): the engine's drawing values as numbers, for a developer to read and set
// (the frame's command 40023 fills it and writes the values back). The grid interval and the base
// size are lengths in mm from 1 on; the base mode is 0 (under the scene) or 1 (on the origin).
#pragma once

#include "platform/ui/Dialog.h"

class skViewCheckDialog : public CDialog
{
    Q_OBJECT
public:
    static constexpr unsigned IDD = 179;
    enum Control : unsigned { IDC_GRID_INTERVAL = 1109, IDC_GRID_MODE = 1110, IDC_NEAR = 1111, IDC_FAR = 1112,
                              IDC_BASE_SIZE = 1113, IDC_BASE_MODE = 1114, IDC_UNIT = 1115, IDC_SHADING = 1116,
                              IDC_LIGHT = 1117 };

    explicit skViewCheckDialog(QWidget* parent = nullptr) : CDialog(IDD, parent) {}

    int m_baseMode = 0;
    float m_baseSize = 0.0f;
    float m_far = 0.0f;
    float m_near = 0.0f;
    float m_gridInterval = 0.0f;
    int m_gridMode = 0;
    int m_unit = 0;
    int m_shadingMethod = 0;
    int m_light = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
