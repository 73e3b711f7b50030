// The keyword search of the thumbnail palettes: every part file of the palette's folder tree
// whose name or properties hold all the words typed, shown in the grid as it is found and kept
// in the search folder's "SEARCH.TXT".
#include "palettes/CTitledPicsWnd.h"
#include "palettes/PaletteHost.h"
#include "palettes/PaletteServices.h"
#include "palettes/PaletteText.h"
#include "palettes/skThumbnailPalette.h"

#include "core/PartModelSummary.h"
#include "document/search/skPartsSearch.h"
#include "parts/folders/skFolder.h"
#include "parts/partfile/PartFileBlocks.h"
#include "platform/paths/FileSystemPath.h"
#include "platform/paths/ReplacingFile.h"
#include "platform/text/CodePage.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScrollBar>

#include <algorithm>
#include <array>

namespace {

// Turns the typed keyword into normalized words, walks the palette's folder tree and adds each
// matching part file to the grid while the walk is still going on. SearchParts leads: it empties
// the old results, lets SearchFolder recurse through the folders and finally has WriteSearchFile
// save the list. File names and properties pass through the same normalization as the keyword, so
// width, case and kana script make no difference. The walk shares m_searchResults,
// m_searchedFolders and m_searchRoot, the last two being filled only while it runs. It also
// processes events between entries, which is why the main window is disabled meanwhile.
constexpr unsigned kSearchTitleString = 38280;    // "のパーツファイル検索"
constexpr unsigned kProgressCaptionString = 34416; // "パーツ検索"
constexpr unsigned kProgressTextString = 38112;    // "検索中..."
constexpr unsigned kProgressCountString = 36364;   // files searched, parts found
constexpr unsigned kNothingFoundString = 38359;
constexpr unsigned kNoMemoryString = 38484;
constexpr int kMaxSearchResults = 999; // the search stops once more were found

// Half-width katakana and punctuation (U+FF61 to U+FF9F) in their full-width forms.
constexpr std::array<char16_t, 0x3F> kFullWidthKana = {
    u'。', u'「', u'」', u'、', u'・', u'ヲ', u'ァ', u'ィ', u'ゥ', u'ェ', u'ォ', u'ャ', u'ュ', u'ョ', u'ッ', u'ー',
    u'ア', u'イ', u'ウ', u'エ', u'オ', u'カ', u'キ', u'ク', u'ケ', u'コ', u'サ', u'シ', u'ス', u'セ', u'ソ', u'タ',
    u'チ', u'ツ', u'テ', u'ト', u'ナ', u'ニ', u'ヌ', u'ネ', u'ノ', u'ハ', u'ヒ', u'フ', u'ヘ', u'ホ', u'マ', u'ミ',
    u'ム', u'メ', u'モ', u'ヤ', u'ユ', u'ヨ', u'ラ', u'リ', u'ル', u'レ', u'ロ', u'ワ', u'ン', u'゛', u'゜',
};
constexpr char16_t kHalfWidthVoiced = 0xFF9E, kHalfWidthSemiVoiced = 0xFF9F;

// The full-width katakana that a following half-width (semi-)voiced mark turns into another
// letter: the voiced one is the next code point, the semi-voiced one the one after it.
bool TakesSemiVoicedMark(char16_t kana)
{
    // From ハ to ホ the letters come in threes, plain, voiced, semi-voiced (ハ バ パ), so the plain
    // ones lie at multiples of 3 from ハ.
    return kana >= u'ハ' && kana <= u'ホ' && (kana - u'ハ') % 3 == 0;
}

bool TakesVoicedMark(char16_t kana)
{
    // The range also covers letters that are already voiced, such as ガ, but the argument comes
    // from kFullWidthKana, which holds none in that range. ッ lies among them without a voiced
    // partner and has to be excluded.
    return (kana >= u'カ' && kana <= u'ト' && kana != u'ッ') || TakesSemiVoicedMark(kana);
}

// Full-width forms: ASCII and half-width katakana, a half-width voiced mark joined to its letter.
QString ToFullWidth(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u' ') {
            out += QChar(0x3000);
        } else if (c > 0x20 && c < 0x7F) {
            // Printable ASCII maps to the full-width block at a fixed distance: 'A' is 0x41 and
            // becomes 0xFF21, 'Ａ'.
            out += QChar(char16_t(c - 0x21 + 0xFF01));
        } else if (c >= 0xFF61 && c <= 0xFF9F) {
            // The table starts at U+FF61: ｶ is U+FF76, index 21, which is カ.
            char16_t kana = kFullWidthKana[c - 0xFF61];
            // Zero at the end of the text equals neither mark, so a last letter is taken as it is.
            const char16_t next = i + 1 < text.size() ? text[i + 1].unicode() : 0;
            // ウ needs its own case because ヴ is not the code point after it.
            if (next == kHalfWidthVoiced && kana == u'ウ') {
                kana = u'ヴ';
                ++i;
            } else if (next == kHalfWidthVoiced && TakesVoicedMark(kana)) {
                // ｶﾞ gives カ + 1 = ガ. Advancing `i` consumes the mark, which would otherwise be
                // added once more as ゛. A mark that fits no letter before it does stay as a
                // character of its own.
                kana = char16_t(kana + 1);
                ++i;
            } else if (next == kHalfWidthSemiVoiced && TakesSemiVoicedMark(kana)) {
                kana = char16_t(kana + 2);
                ++i;
            }
            out += QChar(kana);
        } else {
            // Everything else passes unchanged, including the tab, at which SplitSearchWords later
            // separates words.
            out += QChar(c);
        }
    }
    return out;
}

