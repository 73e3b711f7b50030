/*
 * Copies a point's mark and size into plain fields, exchanges these with the controls and packs
 * them into a change record under flags the caller chooses.
 */
#include "elements/controlpoint/skPointChangeDialogs.h"

#include "core/controlpoint/skControlPoint.h"
#include "platform/ui/DataExchange.h"

void skPointDialogValues::SetPoint(const skControlPoint& point)
{
    m_upright = point.m_markerKind != skControlPoint::MarkerDiagonalCross ? 1 : 0;
    // The radio buttons are exchanged as two separate check values, so they are set here as
    // complements.
    m_diagonal = 1 - m_upright;
    m_size = point.m_markerSize;
}

skControlPointChange skPointDialogValues::Change(bool kind, bool size) const
{
    skControlPointChange change;
    change.setMarkerKind = kind;
    // m_upright alone decides the mark.
    change.markerKind = m_upright ? skControlPoint::MarkerUprightCross : skControlPoint::MarkerDiagonalCross;
    change.setMarkerSize = size;
    change.markerSize = m_size;
    return change;
}

void skPointDialogValues::ExchangeValues(CDataExchange* pDX)
{
    DDX_Check(pDX, IDC_UPRIGHT, m_upright);
    DDX_Check(pDX, IDC_DIAGONAL, m_diagonal);
    DDX_Text(pDX, IDC_SIZE, m_size);
}

void skMultiPointChangeDialog::DoDataExchange(CDataExchange* pDX)
{
    ExchangeValues(pDX);
    DDX_Check(pDX, IDC_CHANGE_KIND, m_changeKind);
    DDX_Check(pDX, IDC_CHANGE_SIZE, m_changeSize);
}
