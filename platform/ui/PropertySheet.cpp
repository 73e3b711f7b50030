/*
 * Runs a set of pages either as tabs or as the steps of a wizard. DoModal and Create both go
 * through build, which makes the frame, the page stack and the buttons and then activates the
 * start page. Button clicks and reject meet in PressButton, which passes them to wizardStep,
 * finish, okOrApply or cancel; each of these asks the active page before anything changes.
 * activate does the switch itself and initialises a page on its first visit. Stack, tabs and
 * m_pages share one index, so they must keep the same order.
 */
#include "platform/ui/PropertySheet.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/ResourceSource.h"
#include "platform/ui/Strings.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

using namespace platform::ui;

CPropertySheet::CPropertySheet(unsigned nIDCaption, QWidget* pParentWnd, unsigned iSelectPage)
    : CPropertySheet(LoadString(nIDCaption), pParentWnd, iSelectPage)
{
}

CPropertySheet::CPropertySheet(const QString& caption, QWidget* pParentWnd, unsigned iSelectPage)
    : QDialog(pParentWnd), m_caption(caption), m_start(iSelectPage)
{
}

// The pages are not the sheet's to delete. The stack became their parent, and a QWidget deletes
// its children, so they are taken out first. Clearing m_pSheet keeps a surviving page from calling
// a sheet that is gone.
CPropertySheet::~CPropertySheet()
{
    for (CPropertyPage* page : m_pages)
        if (page) {
            page->setParent(nullptr);
            page->m_pSheet = nullptr;
        }
}

void CPropertySheet::SetHeaderBitmap(unsigned nIDBitmap)
{
    const ResourceSource* source = currentResourceSource();
    const platform::resource::Picture* picture =
        source ? source->picture(platform::resource::PictureKind::Bitmap, nIDBitmap) : nullptr;
    // Only build reads this image, so it has to be set before then. An unknown number or
    // undecodable data gives a null image, and the header then has no picture.
    m_headerBitmap = picture ? QImage::fromData(picture->bytes) : QImage();
}

