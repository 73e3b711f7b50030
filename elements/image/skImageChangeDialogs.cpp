/*
 * Carries the width and height of a picture into the property dialogs and back out as an
 * skImageChange. Both dialogs share the exchange and its limits; the one for several pictures adds
 * the ticks.
 */
#include "elements/image/skImageChangeDialogs.h"

#include "platform/ui/DataExchange.h"

void skImageDialogValues::SetImage(const skImage& image)
{
    m_width = image.GetWidth();
    m_height = image.GetHeight();
}

skImageChange skImageDialogValues::Change(bool width, bool height) const
{
    // Positional: the two flags come before the two sizes. A size is filled in even when its flag
    // is 0.
    return {width ? 1 : 0, height ? 1 : 0, m_width, m_height};
}

void skImageDialogValues::ExchangeSizes(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_WIDTH, m_width);
    DDV_MinMaxInt(pDX, m_width, kMinSize, kMaxSize);
    DDX_Text(pDX, IDC_HEIGHT, m_height);
    DDV_MinMaxInt(pDX, m_height, kMinSize, kMaxSize);
}

bool skMultiImageChangeDlg::OnInitDialog()
{
    TickOn(IDC_WIDTH, platform::ui::Notify::Change, IDC_CHANGE_WIDTH);
    TickOn(IDC_HEIGHT, platform::ui::Notify::Change, IDC_CHANGE_HEIGHT);
    return CDialog::OnInitDialog();
}

void skMultiImageChangeDlg::DoDataExchange(CDataExchange* pDX)
{
    ExchangeSizes(pDX);
    DDX_Check(pDX, IDC_CHANGE_WIDTH, m_changeWidth);
    DDX_Check(pDX, IDC_CHANGE_HEIGHT, m_changeHeight);
}
