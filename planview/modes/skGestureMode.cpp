/*
 * Keeps one flag, m_stepOpen, between the first change of a gesture and its end: EditStep sets it
 * and CommitGesture clears it. ViewOf supplies the view for event handlers, preferring the one
 * passed in.
 */
#include "planview/modes/skGestureMode.h"

#include "document/CCorbelDoc.h"
#include "planview/CCorbelView.h"

void skGestureMode::AttachView(IModeView* view)
{
    m_attached = view;
    m_attachedObject = dynamic_cast<QObject*>(view);
    m_attachedIsObject = m_attachedObject != nullptr;
}

IModeView* skGestureMode::ViewOf(CCorbelView* view) const
{
    if (view)
        return view;
    // m_attached keeps its old address after a QObject view is destroyed, so the cleared QPointer
    // decides. A view that is not a QObject cannot be watched and is returned as it is.
    return m_attachedIsObject && !m_attachedObject ? nullptr : m_attached;
}

skPrimitiveList* skGestureMode::EditStep(IModeView& view)
{
    skPrimitiveList* list = view.GetModeList();
    if (list && !m_stepOpen) {
        list->NextStep();
        m_stepOpen = true;
    }
    return list;
}

void skGestureMode::CommitGesture(IModeView& view, bool refresh3D)
{
    if (!m_stepOpen)
        return;
    m_stepOpen = false;
    CCorbelDoc* document = view.GetModeDocument();
    if (!document)
        return;
    document->SetModifiedFlag(true);
    if (refresh3D)
        document->RefreshViews();
    view.RedrawWholePlan();
}

int skGestureMode::DocumentSnapMode(const IModeView& view)
{
    const CCorbelDoc* document = view.GetModeDocument();
    return document ? document->State().defaults.m_nSnapMode : 0;
}

int skGestureMode::DocumentSnapFilter(const IModeView& view)
{
    const CCorbelDoc* document = view.GetModeDocument();
    return document ? document->State().defaults.m_nSnapModeBar : 0;
}
