/*
 * Shows a scrolling grid of pictures with titles, selects an item on a click and reports presses,
 * drags and other activity to its owner. An item is one position in seven parallel lists, which
 * therefore have to grow and shift together. RecalcLayout works out cell size, columns and scroll
 * range, which drawing, hit testing and scrolling share. Painting takes missing pictures from the
 * ThumbnailCache by path or requests them, and a finished one comes back through OnThumbnailReady.
 * Notifications are queued, so the owner hears of them after the event handler has ended.
 */
#include "palettes/CTitledPicsWnd.h"

#include "palettes/PaletteServices.h"
#include "palettes/PaletteText.h"
#include "planview/commands/DropClassifier.h"
#include "palettes/ThumbnailCache.h"

#include "platform/ui/Strings.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QUrl>

#include <algorithm>
#include <stdexcept>

namespace {
constexpr unsigned kGridFaceString = 37102;
constexpr int kLeftDragSlop = 4;
constexpr int kRightDragSlop = 8;
} // namespace

CTitledPicsWnd::CTitledPicsWnd(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::Box);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(true);
    viewport()->setBackgroundRole(QPalette::Base);
    setAcceptDrops(true);
    // Queued, so a finished picture is handled from the event loop and not in the middle of a
    // paintEvent that asked for it.
    connect(&ThumbnailCache::Instance(), &ThumbnailCache::ready, this, &CTitledPicsWnd::OnThumbnailReady,
            Qt::QueuedConnection);
}

CTitledPicsWnd::~CTitledPicsWnd()
{
    RemoveAll();
}

bool CTitledPicsWnd::Create(const QRect& rect, QWidget* parent, int controlId)
{
    // The font has to be ready before RecalcLayout, which measures the titles with it.
    m_font = QFont(platform::ui::LoadString(kGridFaceString));
    m_font.setPixelSize(kTitleFontHeight);
    if (parent)
        setParent(parent);
    setGeometry(rect);
    m_controlId = controlId;
    setProperty("controlId", controlId);
    m_firstPaintPending = true;
    show();
    RecalcLayout();
    return true;
}

// Answers the new index. A picture given here marks the item as loaded, even if the image is null,
// and it is then not requested; without one, painting fetches it by path. m_layoutDone is left as
// it is, so after a first layout the owner has to call RecalcLayout.
int CTitledPicsWnd::AddItem(const QString& title, unsigned value, const QString& picturePath, const QImage* picture)
{
    m_kinds.push_back(1);
    m_loaded.push_back(picture ? 1 : 0);
    m_paths.push_back(picturePath);
    m_titles.push_back(title);
    m_secondTexts.push_back(m_titleMode == 1 && picture && !m_sizeFormat.isEmpty()
                                ? ReadThumbnail(picturePath, {}, m_sizeFormat).sizeText
                                : QString());
    m_pictures.push_back(picture ? *picture : QImage());
    m_values.push_back(value);
    return GetCount() - 1;
}

void CTitledPicsWnd::InsertItem(const QString& title, unsigned value, const QString& picturePath, int index)
{
    // An index outside the list is pulled to its ends: with 4 items, 10 inserts at 4 and -1 at 0.
    const size_t at = size_t(std::clamp(index, 0, GetCount()));
    m_kinds.insert(m_kinds.begin() + at, 1);
    m_loaded.insert(m_loaded.begin() + at, 0);
    m_paths.insert(m_paths.begin() + at, picturePath);
    m_titles.insert(m_titles.begin() + at, title);
    m_secondTexts.insert(m_secondTexts.begin() + at, QString());
    m_pictures.insert(m_pictures.begin() + at, QImage());
    m_values.insert(m_values.begin() + at, value);
}

void CTitledPicsWnd::RemoveAll()
{
    m_kinds.clear();
    m_loaded.clear();
    m_paths.clear();
    m_titles.clear();
    m_secondTexts.clear();
    m_pictures.clear();
    m_values.clear();
    // The next painting with items lays them out anew. m_selection keeps its number, so its users
    // check it against the count.
    m_layoutDone = false;
}

