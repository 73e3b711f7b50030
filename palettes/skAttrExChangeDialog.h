// The extended property dialog of a part file: the model's measured box, the box of its plan
// symbol and the width, depth and height the symbol is to be scaled to, and the file's path,
// which can be renamed from here (the rename happens at once, when the path edit loses focus).
#pragma once

#include "platform/ui/Dialog.h"

class skAttrExChangeDialog : public CDialog
{
    Q_OBJECT
public:
    static constexpr unsigned IDD = 471;
    static constexpr unsigned IDC_SET_WIDTH = 1040, IDC_SET_DEPTH = 1041, IDC_SET_HEIGHT = 1042;
    static constexpr unsigned IDC_MODEL_WIDTH = 1043, IDC_MODEL_DEPTH = 1044, IDC_MODEL_HEIGHT = 1045;
    static constexpr unsigned IDC_SYMBOL_WIDTH = 1046, IDC_SYMBOL_DEPTH = 1047, IDC_SYMBOL_HEIGHT = 1048;
    static constexpr unsigned IDC_PATH = 1384;

    explicit skAttrExChangeDialog(QWidget* parent = nullptr);

    // The path edit gained the focus: the path it shows is the one a rename starts from.
    void OnPathFocus();
    // The path edit lost the focus: a changed path renames the file when the user agrees.
    void OnPathChanged();

    double m_setDepth = 0, m_setHeight = 0, m_setWidth = 0;
    double m_modelWidth = 0;
    double m_symbolDepth = 0, m_symbolHeight = 0, m_symbolWidth = 0;
    double m_modelDepth = 0, m_modelHeight = 0;
    QString m_path, m_previousPath;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
