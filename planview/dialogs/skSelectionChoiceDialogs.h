// Dialogs that choose rather than type: the mirror axis (each of three
// buttons ends the dialog with its own number), the target layer of a move
// and the target layers of a copy (listed in the application's layer table
// order by the document's layer names), and the arrangement of the selection.
#pragma once

#include "platform/ui/Dialog.h"

#include <QStringList>

#include <cstdint>
#include <vector>

class skReverseDialog : public CDialog
{
public:
    static constexpr unsigned IDD = 141;
    static constexpr unsigned IDC_AUXILIARY_LINE = 1018;
    static constexpr unsigned IDC_GRID_VERTICAL = 1019;
    static constexpr unsigned IDC_GRID_HORIZONTAL = 1020;
    explicit skReverseDialog(QWidget* parent = nullptr);
};

// One row of the layer lists: the document's layer number and its name.
struct LayerRow
{
    std::int32_t number = -1;
    QString name;
};

class skMoveLayerDialog : public CDialog
{
public:
    static constexpr unsigned IDD = 160;
    static constexpr unsigned IDC_LAYERS = 1068;
    skMoveLayerDialog(std::vector<LayerRow> rows, QWidget* parent = nullptr);

    // The chosen layer's number; -1 when none is chosen.
    std::int32_t m_layer = -1;

protected:
    skMoveLayerDialog(unsigned templateId, std::vector<LayerRow> rows, QWidget* parent);
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    std::vector<LayerRow> m_rows;
};

class skCopyLayerDialog : public skMoveLayerDialog
{
public:
    static constexpr unsigned IDD = 161;
    explicit skCopyLayerDialog(std::vector<LayerRow> rows, QWidget* parent = nullptr);

    static constexpr int kLayerCount = 14;
    // One flag per document layer, by layer number (1 chosen): a row chosen
    // flags the layer it names, whatever the order of the table.
    std::vector<std::int32_t> m_flags;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class skArrangeDialog : public CDialog
{
public:
    static constexpr unsigned IDD = 286;
    static constexpr unsigned IDC_HORIZONTAL_NONE = 1021;
    static constexpr unsigned IDC_VERTICAL_NONE = 1017;
    static constexpr unsigned IDC_SEQUENCE_NONE = 1024;
    explicit skArrangeDialog(QWidget* parent = nullptr);

    int m_horizontal = 0; // 1 left, 2 centre, 3 right
    int m_vertical = 0;   // 1 top, 2 centre, 3 bottom
    int m_sequence = 0;   // 1 left to right, 2 top to bottom

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
