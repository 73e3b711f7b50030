/*
 * Lets the user pick a colour or texture sample from tabbed folders and turns the pick into an
 * index of the application's colour table. Choose runs the dialog; OnInitDialog finds the mode,
 * tab and file of the current entry, then FillTabs and FillPictures show them. A change of mode
 * refills both, a change of tab only the pictures. OnOK goes through TakeChosenEntry, which may
 * add an entry to the shared table. The last mode and tab are kept in file-level variables between
 * openings.
 */
#include "app/folders/CDlgColorSelect.h"

#include "core/AppColorTable.h"
#include "core/skColor.h"
#include "core/skColorArray.h"
#include "palettes/CTitledPicsWnd.h"
#include "platform/ui/ControlNotify.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"
#include "view3d/CDlg3DColor.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QTabBar>

#include <algorithm>

using platform::ui::Notify;

namespace {

constexpr int kSamplePicture = 64;
constexpr int kSampleCellHeight = 88;

// The mode and the tab of the last OK, for the next opening.
int colorSelectLastMode = CDlgColorSelect::TextureMode;
int colorSelectLastTab = 0;

// Ties a file pattern to the extension and skColor kind of its files. FillPictures reads it from
// pattern to kind, extensionOf back from kind to extension, so each kind should appear in one row
// only.
struct PictureKind
{
    const char* pattern;
    const char* extension;
    int kind;
};
constexpr PictureKind kColourPictures[] = {{"*.cwc", ".cwc", skColor::KindColor}};
constexpr PictureKind kTexturePictures[] = {{"*.bmp", ".bmp", skColor::KindTexture},
                                            {"*.mtb", ".mtb", skColor::KindMaterialFile}};

const char* extensionOf(int kind)
{
    for (const PictureKind& k : kColourPictures)
        if (k.kind == kind)
            return k.extension;
    for (const PictureKind& k : kTexturePictures)
        if (k.kind == kind)
            return k.extension;
    return "";
}

} // namespace

CDlgColorSelect::CDlgColorSelect(QWidget* parent) : CDialog(IDD, parent), m_mode(colorSelectLastMode) {}

void CDlgColorSelect::ForgetLastChoice()
{
    colorSelectLastMode = TextureMode;
    colorSelectLastTab = 0;
}

// On a cancel the caller's index stays untouched. After OK it can be -1, when the index passed in
// named no entry and no sample was taken.
bool CDlgColorSelect::Choose(std::int32_t& index, QWidget* parent)
{
    CDlgColorSelect dialog(parent);
    dialog.m_colorIndex = index;
    if (dialog.DoModal() != platform::ui::IDOK)
        return false;
    index = dialog.m_colorIndex;
    return true;
}

bool CDlgColorSelect::OnInitDialog()
{
    if (IColorTableHost* host = AppColorTable::Host()) {
        m_colorTabs.Load(host->GetColorFolder());
        m_textureTabs.Load(host->GetTextureFolder());
    }
    // The remembered tab only serves when no valid entry is given; otherwise the entry's own tab
    // replaces it.
    int tab = colorSelectLastTab;
    QString file;
    const skColorArray* table = AppColorTable::Table();
    // An index that names no entry of the table counts as none.
    if (!table || m_colorIndex < 0 || m_colorIndex >= table->GetSize())
        m_colorIndex = -1;
    if (m_colorIndex >= 0) {
        const skColor& entry = *table->GetAt(m_colorIndex);
        m_mode = entry.m_kind == skColor::KindColor ? ColorMode : TextureMode;
        // The tab found counts the colour tabs first and the texture tabs after them, while the
        // tab bar shows one group at a time. With 3 colour tabs, a result of 4 becomes texture tab
        // 1. A result outside the bar ends up as tab 0 in FillTabs.
        tab = FindColorTabOfEntry(entry.m_fileName, m_colorTabs, m_textureTabs, file);
        if (m_mode == TextureMode)
            tab -= m_colorTabs.Count();
    }
    const bool focus = CDialog::OnInitDialog();

    m_pictures = new CTitledPicsWnd(this);
    m_pictures->m_relayoutOnSize = false;
    m_pictures->m_readTitles = false;
    m_pictures->m_cellWidth = kSamplePicture;
    m_pictures->m_cellHeight = kSampleCellHeight;
    m_pictures->m_pictureWidth = m_pictures->m_pictureHeight = kSamplePicture;
    if (QWidget* placeholder = GetDlgItem(IDC_PLACEHOLDER))
        m_pictures->Create(placeholder->geometry(), this, int(IDC_PICTURES));
    ReplaceDlgItem(IDC_PLACEHOLDER, m_pictures);
    connect(m_pictures, &CTitledPicsWnd::notify, this, [this](int code) {
        if (code == CTitledPicsWnd::DoubleClicked)
            OnOK();
    });
    for (unsigned button : {IDC_TEXTURE_MODE, IDC_COLOR_MODE})
        MapNotify(button, Notify::Clicked, [this] {
            // Brings m_mode up to date from the radio buttons first, because FillPictures chooses
            // the root folder and the file patterns by it.
            if (!UpdateData(true))
                return;
            FillTabs(0);
            FillPictures({});
        });
    MapNotify(IDC_TABS, Notify::SelChange, [this] { FillPictures({}); });
    // The tabs must be filled first, since FillPictures asks CurrentTab which folder to read.
    FillTabs(tab);
    FillPictures(file);
    return focus;
}

void CDlgColorSelect::DoDataExchange(CDataExchange* pDX) { DDX_Radio(pDX, IDC_TEXTURE_MODE, m_mode); }