void CPropertySheet::AddPage(CPropertyPage* pPage)
{
    pPage->m_pSheet = this;
    m_pages.push_back(pPage);
    // Before build the page is only recorded, and build adds it to the stack. Later additions have
    // to join the stack and the tabs here.
    if (m_built) {
        pPage->BuildFromTemplate();
        m_stack->addWidget(pPage);
        if (m_tabs)
            m_tabs->addTab(pPage->GetCaption());
    }
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const
{
    // The range test lets callers pass any index, and activate relies on the null to notice that
    // it has run off either end.
    return nPage >= 0 && nPage < GetPageCount() ? m_pages[size_t(nPage)] : nullptr;
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    return GetPage(m_active);
}

QPushButton* CPropertySheet::GetButton(unsigned id) const
{
    for (const auto& [number, button] : m_buttons)
        if (number == id)
            return button;
    return nullptr;
}

bool CPropertySheet::build()
{
    if (m_built)
        return true;
    setWindowTitle(m_caption);
    auto* layout = new QVBoxLayout(this);
    if (m_bWizard) {
        auto* header = new QFrame(this);
        header->setAutoFillBackground(true);
        header->setBackgroundRole(QPalette::Base);
        auto* headerLayout = new QHBoxLayout(header);
        auto* texts = new QVBoxLayout;
        m_headerTitle = new QLabel(header);
        QFont bold = m_headerTitle->font();
        bold.setBold(true);
        m_headerTitle->setFont(bold);
        m_headerSubTitle = new QLabel(header);
        m_headerSubTitle->setWordWrap(true);
        texts->addWidget(m_headerTitle);
        texts->addWidget(m_headerSubTitle);
        headerLayout->addLayout(texts, 1);
        if (!m_headerBitmap.isNull()) {
            auto* picture = new QLabel(header);
            picture->setObjectName(QStringLiteral("headerBitmap"));
            picture->setPixmap(QPixmap::fromImage(m_headerBitmap));
            headerLayout->addWidget(picture, 0, Qt::AlignRight | Qt::AlignVCenter);
        }
        layout->addWidget(header);
    } else {
        m_tabs = new QTabBar(this);
        layout->addWidget(m_tabs);
    }
    m_stack = new QStackedWidget(this);
    layout->addWidget(m_stack);

    // Every page gets its controls here, visited or not, so that the stack holds all indexes.
    // InitDialog waits for the first activation.
    for (CPropertyPage* page : m_pages) {
        if (!page || !page->BuildFromTemplate())
            return false;
        m_stack->addWidget(page);
        if (m_tabs)
            m_tabs->addTab(page->GetCaption());
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto addButton = [&](unsigned id, const QString& text) {
        auto* b = new QPushButton(text, this);
        // Push buttons in a dialog are auto-default, and the one with the focus would take Enter.
        // Turned off, Enter stays with the button marked as default.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, id] { PressButton(id); });
        buttons->addWidget(b);
        m_buttons.emplace_back(id, b);
    };
    if (m_bWizard) {
        addButton(ID_WIZBACK, QStringLiteral(u"< 戻る(&B)"));
        addButton(ID_WIZNEXT, QStringLiteral(u"次へ(&N) >"));
        addButton(ID_WIZFINISH, QStringLiteral(u"完了"));
        addButton(IDCANCEL, QStringLiteral(u"キャンセル"));
    } else {
        addButton(IDOK, QStringLiteral("OK"));
        addButton(IDCANCEL, QStringLiteral(u"キャンセル"));
        // Enter in a page presses OK.
        GetButton(IDOK)->setDefault(true);
        if (m_bApplyButton) {
            addButton(ID_APPLY_NOW, QStringLiteral(u"適用(&A)"));
            // Nothing has changed yet; PageModified enables the button.
            GetButton(ID_APPLY_NOW)->setEnabled(false);
        }
        connect(m_tabs, &QTabBar::tabBarClicked, this, [this](int index) {
            // The tab follows only when the page it leaves lets it go.
            const int current = m_active;
            if (index >= 0 && index != current && !SetActivePage(index))
                m_tabs->setCurrentIndex(current);
        });
    }
    layout->addLayout(buttons);
    m_built = true;
    const int start = int(m_start) < GetPageCount() ? int(m_start) : 0;
    // A wizard starts with direction 1, so a first page that refuses is passed over for the next.
    // A tabbed sheet has no such fallback. A sheet without pages still counts as built.
    return activate(start, m_bWizard ? 1 : 0) || GetPageCount() == 0;
}

// Makes the page at index current. When that page refuses, direction 1 or -1 tries the next one
// that way, and 0 gives up. Going from page 1 to 2 in a wizard of three, a refusal by page 2 leads
// to index 3, which does not exist: the result is false and page 1 stays current.
bool CPropertySheet::activate(int index, int direction)
{
    CPropertyPage* page = GetPage(index);
    if (!page)
        return false;
    if (!page->m_bInitialized) {
        // Set before InitDialog, so an activation from inside the page's initialisation cannot
        // start it a second time.
        page->m_bInitialized = true;
        page->InitDialog();
    }
    if (m_bWizard) {
        // The default buttons are set before OnSetActive, so that a page can change them there. Of
        // three pages, the first gets Next, the second Back and Next, the last Back and Finish.
        unsigned defaults = 0;
        if (index > 0)
            defaults |= PSWIZB_BACK;
        defaults |= index + 1 < GetPageCount() ? PSWIZB_NEXT : PSWIZB_FINISH;
        SetWizardButtons(defaults);
    }
    if (!page->OnSetActive())
        return direction != 0 && activate(index + direction, direction);
    m_active = index;
    m_stack->setCurrentWidget(page);
    if (m_tabs) {
        const QSignalBlocker block(m_tabs);
        m_tabs->setCurrentIndex(index);
    }
    if (m_bWizard)
        showHeader(page);
    return true;
}

void CPropertySheet::showHeader(CPropertyPage* page)
{
    m_headerTitle->setText(page->m_strHeaderTitle);
    m_headerSubTitle->setText(page->m_strHeaderSubTitle);
    // The whole header frame disappears when the page has neither text.
    m_headerTitle->parentWidget()->setVisible(!page->m_strHeaderTitle.isEmpty() ||
                                              !page->m_strHeaderSubTitle.isEmpty());
}

bool CPropertySheet::SetActivePage(int nPage)
{
    if (!GetPage(nPage))
        return false;
    // Before build there is nothing to switch; the page is only noted as the one to start with.
    if (!m_built) {
        m_start = unsigned(nPage);
        return true;
    }
    // The current page is read and checked first. If it refuses, the target is not touched.
    if (CPropertyPage* current = GetActivePage(); current && !current->OnKillActive())
        return false;
    return activate(nPage, 0);
}

// The -1 for an unknown template matches no page, so activate fails and the wizard stays where it
// is.
int CPropertySheet::indexOfTemplate(unsigned templateId) const
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (m_pages[size_t(i)] && m_pages[size_t(i)]->GetTemplateId() == templateId)
            return i;
    return -1;
}

void CPropertySheet::SetWizardButtons(unsigned flags)
{
    QPushButton* back = GetButton(ID_WIZBACK);
    QPushButton* next = GetButton(ID_WIZNEXT);
    QPushButton* finish = GetButton(ID_WIZFINISH);
    // A tabbed sheet, or one not built yet, has no wizard buttons.
    if (!back)
        return;
    back->setEnabled(flags & PSWIZB_BACK);
    // Next and Finish take turns: either finish flag hides Next. PSWIZB_DISABLEDFINISH alone shows
    // Finish grayed, because only PSWIZB_FINISH enables it.
    const bool finishing = flags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH);
    next->setVisible(!finishing);
    next->setEnabled(flags & PSWIZB_NEXT);
    finish->setVisible(finishing);
    finish->setEnabled(flags & PSWIZB_FINISH);
}

