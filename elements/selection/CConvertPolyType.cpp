/*
 * Ties the radio group starting at IDC_EXPLODE to m_choice, whose values follow Choice.
 */
#include "elements/selection/CConvertPolyType.h"

#include "platform/ui/DataExchange.h"

CConvertPolyType::CConvertPolyType(QWidget* parent) : CDialog(IDD, parent) {}

void CConvertPolyType::DoDataExchange(CDataExchange* pDX) { DDX_Radio(pDX, IDC_EXPLODE, m_choice); }
