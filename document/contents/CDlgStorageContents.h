// The storage-contents dialog of one part: its rows (one per storage-contents set of the part)
// under the columns of the storage-contents definitions, with add, change and delete, link cells
// that open their target, and rows that move to another part by drag and drop. The document
// opens it modeless in a slot of its own (at most ten at a time, one per part); closing stores
// the columns' widths in the definitions, and a modeless dialog then frees its slot and deletes
// itself.
#pragma once

#include "platform/ui/Dialog.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

class CCorbelDoc;
class CContentsDataSet;
class CContentsListCtrl;
class CContentsSetManager;
class skPart;

class CDlgStorageContents : public CDialog
{
public:
    static constexpr unsigned IDD = 907;
    static constexpr unsigned IDC_MANAGEMENT_ID = 1852;
    static constexpr unsigned IDC_NAME = 1163;
    static constexpr unsigned IDC_LIST = 1853;
    static constexpr unsigned IDC_ADD = 1854;
    static constexpr unsigned IDC_CHANGE = 1855;
    static constexpr unsigned IDC_DELETE = 1739;
    static constexpr unsigned IDC_HINT = 1857;
    // The smallest size the user can drag the dialog to.
    static constexpr int kMinWidth = 540;
    static constexpr int kMinHeight = 180;

    CDlgStorageContents(CCorbelDoc& document, skPart& part, QWidget* parent = nullptr);
    ~CDlgStorageContents() override;

    // Runs the dialog modally (it then keeps no slot and does not delete itself).
    int DoModal() override;

    // The part, while it is a live part of the document's list (else null).
    skPart* GetPart() const;
    std::uint64_t GetPartID() const { return m_partID; }
    CContentsListCtrl* List() const { return m_list; }
    // The slot the document holds the dialog in (-1 until it is set).
    int m_slot = -1;

    void OnAdd();
    void OnChange();
    void OnDelete();
    // A dropped payload: its sets become this part's rows. 2 (moved) when they were taken, 0
    // when the payload is damaged or comes from this dialog's own list.
    int OnDropContents(const QByteArray& payload);
    // The selected rows went to another dialog: they and their sets go.
    void RemoveSelectedRows();

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CContentsSetManager& sets() const;
    // The selected rows' sets that the manager still holds.
    std::vector<CContentsDataSet*> liveSelectedSets() const;
    QStringList cellsOf(const CContentsDataSet& set) const;
    void appendRow(CContentsDataSet* set);
    // A set of the part built from the editor's records, appended to the manager.
    CContentsDataSet* addSet(class CDlgRegistStorageContents& editor);
    void closeDialog(int result);
    void layOut();

    CCorbelDoc& m_document;
    std::uint64_t m_partID;
    CContentsListCtrl* m_list = nullptr;
    bool m_modal = false;
    // Distances kept on a resize: the list's right margin, the gap between the list and the
    // buttons, the buttons' distance from the bottom and the close button's from the right.
    int m_listRight = 0;
    int m_listToButtons = 0;
    int m_buttonsBottom = 0;
    int m_closeRight = 0;
};
