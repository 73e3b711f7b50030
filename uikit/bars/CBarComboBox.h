// The combo item of an item tool bar and its control. The control reports a finished choice (the
// list closed, or Enter) to its bar as a queued combo-closed call with its item index and the
// current selection; its three pictures are the drop arrow for the closed list, the open list and
// the disabled control.
#pragma once

#include "uikit/bars/CBarButton.h"

#include <QComboBox>

class CBarComboBox;

class _CComboBox : public QComboBox
{
    Q_OBJECT
public:
    _CComboBox(CBarComboBox* owner, QWidget* parent);

    bool IsListDropped() const { return m_listDropped; }
    // The look state: 0 normal, 1 list dropped, 2 owner item disabled.
    int LookState() const;

protected:
    void showPopup() override;
    void hidePopup() override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ReportChoice();

    CBarComboBox* m_owner;
    bool m_listDropped = false;
    int m_selectionAtDrop = -1;
};

class CBarComboBox : public CBarButton
{
public:
    CBarComboBox(CBar3DHW* owner, int width, bool editable, int controlId);
    ~CBarComboBox() override;

    void Draw(platform::gdi::DeviceContext&) override {}
    void CalcLayout() override;
    void SetFlags(int flags) override;
    // Creates the control in the item's place (right after the item is appended).
    void CreateControl();
    // The height of an entry of an owner-drawn list.
    int MeasureItem() const;

    _CComboBox* GetControl() const { return m_control; }
    int GetControlId() const { return m_controlId; }
    bool IsEditable() const { return m_editable; }
    int GetWidth() const { return m_width; }

private:
    int m_controlId;
    int m_width;
    bool m_editable;
    _CComboBox* m_control = nullptr;
};
