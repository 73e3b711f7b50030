// The size group of the rectangle variants of the element property dialogs:
// width (edit 1023) and depth (1024) in millimetres, each 0.01 to 1000000.
#pragma once

class CDataExchange;
class QWidget;

namespace RectSizeFields {

constexpr unsigned IDC_WIDTH = 1023;
constexpr unsigned IDC_DEPTH = 1024;
constexpr double kMinSize = 0.01;
constexpr double kMaxSize = 1000000.0;

void Exchange(CDataExchange* pDX, double& width, double& depth);

} // namespace RectSizeFields

// A rectangle variant: the dialog Base with the size group.
template <typename Base>
class WithRectSize : public Base
{
public:
    double m_width = 0.0;
    double m_depth = 0.0;

protected:
    WithRectSize(unsigned templateId, QWidget* parent) : Base(templateId, parent) {}
    void DoDataExchange(CDataExchange* pDX) override
    {
        Base::DoDataExchange(pDX);
        RectSizeFields::Exchange(pDX, m_width, m_depth);
    }
};
