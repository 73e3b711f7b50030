#pragma once
// A dialog built from a template of the current resource module, by number: modal (DoModal) or
// modeless (Create). Its controls are reached by number; button clicks go to its command map
// (OK and Cancel to OnOK and OnCancel unless mapped), other notifications to MapNotify handlers.
// Values move between controls and members through DoDataExchange (UpdateData).

#include "platform/resource/ResourceTypes.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/ControlNotify.h"
#include "platform/ui/DialogBuilder.h"

#include <QDialog>

namespace platform::ui {
class ResourceSource;
}

#include <functional>
#include <map>
#include <memory>
#include <utility>

class CDataExchange;

class CDialog : public QDialog, public CCmdTarget {
    Q_OBJECT
public:
    explicit CDialog(unsigned nIDTemplate, QWidget* pParentWnd = nullptr);
    ~CDialog() override;

    // Builds the dialog, runs OnInitDialog and the modal loop; returns the EndDialog value
    // (IDOK, IDCANCEL...) or -1 when the template is missing or cannot be built.
    virtual int DoModal();
    // Builds the dialog as a modeless window and runs OnInitDialog (the caller shows it); false
    // when the template is missing or cannot be built.
    bool Create(QWidget* pParentWnd = nullptr);
    unsigned GetTemplateId() const { return m_nIDTemplate; }
    // The module whose template and pictures the dialog is built from, in place of the current
    // one (a library with resources of its own). Not owned; set before the dialog is built.
    void SetResourceModule(const platform::ui::ResourceSource* module) { m_module = module; }
    bool IsBuilt() const { return m_built; }

    // Default: writes the members into the controls. Returns whether the focus goes to the first
    // control (false when the dialog placed the focus itself).
    virtual bool OnInitDialog();
    // Default: reads and validates the controls, then ends with IDOK.
    virtual void OnOK();
    // Default: ends with IDCANCEL.
    virtual void OnCancel();
    void EndDialog(int nResult);

    // Runs DoDataExchange in one direction; false when a value was refused.
    bool UpdateData(bool bSaveAndValidate = true);

    QWidget* GetDlgItem(unsigned nID) const;
    template <typename T>
    T* GetDlgItemAs(unsigned nID) const
    {
        return qobject_cast<T*>(GetDlgItem(nID));
    }
    QString GetDlgItemText(unsigned nID) const;
    void SetDlgItemText(unsigned nID, const QString& text);
    // The number in the control's text; *pTranslated tells whether it was one.
    int GetDlgItemInt(unsigned nID, bool* pTranslated = nullptr, bool bSigned = true) const;
    void SetDlgItemInt(unsigned nID, int value, bool bSigned = true);
    void CheckDlgButton(unsigned nID, int check);
    int IsDlgButtonChecked(unsigned nID) const;
    // Checks `checkId` and clears the other buttons numbered first..last.
    void CheckRadioButton(unsigned firstId, unsigned lastId, unsigned checkId);
    // The checked button numbered first..last, or 0.
    unsigned GetCheckedRadioButton(unsigned firstId, unsigned lastId) const;
    void GotoDlgCtrl(QWidget* control);
    // Puts `replacement` in the place, number and tab position of control nID (a program's own
    // control class for a template control). The old control is deleted. False when nID is absent.
    bool ReplaceDlgItem(unsigned nID, QWidget* replacement);

    // The radio buttons of the group that starts at nID, in template order.
    std::vector<QWidget*> RadioGroup(unsigned nID) const;
    const std::vector<platform::ui::BuiltControl>& Controls() const { return m_layout.controls; }
    // Dialog units of this dialog's font to pixels.
    QRect MapDialogRect(const QRect& dialogUnits) const;

    void MapNotify(unsigned nID, platform::ui::Notify code, std::function<void()> handler);

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    // A control's notification: a MapNotify handler, else for clicks the command map, then OnOK
    // for IDOK and OnCancel for IDCANCEL.
    virtual void OnNotify(unsigned nID, platform::ui::Notify code);
    bool HasNotifyHandler(unsigned nID, platform::ui::Notify code) const { return m_notifyMap.count({nID, code}) > 0; }
    // For windows that learn their template number at creation (dialog bars).
    void SetTemplateId(unsigned nIDTemplate) { m_nIDTemplate = nIDTemplate; }
    // Builds the controls from the template (once); false when it is missing or broken.
    bool BuildFromTemplate();
    // Runs OnInitDialog and gives the first tab stop the focus when it asks for that.
    void InitDialog();
    const platform::resource::DialogTemplate& Template() const { return m_template; }

    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    unsigned m_nIDTemplate;
    const platform::ui::ResourceSource* m_module = nullptr;
    bool m_built = false;
    platform::resource::DialogTemplate m_template;
    platform::ui::DialogLayout m_layout;
    std::map<std::pair<unsigned, platform::ui::Notify>, std::function<void()>> m_notifyMap;
    std::unique_ptr<platform::ui::NotifyRelay> m_notify;
};
