#pragma once
// A property sheet: pages on tabs with OK, Cancel and Apply; or, in wizard mode, one page at a
// time with Back, Next or Finish, and Cancel. Pages are not owned.

#include "platform/ui/CmdTarget.h"

#include <QDialog>
#include <QImage>
#include <QPointer>

#include <vector>

class CPropertyPage;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabBar;

namespace platform::ui {
// Wizard buttons for SetWizardButtons.
enum WizardButtons : unsigned { PSWIZB_BACK = 0x1, PSWIZB_NEXT = 0x2, PSWIZB_FINISH = 0x4, PSWIZB_DISABLEDFINISH = 0x8 };
// Numbers of the sheet's own buttons; DoModal of a finished wizard returns ID_WIZFINISH.
enum SheetButton : unsigned { ID_APPLY_NOW = 12321, ID_WIZBACK = 12323, ID_WIZNEXT = 12324, ID_WIZFINISH = 12325 };
}  // namespace platform::ui

class CPropertySheet : public QDialog, public CCmdTarget {
    Q_OBJECT
public:
    explicit CPropertySheet(unsigned nIDCaption, QWidget* pParentWnd = nullptr, unsigned iSelectPage = 0);
    CPropertySheet(const QString& caption, QWidget* pParentWnd = nullptr, unsigned iSelectPage = 0);
    // Hands the pages back to their owners.
    ~CPropertySheet() override;

    void AddPage(CPropertyPage* pPage);
    int GetPageCount() const { return int(m_pages.size()); }
    CPropertyPage* GetPage(int nPage) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const { return m_active; }
    // Leaves the active page (it may refuse) and activates page nPage; false when it did not move.
    bool SetActivePage(int nPage);

    void SetWizardMode() { m_bWizard = true; }
    // The picture at the right of a wizard's header band: a bitmap of the current resource
    // module, or a picture the program loaded itself; set before the sheet is built.
    void SetHeaderBitmap(unsigned nIDBitmap);
    void SetHeaderBitmap(const QImage& picture) { m_headerBitmap = picture; }
    bool IsWizard() const { return m_bWizard; }
    void SetWizardButtons(unsigned flags);
    void SetFinishText(const QString& text);
    // Without the Apply button (tab mode).
    void SetApplyButton(bool show) { m_bApplyButton = show; }

    // Builds the sheet, activates the start page and runs it modally: IDOK, IDCANCEL, ID_WIZFINISH,
    // or -1 when a page cannot be built.
    virtual int DoModal();
    // Builds the sheet as a modeless window; false when a page cannot be built.
    bool Create(QWidget* pParentWnd = nullptr);

    // Presses one of the sheet's buttons by its number (IDOK, IDCANCEL, ID_APPLY_NOW, ID_WIZBACK,
    // ID_WIZNEXT, ID_WIZFINISH), as the user would.
    void PressButton(unsigned id);
    QPushButton* GetButton(unsigned id) const;

    // A page was marked changed.
    void PageModified();

protected:
    void reject() override;

private:
    bool build();
    bool activate(int index, int direction);
    int indexOfTemplate(unsigned templateId) const;
    void wizardStep(int direction);
    void finish();
    void okOrApply(bool close);
    void cancel();
    void showHeader(CPropertyPage* page);

    QString m_caption;
    // Guarded: a page that is a member of a derived sheet is gone before this base is destroyed.
    std::vector<QPointer<CPropertyPage>> m_pages;
    int m_active = -1;
    unsigned m_start;
    bool m_bWizard = false;
    bool m_bApplyButton = true;
    bool m_built = false;
    QTabBar* m_tabs = nullptr;
    QStackedWidget* m_stack = nullptr;
    QLabel* m_headerTitle = nullptr;
    QLabel* m_headerSubTitle = nullptr;
    QImage m_headerBitmap;
    std::vector<std::pair<unsigned, QPushButton*>> m_buttons;
};