// Gives -1 when the tab control is missing, nothing is selected or the index lies beyond the
// current list, so a result of 0 or more can index Tabs().Names().
int CDlgColorSelect::CurrentTab() const
{
    const auto* tabs = GetDlgItemAs<QTabBar>(IDC_TABS);
    const int tab = tabs ? tabs->currentIndex() : -1;
    return tab >= 0 && tab < Tabs().Count() ? tab : -1;
}

void CDlgColorSelect::FillTabs(int tab)
{
    auto* tabs = GetDlgItemAs<QTabBar>(IDC_TABS);
    if (!tabs)
        return;
    // Removing and adding tabs moves the current index. Without the block each move could refill
    // the pictures from a half-built bar; callers fill them once afterwards.
    const QSignalBlocker block(tabs);
    while (tabs->count() > 0)
        tabs->removeTab(0);
    for (const QString& title : Tabs().Titles())
        tabs->addTab(title);
    tabs->setCurrentIndex(tab >= 0 && tab < tabs->count() ? tab : 0);
}

// Rebuilds the sample list for the current tab and selects the file named by preselect, or else
// the first sample. An empty preselect matches nothing. Without a tab or a host the list stays
// empty and nothing is selected.
void CDlgColorSelect::FillPictures(const QString& preselect)
{
    if (!m_pictures)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_pictures->SetSelection(-1);
    m_pictures->RemoveAll();
    // m_kinds runs parallel to the items: it is cleared with them and gets one entry per AddItem,
    // so TakeChosenEntry can look up a kind by the selected index.
    m_kinds.clear();
    int chosen = -1;
    const int tab = CurrentTab();
    IColorTableHost* host = AppColorTable::Host();
    if (tab >= 0 && host) {
        const QString root = m_mode == ColorMode ? host->GetColorFolder() : host->GetTextureFolder();
        const QDir folder(QDir(root).filePath(Tabs().Names()[tab]));
        const auto add = [&](const PictureKind& kind) {
            for (const QString& file : folder.entryList({QString::fromLatin1(kind.pattern)}, QDir::Files, QDir::Name)) {
                // A file that is cut short or no bitmap is left out.
                const QImage read = CDlg3DColor::ReadSampleBitmap(folder.filePath(file));
                if (read.isNull())
                    continue;
                // Scales without keeping the proportions: a 128 by 64 bitmap is squeezed to 64 by
                // 64.
                const QImage picture = read.scaled(kSamplePicture, kSamplePicture);
                const int index =
                    m_pictures->AddItem(QFileInfo(file).completeBaseName(), unsigned(kind.kind), folder.filePath(file), &picture);
                m_kinds.push_back(kind.kind);
                // The comparison ignores case, and the first match wins.
                if (chosen < 0 && !preselect.isEmpty() && file.compare(preselect, Qt::CaseInsensitive) == 0)
                    chosen = index;
            }
        };
        if (m_mode == ColorMode)
            for (const PictureKind& kind : kColourPictures)
                add(kind);
        else
            for (const PictureKind& kind : kTexturePictures)
                add(kind);
    }
    if (chosen < 0 && m_pictures->GetCount() > 0)
        chosen = 0;
    if (chosen >= 0) {
        m_pictures->SetSelection(chosen);
        m_pictures->EnsureVisible(chosen);
    }
    m_pictures->raise();
    m_pictures->viewport()->update();
    // Qt stacks override cursors, so each call that set one must reach this line; an early return
    // in between would leave the wait cursor showing.
    QApplication::restoreOverrideCursor();
}

// Returns the table index for the selected sample, adding an entry where needed, or -1 when there
// is no usable choice. Although const for the dialog, it can change the shared table, so it should
// run only once the user has confirmed.
int CDlgColorSelect::TakeChosenEntry() const
{
    const int chosen = m_pictures ? m_pictures->GetSelection() : -1;
    const int tab = CurrentTab();
    skColorArray* table = AppColorTable::Table();
    IColorTableHost* host = AppColorTable::Host();
    if (chosen < 0 || chosen >= int(m_kinds.size()) || tab < 0 || !table || !host)
        return -1;
    const int kind = m_kinds[std::size_t(chosen)];
    const QString title = m_pictures->GetItemTitle(chosen);
    // Entries store a path relative to the mode's root folder, with a backslash: tab folder Wood
    // and title oak of the texture kind give Wood\oak.bmp.
    const QString path = Tabs().Names()[tab] + QLatin1Char('\\') + title + QLatin1String(extensionOf(kind));
    if (kind != skColor::KindColor)
        return table->AddColor(kind, path, title);
    // A sample that cannot be read counts as no choice, never as an entry without its record.
    skMaterialRecord record;
    QString name;
    if (!host->ReadColorSampleFile(m_pictures->GetPicturePath(chosen), name, record))
        return -1;
    // A colour already in the table with the same record and name is reused, so choosing it again
    // does not add a second entry.
    const int found = table->FindColorMaterial(record, name);
    return found >= 0 ? found : table->AddColorMaterial(record, name, path, host->HasView3D());
}

void CDlgColorSelect::OnOK()
{
    if (!UpdateData(true))
        return;
    // Remembered on every OK, even if no sample is taken below. CurrentTab may give -1, which is
    // stored as 0.
    colorSelectLastMode = m_mode;
    colorSelectLastTab = std::max(CurrentTab(), 0);
    // With no usable choice the index the dialog opened with is kept, and the dialog still closes
    // with OK.
    if (const int chosen = TakeChosenEntry(); chosen >= 0)
        m_colorIndex = chosen;
    EndDialog(platform::ui::IDOK);
}
