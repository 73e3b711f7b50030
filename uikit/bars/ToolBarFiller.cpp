/*
 * Appends items to a tool bar and adds one command number to a shared list for each, with -1 for
 * separators and spacers. Where pictures are loaded here, that happens before the item is added,
 * so a refused item changes neither the bar nor the list. With on-demand files, buttons and checks
 * are added by file name alone, without trying the files.
 */
#include "uikit/bars/ToolBarFiller.h"

#include "uikit/bars/CBar3DHW.h"
#include "uikit/bars/PictureFile.h"
#include "uikit/bars/ToolBarPictureNames.h"

#include <array>

namespace {

// In the order normal, pressed, disabled, hot: pressed is digit 4 here and digit 3 in the second
// set.
constexpr std::array<int, 4> kDigitsA{0, 4, 3, 2};
constexpr std::array<int, 4> kDigitsB{0, 3, 2, 1};

} // namespace

ToolBarFiller::ToolBarFiller(CBar3DHW& bar, std::vector<int>& commandIds, const QString& folder, bool onDemandFiles)
    : m_bar(bar), m_commandIds(commandIds), m_folder(folder), m_onDemand(onDemandFiles)
{
}

QString ToolBarFiller::PictureFile(const char* base, int digit) const
{
    return PicturePath(m_folder, ToolBarPictureName(base, digit));
}

// Reads the files afresh on each call, keeps none of them and stops at the first that fails.
bool ToolBarFiller::CanLoad(Pattern pattern, const char* base) const
{
    for (int digit : pattern == PatternA ? kDigitsA : kDigitsB)
        if (LoadPictureFile(PictureFile(base, digit)).isNull())
            return false;
    return true;
}

// Has to follow the add directly, since it takes the bar's last item as the new one. The index
// fits the command list only if bar and list had the same length before.
int ToolBarFiller::Added(unsigned id, const QString& tip)
{
    const int index = m_bar.GetItemCount() - 1;
    m_commandIds.push_back(int(id));
    m_bar.SetItemToolTip(index, tip);
    return index;
}

int ToolBarFiller::Button(unsigned id, Pattern pattern, const char* base, const QString& tip, bool modeButton)
{
    const auto& digits = pattern == PatternA ? kDigitsA : kDigitsB;
    if (m_onDemand) {
        const QString f[4] = {PictureFile(base, digits[0]), PictureFile(base, digits[1]),
                              PictureFile(base, digits[2]), PictureFile(base, digits[3])};
        if (modeButton)
            m_bar.AddModeButtonItemFiles(f[0], f[1], f[2], f[3], id);
        else
            m_bar.AddButtonItemFiles(f[0], f[1], f[2], f[3], id);
        return Added(id, tip);
    }
    QImage p[4];
    for (int i = 0; i < 4; ++i) {
        p[i] = LoadPictureFile(PictureFile(base, digits[size_t(i)]));
        if (p[i].isNull())
            return -1;
    }
    if (modeButton)
        m_bar.AddModeButtonItem(p[0], p[1], p[2], p[3], id);
    else
        m_bar.AddButtonItem(p[0], p[1], p[2], p[3], id);
    return Added(id, tip);
}

int ToolBarFiller::Check(unsigned id, const char* base, const QString& tip, int alsoRequired)
{
    return Check(id, base, tip, kMainBarChecks, alsoRequired);
}

int ToolBarFiller::Check(unsigned id, const char* base, const QString& tip, const CheckDigits& digits, int alsoRequired)
{
    // By check flags: unchecked, checked, disabled unchecked, disabled checked.
    const int byFlags[4] = {digits.unchecked, digits.checked, digits.disabledUnchecked, digits.disabledChecked};
    QString files[4];
    // A digit of -1 leaves the name empty; with kMainBarChecks that is files[2], disabled
    // unchecked.
    for (int i = 0; i < 4; ++i)
        if (byFlags[i] >= 0)
            files[i] = PictureFile(base, byFlags[i]);
    if (m_onDemand) {
        m_bar.AddCheckButtonFiles(files[0], files[1], files[2], files[3], id);
        return Added(id, tip);
    }
    QImage pictures[4];
    for (int i = 0; i < 4; ++i) {
        // An empty name is an allowed gap and stays a null picture; a named file that fails to
        // load drops the whole check.
        if (files[i].isEmpty())
            continue;
        pictures[i] = LoadPictureFile(files[i]);
        if (pictures[i].isNull())
            return -1;
    }
    // Loaded only as a test, the picture is not given to the bar. On-demand checks return above
    // and skip it.
    if (alsoRequired >= 0 && LoadPictureFile(PictureFile(base, alsoRequired)).isNull())
        return -1;
    m_bar.AddCheckButton(pictures[0], pictures[1], pictures[2], pictures[3], id);
    return Added(id, tip);
}

int ToolBarFiller::Combo(unsigned id, int width, bool editable, const QString& tip, bool evenWithoutPictures)
{
    QImage p[3];
    bool all = true;
    for (int i = 0; i < 3; ++i) {
        p[i] = LoadPictureFile(PictureFile("dropdown_button", i));
        all = all && !p[i].isNull();
    }
    // The arrows are loaded at once even with on-demand files; when the combo is added regardless,
    // those that failed go in as null images.
    if (!all && !evenWithoutPictures)
        return -1;
    m_bar.AddComboBoxItem(p[0], p[1], p[2], width, editable, id);
    return Added(id, tip);
}

void ToolBarFiller::Separator()
{
    m_bar.AddSeparator();
    m_commandIds.push_back(-1);
}

void ToolBarFiller::Spacer()
{
    m_bar.AddSpacer();
    m_commandIds.push_back(-1);
}
