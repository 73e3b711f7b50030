/*
 * Turns a numbered template into a live QDialog and routes what its controls report. DoModal and
 * Create both run BuildFromTemplate, which fills m_layout, and then InitDialog, which calls the
 * OnInitDialog hook. The by-number accessors search m_layout.controls, so they find nothing before
 * a successful build. Control events, a bare Enter and the close box end up in OnNotify, which
 * picks one taker. Values cross between controls and members in UpdateData, where a
 * DataExchangeFailure marks a refused value.
 */
#include "platform/ui/Dialog.h"

#include "platform/ui/ControlText.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ResourceSource.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

using namespace platform::ui;
namespace st = platform::resource::style;

namespace {
constexpr unsigned WS_THICKFRAME = 0x00040000;
}

CDialog::CDialog(unsigned nIDTemplate, QWidget* pParentWnd)
    : QDialog(pParentWnd),
      m_nIDTemplate(nIDTemplate),
      m_notify(std::make_unique<NotifyRelay>([this](unsigned id, Notify code) { OnNotify(id, code); }))
{
}

CDialog::~CDialog()
{
    // The controls go with the base classes and move the focus as they go; by then this is no
    // CDialog any more, so their notifications end here.
    m_notify.reset();
}

bool CDialog::BuildFromTemplate()
{
    // A repeated call keeps the existing controls, so a second DoModal reuses them, although
    // OnInitDialog runs again. After a failed build m_built is still false and the next call tries
    // afresh.
    if (m_built)
        return true;
    const ResourceSource* source = m_module ? m_module : currentResourceSource();
    const platform::resource::DialogTemplate* found = source ? source->dialog(m_nIDTemplate) : nullptr;
    if (!found) {
        qCritical("dialog template %u not found", m_nIDTemplate);
        return false;
    }
    m_template = *found;
    QString error;
    if (!buildDialog(m_template, this, m_layout, &error, m_module)) {
        qCritical("%s", qPrintable(error));
        return false;
    }
    // Connected only after the whole build succeeded, because a failed build deletes the widgets
    // it had made.
    for (const BuiltControl& c : m_layout.controls)
        m_notify->connectControl(c.widget, c.id);
    if (!m_template.caption.isEmpty())
        setWindowTitle(m_template.caption);
    else if (!m_template.child)
        setWindowTitle(messageBoxCaption());  // a window of its own is never titled by the executable's name
    // A child template becomes a plain widget that a host can embed and enlarge. A window of its
    // own can be enlarged only with WS_THICKFRAME; otherwise its size is fixed.
    if (m_template.child) {
        setWindowFlags(Qt::Widget);
        setMinimumSize(m_layout.size);
        resize(m_layout.size);
    } else if (m_template.style & WS_THICKFRAME) {
        setMinimumSize(m_layout.size);
        resize(m_layout.size);
    } else {
        setFixedSize(m_layout.size);
    }
    m_built = true;
    return true;
}

void CDialog::InitDialog()
{
    if (!OnInitDialog())
        return;
    // Tests isHidden rather than isVisible: this runs before the dialog is shown, when isVisible
    // would be false for every control.
    for (const BuiltControl& c : m_layout.controls)
        if ((c.style & st::TabStop) && c.widget->isEnabled() && !c.widget->isHidden()) {
            c.widget->setFocus(Qt::TabFocusReason);
            break;
        }
}

int CDialog::DoModal()
{
    if (!BuildFromTemplate())
        return -1;
    InitDialog();
    return exec();
}

bool CDialog::Create(QWidget* pParentWnd)
{
    // The window flags are passed along because setParent with the parent alone clears them, which
    // would embed the dialog in its parent instead of leaving it a window.
    if (pParentWnd)
        setParent(pParentWnd, windowFlags());
    if (!BuildFromTemplate())
        return false;
    InitDialog();
    return true;
}

bool CDialog::OnInitDialog()
{
    UpdateData(false);
    return true;
}

