// The file dialogs of the DXF commands, each with a panel of its own under the file list: for
// input the plan layer that takes the drawing and the button for the input details, for output
// the button for the output details. What the detail dialogs set takes effect in the document at
// once, whether or not a file is then chosen.
#pragma once

#include "uikit/CTSFileDialog.h"

#include <vector>

class CCorbelDoc;

// A plan layer an import may go onto: its line in the layer definition, its number and name.
struct DxfLayerChoice
{
    int position = 0;
    int number = 0;
    QString name;
};

class CDxfInFileDialog : public CTSFileDialog
{
public:
    static constexpr unsigned IDD = 447;
    static constexpr unsigned IDC_DETAILS = 1307;
    static constexpr unsigned IDC_LAYERS = 1068;

    CDxfInFileDialog(CCorbelDoc& document, std::vector<DxfLayerChoice> layers, QWidget* parent = nullptr);

    // The layer's line in the definition: the caller sets it before showing, the user's choice
    // after (the first offered when the one set is not offered).
    int m_layerPosition = 0;

private:
    void SetUpPanel(const platform::ui::DialogLayout& panel);
    void TakeChosenLayer(const platform::ui::DialogLayout& panel);

    CCorbelDoc& m_document;
    const std::vector<DxfLayerChoice> m_layers;
};

class CDxfOutFileDialog : public CTSFileDialog
{
public:
    static constexpr unsigned IDD = 448;
    static constexpr unsigned IDC_DETAILS = 1150;

    CDxfOutFileDialog(CCorbelDoc& document, const QString& fileName, QWidget* parent = nullptr);

private:
    CCorbelDoc& m_document;
};