void CPropertySheet::SetFinishText(const QString& text)
{
    if (QPushButton* finish = GetButton(ID_WIZFINISH))
        finish->setText(text);
}

// Gives -1 when a page cannot be built or activated, otherwise the code passed to done: IDOK,
// IDCANCEL or ID_WIZFINISH.
int CPropertySheet::DoModal()
{
    if (!build())
        return -1;
    return exec();
}

bool CPropertySheet::Create(QWidget* pParentWnd)
{
    // The flags are passed along because setParent with a parent alone would turn the sheet from a
    // window into an embedded child.
    if (pParentWnd)
        setParent(pParentWnd, windowFlags());
    return build();
}

void CPropertySheet::PressButton(unsigned id)
{
    QPushButton* button = GetButton(id);
    // A button hidden in a shown sheet cannot be pressed; a sheet not shown yet is driven by calls.
    if (!button || !button->isEnabled() || (!button->isVisible() && isVisible()))
        return;
    switch (id) {
    case ID_WIZBACK: wizardStep(-1); break;
    case ID_WIZNEXT: wizardStep(+1); break;
    case ID_WIZFINISH: finish(); break;
    case IDOK: okOrApply(true); break;
    case ID_APPLY_NOW: okOrApply(false); break;
    case IDCANCEL: cancel(); break;
    default: break;
    }
}

void CPropertySheet::wizardStep(int direction)
{
    CPropertyPage* page = GetActivePage();
    // The page is validated on the way back as well as forward.
    if (!page || !page->OnKillActive())
        return;
    const int answer = direction > 0 ? page->OnWizardNext() : page->OnWizardBack();
    if (answer == -1)
        return;
    // From page 1, an answer of 0 to Next gives 2 and to Back gives 0. Any other answer is
    // searched as a template number. The direction still goes along, so a refusing target is
    // passed over the same way.
    const int target = answer == 0 ? m_active + direction : indexOfTemplate(unsigned(answer));
    activate(target, direction);
}

void CPropertySheet::finish()
{
    // The last page's values are read and checked before the wizard may end.
    CPropertyPage* page = GetActivePage();
    if (!page || !page->OnKillActive() || !page->OnWizardFinish())
        return;
    done(int(ID_WIZFINISH));
}

void CPropertySheet::okOrApply(bool close)
{
    CPropertyPage* active = GetActivePage();
    if (active && !active->OnKillActive())
        return;
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* page = m_pages[size_t(i)];
        // Pages never visited are skipped, as they were not initialised. The first page to refuse
        // is brought to the front and ends the run with the sheet open; the pages before it have
        // already been applied.
        if (page && page->m_bInitialized && !page->OnApply()) {
            activate(i, 0);
            return;
        }
    }
    if (close)
        done(IDOK);
    else if (QPushButton* apply = GetButton(ID_APPLY_NOW))
        apply->setEnabled(false);
}

void CPropertySheet::cancel()
{
    // Only the active page can refuse. After that, every page visited hears of the cancel.
    if (CPropertyPage* active = GetActivePage(); active && !active->OnQueryCancel())
        return;
    for (CPropertyPage* page : m_pages)
        if (page && page->m_bInitialized)
            page->OnCancel();
    done(IDCANCEL);
}

void CPropertySheet::PageModified()
{
    // A wizard has no Apply button, so the call does nothing there.
    if (QPushButton* apply = GetButton(ID_APPLY_NOW))
        apply->setEnabled(true);
}

void CPropertySheet::reject()
{
    // QDialog calls reject for Escape and the close box. Sent through the Cancel button, they too
    // reach OnQueryCancel, and a disabled Cancel blocks them. cancel ends in done and not in
    // reject, so this does not loop.
    PressButton(IDCANCEL);
}