// -1 clears the selection; other indices out of range are ignored. Both items are repainted, but
// the owner is told only of a real change.
void CTitledPicsWnd::SetSelection(int index)
{
    if (index != -1 && (index < 0 || index >= GetCount()))
        return;
    const int old = m_selection;
    m_selection = index;
    if (old >= 0 && old < GetCount())
        UpdateItemArea(old);
    if (index >= 0)
        UpdateItemArea(index);
    if (old != index)
        NotifyParent(SelectionChanged);
}

void CTitledPicsWnd::EnsureVisible(int index)
{
    if (index < 0 || index >= GetCount())
        return;
    RecalcLayout();
    const int rowHeight = m_cell.height() + 2;
    if (rowHeight <= 0)
        return;
    const QRect item = GetItemRect(index);
    QScrollBar* bar = verticalScrollBar();
    const int top = bar->value();
    const int bottom = top + viewport()->height();
    // Both branches land on whole rows. With rows of 100, a view 250 high and row 3's picture from
    // 306 to 366, a bar at 0 moves to (116 / 100 + 1) * 100 = 200, and a bar at 400 moves back to
    // 300.
    if (item.top() < top)
        bar->setValue(item.top() / rowHeight * rowHeight);
    else if (item.bottom() + 1 + (m_titleMode == 1 ? kTitleModeOffset : 0) > bottom)
        bar->setValue(((item.bottom() + 1 - viewport()->height()) / rowHeight + 1) * rowHeight);
}

QString CTitledPicsWnd::GetItemTitle(int index) const
{
    if (index < 0 || index >= GetCount())
        throw std::invalid_argument("picture grid item index out of range");
    return m_titles[size_t(index)];
}

QString CTitledPicsWnd::GetPicturePath(int index) const
{
    return index >= 0 && index < GetCount() ? m_paths[size_t(index)] : QString();
}

QString CTitledPicsWnd::GetSecondText(int index) const
{
    return index >= 0 && index < GetCount() ? m_secondTexts[size_t(index)] : QString();
}

bool CTitledPicsWnd::IsItemLoaded(int index) const
{
    return index >= 0 && index < GetCount() && m_loaded[size_t(index)];
}

QImage CTitledPicsWnd::GetItemPicture(int index) const
{
    return IsItemLoaded(index) ? m_pictures[size_t(index)] : QImage();
}

QRect CTitledPicsWnd::GetItemRect(int index) const
{
    // The picture's rectangle in the scrolled content, not in the window. Stretched cells lie edge
    // to edge and the picture takes what margins and title leave; other cells have gaps of 4 and
    // 2. With three columns and such cells of 100 by 90, item 4 is in column 1, row 1, at 110, 98.
    const int columns = int(std::max(1u, m_columns));
    const int column = index % columns, row = index / columns;
    if (m_stretch) {
        const int text = kTitleLines * QFontMetrics(m_font).height();
        const int left = column * m_cell.width() + m_stretchMargin, top = row * m_cell.height() + m_stretchMargin;
        return QRect(QPoint(left, top), QPoint(left + m_cell.width() - 2 * m_stretchMargin,
                                               top + m_cell.height() - 2 * m_stretchMargin - text));
    }
    const int left = column * (m_cell.width() + 4) + 6, top = row * (m_cell.height() + 2) + 6;
    return QRect(left, top, m_pictureWidth, m_pictureHeight);
}

QPoint CTitledPicsWnd::ScrollOffset() const
{
    return {0, verticalScrollBar()->value()};
}

int CTitledPicsWnd::HitTest(QPoint point) const
{
    if (GetCount() == 0 || m_cell.width() <= 0 || m_cell.height() < 0)
        return -1;
    const QPoint at = point + ScrollOffset();
    // Integer division would turn a slightly negative offset into column or row 0, so points
    // before the grid are refused first.
    if (at.x() - 6 < 0 || at.y() - 4 < 0)
        return -1;
    const unsigned column = unsigned((at.x() - 6) / (m_cell.width() + 4));
    if (column >= m_columns)
        return -1;
    // A cell with its gap counts as a whole, title included: with three columns and cells of 100
    // by 90, the content point 115, 100 gives column 109 / 104 = 1, row 96 / 92 = 1 and so item 4.
    const int index = int(column + m_columns * unsigned((at.y() - 4) / (m_cell.height() + 2)));
    return index < GetCount() ? index : -1;
}

