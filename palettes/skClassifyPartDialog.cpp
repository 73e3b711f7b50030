#include "palettes/skClassifyPartDialog.h"

#include "parts/folders/skFolder.h"

#include <QComboBox>

#include <algorithm>

namespace {

constexpr unsigned kFirstList = 1154;

// The user's folders: the search results and the favourites take no moved parts.
bool IsSpecial(const skFolder* node)
{
    return node->GetName() == QLatin1String("SEARCH") || node->GetName() == QLatin1String("FAVORITE");
}

} // namespace

skClassifyPartDialog::skClassifyPartDialog(skFolder* tree, const int folderIndices[3], QWidget* parent)
    : CDialog(kTemplate, parent), m_tree(tree)
{
    for (int i = 0; i < 3; ++i)
        m_folderIndex[i] = folderIndices ? folderIndices[i] : 0;
}

QComboBox* skClassifyPartDialog::GetList(int level) const
{
    return GetDlgItemAs<QComboBox>(kFirstList + unsigned(level));
}

bool skClassifyPartDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (int level = 0; level < 3; ++level)
        if (QComboBox* list = GetList(level))
            connect(list, qOverload<int>(&QComboBox::activated), this, [this, level] { OnLevelChanged(level); });
    FillFrom(0);
    return true;
}

void skClassifyPartDialog::FillFrom(int first)
{
    skFolder* node = m_tree;
    for (int level = 0; level < 3; ++level) {
        QComboBox* list = GetList(level);
        if (level >= first && list) {
            const QSignalBlocker block(list);
            list->clear();
            for (skFolder* child = node ? node->firstChild : nullptr; child; child = child->next)
                if (!IsSpecial(child))
                    list->addItem(child->GetCaption(), child->GetName());
            m_folderIndex[level] = list->count() == 0 ? -1 : std::clamp(m_folderIndex[level], 0, list->count() - 1);
            list->setCurrentIndex(m_folderIndex[level]);
            list->setEnabled(list->count() > 1);
        }
        // Follow the chosen child by name (the lists leave the special folders out).
        skFolder* chosen = nullptr;
        if (list && list->currentIndex() >= 0)
            for (skFolder* child = node ? node->firstChild : nullptr; child; child = child->next)
                if (child->GetName() == list->currentData().toString())
                    chosen = child;
        node = chosen;
    }
}

void skClassifyPartDialog::OnLevelChanged(int level)
{
    if (QComboBox* list = GetList(level))
        m_folderIndex[level] = list->currentIndex();
    for (int below = level + 1; below < 3; ++below)
        m_folderIndex[below] = 0;
    FillFrom(level + 1);
}

QString skClassifyPartDialog::GetSelectedFolderPath() const
{
    if (!m_tree)
        return {};
    QString path = m_tree->GetName();
    for (int level = 0; level < 3; ++level) {
        const QComboBox* list = GetList(level);
        if (!list || list->currentIndex() < 0)
            break;
        path += QLatin1Char('\\') + list->currentData().toString();
    }
    return path + QLatin1Char('\\');
}
