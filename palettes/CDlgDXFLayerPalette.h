// The DXF layer palette: the display categories of the document (the DXF
// layers of its imports) with a check box each; unticking one hides the
// objects of that DXF layer in every view, ticking it shows them again.
#pragma once

#include "platform/ui/Dialog.h"

#include <cstdint>

class CCorbelDoc;
class QTreeWidget;

class CDlgDXFLayerPalette : public CDialog
{
public:
    static constexpr unsigned IDD = 903;
    static constexpr unsigned IDC_LAYERS = 1832;

    explicit CDlgDXFLayerPalette(QWidget* parent = nullptr);

    // Lists the document's categories in their order, each ticked when it is shown;
    // the palette then works on that document (none: an empty list).
    void FillLayers(CCorbelDoc* document);
    // Fills the list again when the document's categories came or went since it was filled
    // (an import, another layout opened).
    void Refresh(CCorbelDoc* document);

protected:
    bool OnInitDialog() override;

private:
    // Every item's tick becomes its category's visibility, and the views follow.
    void OnItemChanged();

    QTreeWidget* m_list = nullptr;
    CCorbelDoc* m_document = nullptr;
    bool m_filling = false;
    std::uint64_t m_filledRevision = 0;
};