// Katakana with a hiragana counterpart (ァ to ヶ, ヽ and ヾ) as hiragana.
QString ToHiragana(QString text)
{
    for (QChar& ch : text) {
        const char16_t c = ch.unicode();
        // The two kana blocks lie 0x60 apart: ア U+30A2 becomes あ U+3042. The long vowel mark ー is
        // outside the range and stays.
        if ((c >= u'ァ' && c <= u'ヶ') || c == u'ヽ' || c == u'ヾ')
            ch = QChar(char16_t(c - 0x60));
    }
    return text;
}

// The canonical form of a path, or its cleaned absolute form when it does not exist.
QString ResolvedPath(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace

// --- text matching ---

QString skThumbnailPalette::NormalizeSearchText(const QString& text)
{
    // The order matters: half-width katakana must be widened before ToHiragana can recognize them,
    // and the full-width space goes back to a plain one so that words can be split at it. "ﾄﾞｱ
    // door" becomes "どあ ＤＯＯＲ". Keyword and searched text must both pass through here to be
    // comparable.
    return ToHiragana(ToFullWidth(text)).toUpper().replace(QChar(0x3000), QLatin1Char(' ')).trimmed();
}

// Expects normalized text, where full-width spaces are already plain ones.
QStringList skThumbnailPalette::SplitSearchWords(const QString& normalized)
{
    QStringList words;
    for (const QString& piece : normalized.split(QRegularExpression(QStringLiteral("[ \t]")), Qt::SkipEmptyParts))
        if (const QString word = piece.trimmed(); !word.isEmpty())
            words << word;
    return words;
}

bool skThumbnailPalette::MatchSearchWords(const QString& text, const QStringList& words)
{
    // Without this test an empty word list would match every text, since all_of is true for an
    // empty range.
    if (text.isEmpty() || words.isEmpty())
        return false;
    const QString normalized = NormalizeSearchText(text);
    // Each word may stand anywhere in the text and in any order, also inside a longer word.
    return std::all_of(words.begin(), words.end(), [&](const QString& word) { return normalized.contains(word); });
}

// All the words have to occur in the same text. With "oak" in the name and "door" in the
// specification, a search for both finds nothing here.
bool skThumbnailPalette::MatchPartProperties(const QStringList& words, const QString& path)
{
    if (words.isEmpty())
        return false;
    QString maker, name1, name2, number1, number2, spec, sizeInfo;
    double price = 0.0, width = 0.0, depth = 0.0, height = 0.0;
    QStringList texts;
    if (ReadPartPropertyFields(path, maker, name1, name2, number1, number2, spec, price, width, depth, height,
                               sizeInfo)
        == PartFileOk) {
        texts = {name1, name2, spec, maker, number1, number2};
        // The price takes part only in a search for one word, cut to whole units: 1250.8 is
        // searched as 1250, and "25" matches it too.
        if (words.size() == 1)
            texts << QString::number(qint64(price));
    } else {
        // Without a properties block the model's own attributes stand in.
        PartModelSummary model;
        // Any result other than PartFileOk leads here. If the model gives no summary either, the
        // file does not match.
        if (!ReadPartModelSummary(path, model))
            return false;
        // The attribute's fields: name, product number, a third text and the 仕様 text.
        texts = {model.fields[0], model.fields[3], model.maker, model.fields[1], model.loadText};
        if (words.size() == 1)
            texts << model.fields[2];
    }
    return std::any_of(texts.begin(), texts.end(), [&](const QString& text) { return MatchSearchWords(text, words); });
}

// --- the search ---

void skThumbnailPalette::OnSearchButton()
{
    QWidget* mainWindow = Services().GetMainWindow();
    if (!mainWindow)
        return;
    skPartsSearch dialog(mainWindow);
    dialog.m_title = m_host.GetLayerName(m_layerNumber) + platform::ui::LoadString(kSearchTitleString);
    if (dialog.DoModal() != platform::ui::IDOK)
        return;
    SearchParts(dialog.m_keyword);
}

void skThumbnailPalette::SearchParts(const QString& keyword)
{
    // A keyword of nothing but spaces yields no words; the method then returns with the earlier
    // results untouched.
    const QStringList words = SplitSearchWords(NormalizeSearchText(keyword));
    if (words.isEmpty() || !m_grid)
        return;
    // Kept as typed, not normalized, because WriteSearchFile stores it.
    m_lastKeyword = keyword;
    m_searchResults.clear();
    // The first folder list's search entry shows the (empty) results.
    if (QComboBox* list = GetFolderList(0)) {
        // An older search entry is removed first so that there is one, at the end of the list.
        // Signals are blocked while the list changes, and OnFolderLevelChanged is then called
        // directly.
        RemoveSearchEntry();
        const QSignalBlocker block(list);
        list->addItem(SearchEntryText());
        list->setCurrentIndex(list->count() - 1);
        OnFolderLevelChanged(0);
    } else {
        ShowSearchResults();
    }

    std::unique_ptr<IPaletteProgress> progress = Services().CreateProgress();
    if (!progress) {
        platform::ui::ShowMessageBox(window(), platform::ui::LoadString(kNoMemoryString),
                                     platform::ui::messageBoxCaption(),
                                     platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
        return;
    }
    progress->SetRange(0, 100);
    progress->SetPos(0);
    progress->SetCaption(platform::ui::LoadString(kProgressCaptionString));
    progress->SetStatus(platform::ui::LoadString(kProgressTextString));
    // The walk processes events, so an enabled main window could start a second search in the
    // middle of this one. The progress window is enabled again afterwards so that it can still be
    // cancelled.
    Services().EnableMainWindow(false);
    if (QWidget* progressWindow = progress->Window())
        progressWindow->setEnabled(true);

    int scanned = 0, found = 0;
    if (skFolder* tree = GetFolderTree()) {
        m_progressTotal = tree->CountPartFiles();
        const QString root = platform::paths::toFileSystemPath(tree->GetPath());
        // Resolved once for the whole walk; IsInsideTree would otherwise work out the root anew
        // for each link.
        m_searchRoot = ResolvedPath(root);
        m_searchedFolders.clear();
        SearchFolder(words, root + QLatin1Char('/'), scanned, found, progress.get());
        m_searchedFolders.clear();
        m_searchRoot.clear();
        // After a full walk the number of files really met replaces the estimate. A cancelled walk
        // saw only a part and leaves the total alone.
        if (!progress->IsCancelled())
            m_progressTotal = scanned;
    }
    if (m_grid->GetCount() > 0) {
        m_grid->RecalcLayout();
        m_grid->verticalScrollBar()->setValue(m_grid->verticalScrollBar()->maximum());
    }
    // Also runs after a cancelled or fruitless search, so the file then holds the partial or empty
    // list.
    WriteSearchFile();
    progress->SetPos(100);
    if (found == 0)
        platform::ui::ShowMessageBox(window(), platform::ui::LoadString(kNothingFoundString),
                                     platform::ui::messageBoxCaption(),
                                     platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
    // Events that piled up are handled while the main window is still disabled, so clicks made on
    // it during the search do not take effect afterwards.
    QCoreApplication::processEvents();
    Services().EnableMainWindow(true);
}

bool skThumbnailPalette::SearchFolder(const QStringList& words, const QString& folder, int& scanned, int& found,
                                      IPaletteProgress* progress)
{
    // A folder reached a second time (through a link) is not searched again.
    const QString resolved = ResolvedPath(folder);
    if (m_searchedFolders.contains(resolved))
        return true;
    // Noted before the entries are read, so a link back to a folder further up ends the recursion
    // instead of looping.
    m_searchedFolders.insert(resolved);
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System,
                                                              QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        if (progress && scanned > 0) {
            // 30 files of 120 give 25 percent. The 64-bit product cannot overflow, and max()
            // guards against dividing by a total of zero.
            progress->SetPos(int(qint64(scanned) * 100 / std::max(1, m_progressTotal)));
            progress->SetStatus(
                FormatTableString(kProgressCountString, {QString::number(scanned), QString::number(found)}));
            QCoreApplication::processEvents();
        }
        // Tested after the events were processed, so a cancel takes effect at once. The comparison
        // lets the 1000th result in and stops before the next entry. Each calling level runs into
        // the same test at its own next entry, which unwinds the recursion.
        if (found > kMaxSearchResults || (progress && progress->IsCancelled()))
            break;
        // Only what lies inside the tree is searched, wherever a link points.
        if (entry.isSymLink() && !IsInsideTree(entry.filePath()))
            continue;
        if (entry.isDir()) {
            SearchFolder(words, entry.filePath() + QLatin1Char('/'), scanned, found, progress);
            continue;
        }
        if (entry.fileName().right(4).toUpper() != QLatin1String(".M3D"))
            continue;
        ++scanned;
        // The total grows with the count if more files turn up than were counted beforehand, which
        // keeps the percentage at 100 or below.
        m_progressTotal = std::max(m_progressTotal, scanned);
        const QString file = entry.filePath();
        // The name is tested first because it needs no file access; the properties are read only
        // if it fails. The name includes its extension, so "m3d" matches every part file.
        if (!MatchSearchWords(entry.fileName(), words) && !MatchPartProperties(words, file))
            continue;
        const QString entryPath = SearchEntryOf(file);
        // Several files can lead to the same entry, which is listed once. `scanned` therefore
        // counts files and `found` counts entries.
        if (m_searchResults.contains(entryPath))
            continue;
        m_searchResults << entryPath;
        AddSearchItem(file, entryPath);
        ++found;
    }
    return true;
}

QString skThumbnailPalette::SearchItemTitle(const QString& file) const
{
    QString name;
    if (ReadPartPropertyStrings(file, name) == PartFileOk && !name.isEmpty())
        return name;
    return QFileInfo(file).completeBaseName();
}

void skThumbnailPalette::AddSearchItem(const QString& file, const QString& entry)
{
    // A part file that cannot be read stays among the results but gets no picture.
    if (QFile readable(file); !readable.open(QIODevice::ReadOnly))
        return;
    const int index = m_grid->AddItem(SearchItemTitle(file), unsigned(-1), PicturePathOf(entry), nullptr);
    // Appended together with the grid item so that both lists stay in step. m_searchResults can be
    // longer, as it also holds the unreadable files.
    m_itemPaths << entry;
    m_grid->RecalcLayout();
    const QPoint offset(m_grid->horizontalScrollBar()->value(), m_grid->verticalScrollBar()->value());
    // The item's rectangle is in content coordinates; subtracting the scroll position gives
    // viewport coordinates. An item at 900 with the grid scrolled by 700 lies at 200.
    const QRect cell = m_grid->GetItemRect(index).translated(-offset);
    // A visible cell is painted at once, with one more cell height below it. Otherwise the grid
    // scrolls to the item two places earlier, or to the first.
    if (m_grid->viewport()->rect().intersects(cell))
        m_grid->viewport()->repaint(cell.adjusted(0, 0, 0, cell.height()));
    else
        m_grid->EnsureVisible(std::max(0, index - 2));
    m_grid->viewport()->update();
}

bool skThumbnailPalette::IsInsideTree(const QString& path)
{
    QString root = m_searchRoot;
    // Outside a search the stored root is empty and is derived from the folder tree.
    if (root.isEmpty()) {
        skFolder* tree = GetFolderTree();
        if (!tree)
            return false;
        root = ResolvedPath(platform::paths::toFileSystemPath(tree->GetPath()));
    }
    // Both paths are resolved, so a link is judged by its target. The added slash keeps a sibling
    // such as "Parts2" from passing as part of "Parts"; the root itself does not count as inside.
    return ResolvedPath(path).startsWith(root + QLatin1Char('/'));
}

bool skThumbnailPalette::WriteSearchFile()
{
    skFolder* tree = GetFolderTree();
    if (!tree)
        return false;
    const QString folder = platform::paths::toFileSystemPath(tree->GetPath() + QStringLiteral("\\SEARCH"));
    if (!QDir().mkpath(folder))
        return false;
    // The layout is the keyword, the number of results and then one stored path per line, each
    // ended by CR LF.
    QByteArray text = platform::text::toAnsi(m_lastKeyword) + "\r\n" + QByteArray::number(m_searchResults.size())
                      + "\r\n";
    for (const QString& path : m_searchResults)
        text += platform::text::toAnsi(platform::paths::toStoredPath(path)) + "\r\n";
    platform::paths::ReplacingFile file(QDir(folder).filePath(QStringLiteral("SEARCH.TXT")));
    // Commit is reached only after the file was opened and all bytes were written, so a short
    // write is not committed.
    return file.Open() && file.File().write(text) == text.size() && file.Commit();
}