void CDialog::OnOK()
{
    // A refused value leaves the dialog open, so the user can correct it.
    if (UpdateData(true))
        EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::EndDialog(int nResult)
{
    // done() makes exec() return nResult. Calling reject() here would not do, since its override
    // leads through OnNotify to OnCancel and back to this method.
    done(nResult);
}

bool CDialog::UpdateData(bool bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    // DoDataExchange stops at the first value that throws. Nothing is rolled back here, so members
    // it had already written keep their new values.
    try {
        DoDataExchange(&dx);
    } catch (const DataExchangeFailure&) {
        return false;
    }
    return true;
}

void CDialog::DoDataExchange(CDataExchange*) {}

QWidget* CDialog::GetDlgItem(unsigned nID) const
{
    // With duplicate numbers the first control in template order wins.
    for (const BuiltControl& c : m_layout.controls)
        if (c.id == nID)
            return c.widget;
    return nullptr;
}

QString CDialog::GetDlgItemText(unsigned nID) const
{
    return controlText(GetDlgItem(nID));
}

void CDialog::SetDlgItemText(unsigned nID, const QString& text)
{
    if (QWidget* control = GetDlgItem(nID))
        setControlText(control, text);
}

// Parses the trimmed text. Text such as "12a" or an empty field gives 0 with *pTranslated false,
// so only the flag tells it from a real 0. Unsigned values above INT_MAX come back as the same
// bits: "4294967295" returns -1, which SetDlgItemInt with bSigned false writes as 4294967295
// again.
int CDialog::GetDlgItemInt(unsigned nID, bool* pTranslated, bool bSigned) const
{
    bool ok = false;
    const QString text = GetDlgItemText(nID).trimmed();
    int value = 0;
    if (bSigned) {
        value = text.toInt(&ok);
    } else {
        const unsigned u = text.toUInt(&ok);
        value = int(u);
    }
    if (pTranslated)
        *pTranslated = ok;
    return ok ? value : 0;
}

void CDialog::SetDlgItemInt(unsigned nID, int value, bool bSigned)
{
    SetDlgItemText(nID, bSigned ? QString::number(value) : QString::number(unsigned(value)));
}

void CDialog::CheckDlgButton(unsigned nID, int check)
{
    setButtonCheck(GetDlgItem(nID), check);
}

int CDialog::IsDlgButtonChecked(unsigned nID) const
{
    return buttonCheck(GetDlgItem(nID));
}

void CDialog::CheckRadioButton(unsigned firstId, unsigned lastId, unsigned checkId)
{
    // checkId is left out of the clearing, so a button that is already checked does not flip off
    // and on. It is checked even when it lies outside first..last.
    for (const BuiltControl& c : m_layout.controls)
        if (c.id >= firstId && c.id <= lastId && c.id != checkId)
            setButtonCheck(c.widget, 0);
    CheckDlgButton(checkId, 1);
}

unsigned CDialog::GetCheckedRadioButton(unsigned firstId, unsigned lastId) const
{
    for (const BuiltControl& c : m_layout.controls)
        if (c.id >= firstId && c.id <= lastId && buttonCheck(c.widget))
            return c.id;
    return 0;
}

void CDialog::GotoDlgCtrl(QWidget* control)
{
    if (control)
        control->setFocus(Qt::OtherFocusReason);
}

bool CDialog::ReplaceDlgItem(unsigned nID, QWidget* replacement)
{
    for (BuiltControl& c : m_layout.controls) {
        if (c.id != nID)
            continue;
        // The dialog becomes the parent and so the owner of the replacement, which must not be
        // null. When nID is absent it is left untouched and stays with the caller. The old
        // widget's geometry and state have to be read before it is deleted below.
        replacement->setParent(this);
        replacement->setGeometry(c.widget->geometry());
        replacement->setVisible(!c.widget->isHidden());
        replacement->setEnabled(c.widget->isEnabled());
        replacement->setProperty("tessaroControlId", nID);
        replacement->setProperty("tessaroStyle", c.style);
        // Placed right after the old control in the tab chain, so deleting that one leaves the
        // replacement in its position.
        QWidget::setTabOrder(c.widget, replacement);
        delete c.widget;
        c.widget = replacement;
        // As Custom, it is no longer counted by RadioGroup or by the update pass of CDialogBar,
        // whatever the template control was. The style stays, so its tab stop and group flags
        // still count.
        c.kind = platform::resource::ControlKind::Custom;
        m_notify->connectControl(replacement, nID);
        return true;
    }
    return false;
}

std::vector<QWidget*> CDialog::RadioGroup(unsigned nID) const
{
    using platform::resource::ControlKind;
    std::vector<QWidget*> group;
    const auto& controls = m_layout.controls;
    for (size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].id != nID)
            continue;
        for (size_t j = i; j < controls.size(); ++j) {
            const BuiltControl& c = controls[j];
            const bool radio = c.kind == ControlKind::AutoRadioButton || c.kind == ControlKind::RadioButton;
            // The run ends at the first control that is not a radio button or that opens a new
            // group. With radios 10 (Group), 11, 12 and 13 (Group), nID 10 gives 10, 11, 12. The
            // starting control's own flag is ignored, so nID 11 gives 11, 12.
            if (!radio || (j > i && (c.style & st::Group)))
                break;
            group.push_back(c.widget);
        }
        break;
    }
    return group;
}

QRect CDialog::MapDialogRect(const QRect& dialogUnits) const
{
    return m_layout.units.toPixels(dialogUnits.x(), dialogUnits.y(), dialogUnits.width(), dialogUnits.height());
}

void CDialog::MapNotify(unsigned nID, Notify code, std::function<void()> handler)
{
    m_notifyMap[{nID, code}] = std::move(handler);
}

void CDialog::OnNotify(unsigned nID, Notify code)
{
    if (const auto it = m_notifyMap.find({nID, code}); it != m_notifyMap.end()) {
        // Runs a copy, because the handler may call MapNotify for the same pair and replace the
        // stored function while it is executing.
        const auto handler = it->second;
        handler();
        return;
    }
    // Notifications other than clicks end here when unmapped. A command handler that takes the
    // click also keeps OnOK and OnCancel from running.
    if (code != Notify::Clicked || OnCmdMsg(nID, nullptr))
        return;
    if (nID == IDOK)
        OnOK();
    else if (nID == IDCANCEL)
        OnCancel();
}

void CDialog::keyPressEvent(QKeyEvent* event)
{
    // Enter without a default button is OK, as in the templates' dialogs; multi-line edits keep it.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && event->modifiers() == Qt::NoModifier) {
        QWidget* focus = focusWidget();
        const bool multiLine = qobject_cast<QPlainTextEdit*>(focus) || qobject_cast<QTextEdit*>(focus);
        bool hasDefault = false;
        // Only a default button that is visible and enabled counts; the base class then handles
        // the key and clicks it.
        for (const BuiltControl& c : m_layout.controls)
            if (auto* b = qobject_cast<QPushButton*>(c.widget); b && b->isDefault() && b->isVisible() && b->isEnabled())
                hasDefault = true;
        if (!multiLine && !hasDefault) {
            // Goes through OnNotify rather than straight to OnOK, so a handler mapped to IDOK
            // takes Enter as it takes the button.
            OnNotify(IDOK, Notify::Clicked);
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

void CDialog::reject()
{
    // Escape and the close box act as the Cancel button.
    OnNotify(IDCANCEL, Notify::Clicked);
}