// Counts in cells without gaps from the content's corner, unlike HitTest: with cells 100 wide, x =
// 100 is column 1 here and column 0 there.
int CTitledPicsWndLayout::HitTestRight(QPoint point) const
{
    const QSize cell = GetCellSize();
    if (GetCount() == 0 || cell.width() <= 0 || cell.height() <= 0)
        return -1;
    const QPoint at = point + QPoint(0, verticalScrollBar()->value());
    if (at.x() < 0 || at.y() < 0)
        return -1;
    const int column = at.x() / cell.width();
    if (column >= GetColumns())
        return -1;
    const int index = column + GetColumns() * (at.y() / cell.height());
    return index < GetCount() ? index : -1;
}

// The owner's slots run after the handler, so they can change the list without disturbing it, and
// notifications arrive in the order they were sent. One still waiting when the window is destroyed
// is dropped.
void CTitledPicsWnd::NotifyParent(int code)
{
    QMetaObject::invokeMethod(this, [this, code] { emit notify(code); }, Qt::QueuedConnection);
}

QSize CTitledPicsWnd::ItemPictureSize(int index) const
{
    if (m_loaded[size_t(index)] && !m_pictures[size_t(index)].isNull())
        return m_pictures[size_t(index)].size();
    return {m_pictureWidth, m_pictureHeight};
}

void CTitledPicsWnd::RecalcLayout()
{
    int available = viewport()->width();
    // A range of 0 means the bar is hidden. Its width is set aside beforehand, so the columns do
    // not change when it appears: a view of 300 with a bar of 16 leaves 282.
    if (verticalScrollBar()->maximum() == 0)
        available -= style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2;
    available = std::max(available, 1);
    // A title's numbers and sizes are never broken: the titles take the width of the widest.
    const QFontMetrics metrics(m_font);
    m_titleWidth = 0;
    for (const QString& title : m_titles)
        m_titleWidth = std::max(m_titleWidth, UnbreakableWidth(title, metrics));
    m_titleWidth = std::min(m_titleWidth, available - 12);
    if (m_cellWidth == -1 || m_cellHeight == -1) {
        if (GetCount() == 0)
            return;
        int widest = m_titleWidth, tallest = 0;
        for (int i = 0; i < GetCount(); ++i) {
            const QSize size = ItemPictureSize(i);
            widest = std::max(widest, size.width());
            tallest = std::max(tallest, size.height());
        }
        // Narrower than one picture: one column.
        m_columns = unsigned(std::max(1, available / (widest + 12)));
        // The width is shared out among the columns: with 282 available and a widest picture of 80
        // there are 282 / 92 = 3 columns of 94.
        m_cell = QSize(available / int(m_columns), tallest + 12 + kTitleLines * metrics.height());
    } else {
        // The owner's cell grows to hold its picture and a title of kTitleLines lines.
        const int titled = m_pictureHeight + 4 + kTitleLines * metrics.lineSpacing();
        m_cell = QSize(std::max(m_cellWidth, m_titleWidth), std::max(m_cellHeight, titled));
        m_columns = unsigned(std::max(1, available / std::max(1, m_cell.width())));
    }
    UpdateScrollSizes();
}

void CTitledPicsWnd::UpdateScrollSizes()
{
    if (m_cell.width() <= 0)
        return;
    // Rounded up to whole rows: 7 items in 3 columns take (7 + 2) / 3 = 3. With cells 90 high that
    // is 3 * 92 + 4 = 280, so a view 250 high scrolls from 0 to 30.
    const int rows = (GetCount() + int(m_columns) - 1) / int(m_columns);
    const int total = rows * (m_cell.height() + 2) + 4;
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, std::max(0, total - viewport()->height()));
    bar->setPageStep(std::max(1, viewport()->height()));
    bar->setSingleStep(std::max(1, m_cell.height()));
    m_layoutDone = true;
}

