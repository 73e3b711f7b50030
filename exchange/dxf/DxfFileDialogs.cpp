/*
 * Builds the DXF open and save dialogs by filling in the request of the common file dialog and
 * hooking a panel into it. Setting up a panel connects its detail button, and for input also fills
 * the layer list. The chosen layer travels back to the caller through m_layerPosition.
 */
#include "exchange/dxf/DxfFileDialogs.h"

#include "document/CCorbelDoc.h"
#include "exchange/dxf/DxfDetailDialogs.h"
#include "platform/ui/Strings.h"

#include <QAbstractButton>
#include <QComboBox>

#include <algorithm>

namespace {

constexpr unsigned kDxfFilter = 36804; // "DXFﾌｧｲﾙ (*.dxf)|*.dxf||"

// The panel's detail button opens a detail dialog over the file dialog.
template <class DetailDialog>
void ConnectDetails(const platform::ui::DialogLayout& panel, unsigned button, CCorbelDoc& document)
{
    // The button is also the connection's context object, so the handler goes when the button
    // does. The document is held by reference and must outlive the panel.
    if (auto* details = panel.control<QAbstractButton>(button))
        QObject::connect(details, &QAbstractButton::clicked, details, [details, &document] {
            DetailDialog dialog(document.Defaults().m_DxfSettings, details->window());
            // The result is not needed: the detail dialog writes the settings itself on OK.
            dialog.DoModal();
        });
}

// The line of the layer chosen in the panel's list; 0 without a list or a choice.
int ChosenPosition(const QComboBox* list)
{
    return list && list->currentIndex() >= 0 ? list->currentData().toInt() : 0;
}

} // namespace

CDxfInFileDialog::CDxfInFileDialog(CCorbelDoc& document, std::vector<DxfLayerChoice> layers, QWidget* parent)
    : CTSFileDialog(true, QStringLiteral("dxf"), QString(), platform::ui::LoadString(kDxfFilter), parent),
      m_document(document), m_layers(std::move(layers))
{
    m_request.mustExist = true;
    m_request.panel.templateNumber = IDD;
    m_request.panel.setUp = [this](const platform::ui::DialogLayout& panel) { SetUpPanel(panel); };
    // Reading the list again on confirmation matters when the preset layer was not offered: the
    // fallback to the first line is made before the change signal is connected.
    m_request.panel.confirm = [this](const platform::ui::DialogLayout& panel) { TakeChosenLayer(panel); };
}

void CDxfInFileDialog::SetUpPanel(const platform::ui::DialogLayout& panel)
{
    ConnectDetails<CDxfInDetailDialog>(panel, IDC_DETAILS, m_document);
    auto* list = panel.control<QComboBox>(IDC_LAYERS);
    if (!list)
        return;
    list->clear();
    for (const DxfLayerChoice& layer : m_layers)
        list->addItem(layer.name, layer.position);
    list->setCurrentIndex(std::max(list->findData(m_layerPosition), 0));
    QObject::connect(list, &QComboBox::currentIndexChanged, list, [this, list] { m_layerPosition = ChosenPosition(list); });
}

void CDxfInFileDialog::TakeChosenLayer(const platform::ui::DialogLayout& panel)
{
    // Without a list in the panel the position becomes 0.
    m_layerPosition = ChosenPosition(panel.control<QComboBox>(IDC_LAYERS));
}

CDxfOutFileDialog::CDxfOutFileDialog(CCorbelDoc& document, const QString& fileName, QWidget* parent)
    : CTSFileDialog(false, QStringLiteral("dxf"), fileName, platform::ui::LoadString(kDxfFilter), parent),
      m_document(document)
{
    // Asks before an existing file is chosen as the target.
    m_request.overwritePrompt = true;
    m_request.panel.templateNumber = IDD;
    m_request.panel.setUp = [this](const platform::ui::DialogLayout& panel) {
        ConnectDetails<CDxfOutDetailDialog>(panel, IDC_DETAILS, m_document);
    };
}
