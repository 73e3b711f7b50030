// The property dialogs of pictures: one picture (template 1774) and several
// pictures (1775, a change box for each size). Both show the width and the
// height in whole millimetres; a size below 1 mm is refused, since a picture
// of no or negative size cannot be drawn or picked.
#pragma once

#include "elements/shell/skMultiChangeDialog.h"
#include "elements/image/skImage.h"

class skImageDialogValues
{
public:
    static constexpr unsigned IDC_WIDTH = 1023;
    static constexpr unsigned IDC_HEIGHT = 1024;
    static constexpr int kMinSize = 1;
    static constexpr int kMaxSize = 0x7FFFFFFF;

    void SetImage(const skImage& image);
    skImageChange Change(bool width, bool height) const;

    int m_width = 0;
    int m_height = 0;

protected:
    void ExchangeSizes(CDataExchange* pDX);
};

class skSingleImageChangeDlg : public CDialog, public skImageDialogValues
{
public:
    static constexpr unsigned IDD = 1774;
    explicit skSingleImageChangeDlg(QWidget* parent = nullptr) : CDialog(IDD, parent) {}

protected:
    void DoDataExchange(CDataExchange* pDX) override { ExchangeSizes(pDX); }
};

class skMultiImageChangeDlg : public skMultiChangeDialog, public skImageDialogValues
{
public:
    static constexpr unsigned IDD = 1775;
    static constexpr unsigned IDC_CHANGE_WIDTH = 1002;
    static constexpr unsigned IDC_CHANGE_HEIGHT = 1003;

    explicit skMultiImageChangeDlg(QWidget* parent = nullptr) : skMultiChangeDialog(IDD, parent) {}

    int m_changeWidth = 0;
    int m_changeHeight = 0;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