void CTitledPicsWnd::resizeEvent(QResizeEvent* event)
{
    NotifyParent(Activity);
    QAbstractScrollArea::resizeEvent(event);
    // Cells of a fixed size take the new width's columns (the grid is laid out before it is
    // first shown, at no width of its own); cells sized by their pictures only when asked.
    if (m_relayoutOnSize || (m_cellWidth != -1 && m_cellHeight != -1))
        RecalcLayout();
    else
        UpdateScrollSizes();
}

void CTitledPicsWnd::scrollContentsBy(int, int)
{
    NotifyParent(Activity);
    viewport()->update();
}

namespace {

// The kinds of character a title's words are made of: a run of one kind is one word.
enum class TitleScript { Blank, Katakana, Kanji, Hiragana, Other };

TitleScript TitleScriptOf(QChar c)
{
    const char16_t u = c.unicode();
    if (c.isSpace() || u == u'\u3000')
        return TitleScript::Blank;
    if ((u >= 0x30A0 && u <= 0x30FF) || (u >= 0xFF66 && u <= 0xFF9F))
        return TitleScript::Katakana;
    if (u >= 0x3040 && u <= 0x309F)
        return TitleScript::Hiragana;
    if ((u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF) || u == 0x3005)
        return TitleScript::Kanji;
    return TitleScript::Other;
}

// The title cut into words and the blanks between them, in order.
QStringList TitleWords(const QString& title)
{
    // Blanks are words of their own, and no word is empty, so BreakTitle can read a word's first
    // character. 木製テーブル W10 gives 木製, テーブル, a blank and W10.
    QStringList words;
    for (qsizetype i = 0; i < title.size();) {
        const TitleScript script = TitleScriptOf(title[i]);
        qsizetype end = i + 1;
        while (end < title.size() && TitleScriptOf(title[end]) == script)
            ++end;
        words << title.mid(i, end - i);
        i = end;
    }
    return words;
}

// Which characters of a text belong to a number or size, which is never broken: digits, a
// letter just before a digit (W1000, D700), and "×", "." or "," between a digit and a digit or
// such a letter (W1000×D700, 1,200, 2.5).
std::vector<bool> UnbreakableCharacters(const QString& text)
{
    // Both tests answer false outside the text, so the neighbours below can be asked for without
    // checking the ends.
    const auto digit = [&text](qsizetype i) { return i >= 0 && i < text.size() && text[i].isDigit(); };
    const auto letter = [&text](qsizetype i) {
        // Kana and Kanji are letters to Qt as well; the script test keeps them from being tied to
        // a digit that follows.
        return i >= 0 && i < text.size() && text[i].isLetter() && TitleScriptOf(text[i]) == TitleScript::Other;
    };
    std::vector<bool> kept(size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool joiner = c == u'×' || c == u'.' || c == u',';
        // In W10×D7 the × follows a digit and stands before D and 7, so the six characters form
        // one run. In 2.5m the m is left out, since no digit follows it.
        kept[size_t(i)] = digit(i) || (letter(i) && digit(i + 1))
                          || (joiner && digit(i - 1) && (digit(i + 1) || (letter(i + 1) && digit(i + 2))));
    }
    return kept;
}

// The longest start of a line that fits the width and ends outside an unbreakable run; a run
// wider than the width alone is cut where it must be. At least one character.
qsizetype FittingStart(const QString& line, const QFontMetrics& metrics, int width)
{
    const std::vector<bool> kept = UnbreakableCharacters(line);
    qsizetype fits = line.size();
    while (fits > 1 && metrics.horizontalAdvance(line.left(fits)) > width)
        --fits;
    // Steps back to a place where a break is allowed. In ABW1000 with room for 5 characters, cuts
    // at 5, 4 and 3 fall inside W1000, so the cut is at 2. The size test comes first because kept
    // has no entry at the line's end.
    for (qsizetype cut = fits; cut > 0; --cut)
        if (cut == line.size() || !kept[size_t(cut - 1)] || !kept[size_t(cut)])
            return cut;
    return fits;
}

} // namespace

