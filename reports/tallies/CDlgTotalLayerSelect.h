// The layers whose parts a plug-in's parts table totals: a ticked list of the layout's layers
// (the underlay, frame and zone layers left out), each tick kept under the layer's name. OK
// stores every tick and tells whether any changed; Cancel stores nothing.
#pragma once

#include "platform/ui/Dialog.h"

#include <QString>

#include <functional>
#include <vector>

class QTreeWidget;

class CDlgTotalLayerSelect : public CDialog
{
public:
    static constexpr unsigned IDD = 123;
    static constexpr unsigned IDC_LAYERS = 1832;

    // Where the ticks are kept, by layer name (0 not totalled, 1 totalled; 0 when none is kept).
    struct Store
    {
        std::function<int(const QString& name)> read;
        std::function<void(const QString& name, int ticked)> write;
    };

    // The layers' names in the order of the layer table, those to leave out already left out.
    CDlgTotalLayerSelect(std::vector<QString> layers, Store store, QWidget* parent = nullptr);

    // The layer numbers the dialog never offers.
    static bool IsOffered(int layerNumber) { return layerNumber != 0 && layerNumber != 1 && layerNumber != 3; }

    // After OK: whether any kept tick changed.
    bool m_changed = false;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    std::vector<QString> m_layers;
    Store m_store;
    QTreeWidget* m_list = nullptr;
};
