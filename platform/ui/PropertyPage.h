#pragma once
// One page of a property sheet or wizard, built from a child template by number. The sheet
// builds the page when it is first shown and tells it when it becomes active or is left.

#include "platform/ui/Dialog.h"

class CPropertySheet;

class CPropertyPage : public CDialog {
    Q_OBJECT
public:
    // The tab shows the string nIDCaption, or the template's caption when it is 0.
    explicit CPropertyPage(unsigned nIDTemplate, unsigned nIDCaption = 0);

    // The page becomes the active one; false refuses (a wizard then moves on in the same direction).
    virtual bool OnSetActive();
    // The page is about to be left; default reads and validates its controls. False keeps it.
    virtual bool OnKillActive();
    // OK or Apply of the sheet, for every page that was built. Default runs OnOK.
    virtual bool OnApply();
    void OnOK() override;
    void OnCancel() override;
    // Cancel of the sheet while this page is active; false keeps the sheet open.
    virtual bool OnQueryCancel();
    // Wizard buttons: 0 moves to the neighbouring page, -1 stays, another value is the template
    // number of the page to go to.
    virtual int OnWizardBack();
    virtual int OnWizardNext();
    // False keeps the wizard open.
    virtual bool OnWizardFinish();

    // Marks the page changed: the sheet enables Apply.
    void SetModified(bool bChanged = true);
    bool IsModified() const { return m_bModified; }
    QString GetCaption() const;
    CPropertySheet* GetSheet() const { return m_pSheet; }

    // Header texts that a wizard shows above the page.
    QString m_strHeaderTitle;
    QString m_strHeaderSubTitle;

protected:
    // On a sheet, Enter and Escape belong to the sheet: its default button and its Cancel.
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class CPropertySheet;
    CPropertySheet* m_pSheet = nullptr;
    bool m_bInitialized = false;
    unsigned m_nIDCaption;
    bool m_bModified = false;
    bool m_bFirstSetActive = true;
};