int CTitledPicsWnd::UnbreakableWidth(const QString& title, const QFontMetrics& metrics)
{
    const std::vector<bool> kept = UnbreakableCharacters(title);
    int widest = 0;
    for (qsizetype i = 0; i < title.size();) {
        qsizetype end = i;
        while (end < title.size() && kept[size_t(end)])
            ++end;
        if (end > i)
            widest = std::max(widest, metrics.horizontalAdvance(title.mid(i, end - i)));
        i = end + 1;
    }
    return widest;
}

QString CTitledPicsWnd::BreakTitle(const QString& title, const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(title) <= width)
        return title;
    QStringList lines{QString()};
    for (const QString& word : TitleWords(title)) {
        // Fetched again for each word, since appending a line can move the strings in the list.
        QString& line = lines.back();
        if (TitleScriptOf(word[0]) == TitleScript::Blank) {
            if (!line.isEmpty())
                line += word;
            continue;
        }
        // The last allowed line takes the remaining words whatever their width; the loop below
        // shortens it.
        if (line.isEmpty() || metrics.horizontalAdvance(line + word) <= width || lines.size() == kTitleLines) {
            line += word;
            continue;
        }
        line = line.trimmed();
        lines << word;
    }
    // A word wider than a line is cut outside its numbers and sizes where it can, and the last
    // line ends with an ellipsis.
    for (qsizetype i = 0; i < lines.size() && i < kTitleLines; ++i) {
        const QString line = lines[i];
        if (metrics.horizontalAdvance(line) <= width)
            continue;
        if (i + 1 == kTitleLines) {
            lines[i] = metrics.elidedText(line, Qt::ElideRight, width);
            break;
        }
        const qsizetype fits = FittingStart(line, metrics, width);
        lines[i] = line.left(fits);
        // The rest becomes the next line and is tested in its turn, which may push the list past
        // kTitleLines.
        lines.insert(i + 1, line.mid(fits));
    }
    while (lines.size() > kTitleLines) {
        lines[kTitleLines - 1] = metrics.elidedText(lines[kTitleLines - 1] + QChar(0x2026), Qt::ElideRight, width);
        lines.removeLast();
    }
    return lines.join(QStringLiteral("\r\n"));
}

// The path, size and format have to stay the same as those TakeCachedPicture looks up.
void CTitledPicsWnd::RequestPicture(int index, bool visible)
{
    ThumbnailCache::Instance().Request(m_paths[size_t(index)], {m_pictureWidth, m_pictureHeight},
                                       m_titleMode == 1 ? m_sizeFormat : QString(), visible ? 1 : 0);
}

bool CTitledPicsWnd::TakeCachedPicture(int index)
{
    const auto cached = ThumbnailCache::Instance().Find(m_paths[size_t(index)], {m_pictureWidth, m_pictureHeight},
                                                        m_titleMode == 1 ? m_sizeFormat : QString());
    if (!cached)
        return false;
    m_pictures[size_t(index)] = cached->picture;
    m_loaded[size_t(index)] = 1;
    if (m_readTitles && !cached->name.isEmpty()) {
        // A title read from its file may hold a size wider than the cells, or have held the
        // widest: the cells are laid out again for the titles as they are now.
        const QFontMetrics metrics(m_font);
        QString& title = m_titles[size_t(index)];
        const int before = UnbreakableWidth(title, metrics), after = UnbreakableWidth(cached->name, metrics);
        title = cached->name;
        // With m_titleWidth at 60, a change from 30 to 40 matters to no cell, one from 30 to 70
        // needs wider cells, and one from 60 to 40 may let them shrink. The layout is put off to
        // the next painting because this can run inside paintEvent's loop, where the cells must
        // not move.
        if (after != before && (after > m_titleWidth || before >= m_titleWidth)) {
            m_layoutDone = false;
            viewport()->update();
        }
    }
    if (m_titleMode == 1)
        m_secondTexts[size_t(index)] = cached->sizeText;
    return true;
}

void CTitledPicsWnd::OnThumbnailReady(const QString& path)
{
    // Several items may share a path, so the search does not stop at the first.
    for (int i = 0; i < GetCount(); ++i)
        if (!m_loaded[size_t(i)] && m_paths[size_t(i)] == path && TakeCachedPicture(i))
            UpdateItemArea(i);
}

