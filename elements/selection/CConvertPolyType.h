// The choice of the polygonise and explode command (template 532): split the
// selected polygons and lines into separate lines, join lines into a
// polygon, or join them into one polyline.
#pragma once

#include "platform/ui/Dialog.h"

class CConvertPolyType : public CDialog
{
public:
    static constexpr unsigned IDD = 532;
    static constexpr unsigned IDC_EXPLODE = 1442;
    static constexpr unsigned IDC_TO_POLYGON = 1443;
    static constexpr unsigned IDC_TO_POLYLINE = 1444;
    enum Choice : int { Explode = 0, ToPolygon = 1, ToPolyline = 2 };

    explicit CConvertPolyType(QWidget* parent = nullptr);

    int m_choice = Explode;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