void CTitledPicsWnd::UpdateItemArea(int index)
{
    const QRect item = GetItemRect(index);
    QRect area = item.adjusted(-2, -2, 2 + TitleWidth(item) - item.width(), 2 + m_cell.height());
    if (m_titleMode == 1)
        area.adjust(0, 0, 0, kTitleModeOffset);
    viewport()->update(area.translated(-ScrollOffset()));
}

void CTitledPicsWnd::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    if (GetCount() == 0)
        return;
    if (!m_layoutDone)
        RecalcLayout();
    // Read after the layout, which can change the bar's range and with it the value.
    const QPoint offset = ScrollOffset();
    painter.translate(-offset);
    painter.setFont(m_font);
    const QRect visible = event->rect().translated(offset);
    const QFontMetrics metrics(m_font);
    for (int i = 0; i < GetCount(); ++i) {
        QRect picture = GetItemRect(i);
        const bool shown = picture.intersects(visible) || picture.adjusted(0, 0, 0, m_cell.height()).intersects(visible);
        // Items out of view are requested as well, marked as not visible, so their pictures can be
        // there before they are scrolled to.
        if (!m_loaded[size_t(i)] && !TakeCachedPicture(i))
            RequestPicture(i, shown);
        // In title mode 1 the title stands where the picture would be, the picture moves down by
        // kTitleModeOffset and the second text goes under it.
        if (m_titleMode == 1) {
            painter.drawText(picture, Qt::AlignCenter | Qt::TextWordWrap, m_titles[size_t(i)]);
            picture.translate(0, kTitleModeOffset);
        }
        if (!shown)
            continue;
        const QImage& image = m_pictures[size_t(i)];
        if (m_loaded[size_t(i)] && !image.isNull()) {
            if (m_stretch)
                painter.drawImage(picture, image);
            else
                painter.drawImage(picture.topLeft(), image);
        }
        // The title stands under its picture, as wide as the widest number of the titles.
        const QRect text(QPoint(picture.left(), picture.bottom() + 2),
                         QPoint(picture.left() + TitleWidth(picture) - 1, picture.top() + 2 * m_cell.height()));
        const QString label = m_titleMode == 1 ? m_secondTexts[size_t(i)]
                                               : BreakTitle(m_titles[size_t(i)], metrics, text.width());
        painter.drawText(text, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                         QString(label).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
    // Drawn after the items so that no neighbour covers it. If a title read in the loop upset the
    // layout, the frame waits for the repaint already asked for.
    if (m_layoutDone && m_selection >= 0 && m_selection < GetCount()) {
        QRect frame = GetItemRect(m_selection).adjusted(-1, -1, 1, 1);
        if (m_titleMode == 1)
            frame.translate(0, kTitleModeOffset);
        painter.setPen(QPen(QColor(255, 0, 0), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(frame);
    }
    if (m_firstPaintPending) {
        m_firstPaintPending = false;
        emit firstPainted();
    }
}

void CTitledPicsWnd::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        NotifyParent(Activity);
        const int index = HitTest(point);
        if (index < 0)
            return;
        const bool changed = index != m_selection;
        const int old = m_selection;
        m_selection = index;
        if (old >= 0 && old < GetCount())
            UpdateItemArea(old);
        UpdateItemArea(index);
        NotifyParent(LeftPressed);
        if (changed)
            NotifyParent(SelectionChanged);
        // The viewport holds the grab: the scroll area itself passes mouse events on unhandled.
        viewport()->grabMouse();
        m_leftTracking = true;
        m_leftPoint = point;
    } else if (event->button() == Qt::RightButton) {
        if (!TracksRightMiss())
            NotifyParent(Activity);
        // When TracksRightMiss is true, a press beside the items is tracked too, and its drag or
        // release is reported without a RightPressed before it.
        const int index = HitTestRight(point);
        if (index < 0 && !TracksRightMiss())
            return;
        if (index >= 0) {
            // While the left button is held, a right press moves the selection but sends
            // RightPressedWhileLeft in place of RightPressed, and no SelectionChanged.
            const bool changed = index != m_selection && !m_leftTracking;
            const int old = m_selection;
            m_selection = index;
            if (old >= 0 && old < GetCount())
                UpdateItemArea(old);
            UpdateItemArea(index);
            NotifyParent(m_leftTracking ? RightPressedWhileLeft : RightPressed);
            if (changed)
                NotifyParent(SelectionChanged);
        }
        viewport()->grabMouse();
        m_rightTracking = true;
        m_rightPoint = point;
    }
}

void CTitledPicsWnd::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const bool inside = viewport()->rect().contains(point);
    if (m_leftTracking) {
        // A press becomes a drag when the pointer leaves the view or moves more than 4 pixels in x
        // or y: 4 is still a click, 5 is a drag.
        if (inside && std::abs(point.x() - m_leftPoint.x()) <= kLeftDragSlop
            && std::abs(point.y() - m_leftPoint.y()) <= kLeftDragSlop)
            return;
        viewport()->releaseMouse();
        m_leftTracking = m_rightTracking = false;
        NotifyParent(LeftDragBegun);
    } else if (m_rightTracking) {
        if (inside && std::abs(point.x() - m_rightPoint.x()) <= kRightDragSlop
            && std::abs(point.y() - m_rightPoint.y()) <= kRightDragSlop)
            return;
        viewport()->releaseMouse();
        m_rightTracking = false;
        NotifyParent(RightDragBegun);
    }
}

void CTitledPicsWnd::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // Tracking has already ended if a drag began, so a drag is not followed by LeftReleased.
        if (m_leftTracking) {
            viewport()->releaseMouse();
            NotifyParent(LeftReleased);
        }
        m_leftTracking = false;
    } else if (event->button() == Qt::RightButton) {
        if (m_rightTracking) {
            viewport()->releaseMouse();
            NotifyParent(RightReleased);
        }
        m_rightTracking = false;
    }
}

void CTitledPicsWnd::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Qt sends this event in place of the second press, so no LeftPressed goes out for it, and the
    // selection is not touched here.
    NotifyParent(Activity);
    NotifyParent(DoubleClicked);
}

void CTitledPicsWnd::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    QScrollBar* bar = verticalScrollBar();
    const int delta = event->angleDelta().y();
    // One wheel event moves one step, a cell's height, however large its delta is.
    if (delta <= 0 && bar->value() < bar->maximum())
        bar->setValue(bar->value() + bar->singleStep());
    else if (delta > 0 && bar->value() > 0)
        bar->setValue(bar->value() - bar->singleStep());
    viewport()->update();
    event->accept();
}

QString CTitledPicsWnd::DropUrl(const QMimeData* data) const
{
    // An empty answer means the drop is refused; entering, moving and dropping share this test, so
    // they agree.
    if (!m_acceptsDrops || !data)
        return {};
    const DropClassifier::DropData drop = DropClassifier::Classify(*data);
    return drop.kind == DropClassifier::DropKind::Link ? drop.link : QString();
}

void CTitledPicsWnd::dragEnterEvent(QDragEnterEvent* event)
{
    NotifyParent(Activity);
    if (!DropUrl(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void CTitledPicsWnd::dragMoveEvent(QDragMoveEvent* event)
{
    NotifyParent(Activity);
    if (!DropUrl(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void CTitledPicsWnd::dragLeaveEvent(QDragLeaveEvent*)
{
    NotifyParent(Activity);
}

void CTitledPicsWnd::dropEvent(QDropEvent* event)
{
    const QString url = DropUrl(event->mimeData());
    if (url.isEmpty()) {
        event->ignore();
        return;
    }
    m_droppedUrl = url;
    event->acceptProposedAction();
    // The download runs its dialog after the drop has been answered, so the dragging program
    // is not kept waiting.
    QMetaObject::invokeMethod(this, &CTitledPicsWnd::DownloadDroppedUrl, Qt::QueuedConnection);
}

void CTitledPicsWnd::DownloadDroppedUrl()
{
    NotifyParent(Activity);
    // DownloadStored goes out only when the service answers true; otherwise the owner gets just
    // the Activity.
    if (PaletteServices::Get().DownloadToExtractFolder(m_droppedUrl))
        NotifyParent(DownloadStored);
}
