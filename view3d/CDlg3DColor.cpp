/*
 * Lists the sample files below a colour or a texture folder and carries samples to and from the 3D
 * view. Choosing a kind or a folder refills the list. Dragging a row onto the view replaces the
 * object hit by a clone with the new sample; the eyedropper goes the other way and selects the row
 * of the sample a clicked face uses. Both gestures grab the mouse, so the dialog also gets the
 * press or release made over the view, and both call EndCapture() before they look up the object.
 */
#include "view3d/CDlg3DColor.h"

#include "core/AppColorTable.h"
#include "core/ModelServices.h"
#include "core/skColor.h"
#include "core/skColorArray.h"
#include "core/skPrimitive.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "parts/folders/skFolder.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"
#include "uikit/ColorListCtrl.h"
#include "view3d/skViewChild.h"
#include "view3d/skViewFrame.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMouseEvent>

namespace {

constexpr unsigned kColourEntry = 39048;  // "色"
constexpr unsigned kTextureEntry = 39049; // "模様(テクスチャ)"
constexpr int kBitmapHeader = 14;

QStringList filesOf(const QString& folder, const QString& suffix)
{
    // QDir matches name filters without regard to case unless told otherwise, so *.bmp also finds
    // OAK.BMP.
    return QDir(folder).entryList({QStringLiteral("*.") + suffix}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

// Null when there is no document or it is of another class; callers have to test for it.
CCorbelDoc* document() { return dynamic_cast<CCorbelDoc*>(ModelServices::Document()); }

} // namespace

CDlg3DColor::CDlg3DColor(skViewFrame* frame) : CDialog(IDD, frame), m_frame(frame) {}

QStringList CDlg3DColor::TabFolders(const QString& folder)
{
    // An empty path is caught here because QDir would take it for the current folder and list
    // that.
    return folder.isEmpty() ? QStringList() : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

QImage CDlg3DColor::ReadSampleBitmap(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray header = file.read(kBitmapHeader);
    if (header.size() < kBitmapHeader || !header.startsWith("BM"))
        return {};
    const auto* bytes = reinterpret_cast<const uchar*>(header.constData());
    // Bytes 2 to 5 hold the bitmap's size, low byte first: 36 0C 00 00 gives 0x0C36, which is
    // 3126.
    const quint32 size = quint32(bytes[2]) | quint32(bytes[3]) << 8 | quint32(bytes[4]) << 16 | quint32(bytes[5]) << 24;
    // The size is about to serve as a read length, so it must cover at least the header and not
    // exceed the file.
    if (size < quint32(kBitmapHeader) || qint64(size) > file.size())
        return {};
    file.seek(0);
    // Only the stated number of bytes is decoded, so a sample file may carry further data behind
    // its picture.
    return QImage::fromData(file.read(size), "BMP");
}

// The result follows m_textureMode, so the mode has to be set before this is called. Without a
// host the path is empty, and TabFolders() then returns no folders.
QString CDlg3DColor::SampleFolder() const
{
    IColorTableHost* host = AppColorTable::Host();
    return host ? (m_textureMode ? host->GetTextureFolder() : host->GetColorFolder()) : QString();
}

bool CDlg3DColor::OnInitDialog()
{
    m_list = new CColorListCtrl;
    ReplaceDlgItem(IDC_LIST, m_list);
    // An item view receives its mouse events at the viewport, so the filter that starts a drag is
    // installed there and not on the list.
    m_list->viewport()->installEventFilter(this);
    CDialog::OnInitDialog();
    m_list->InitColumns();
    if (auto* kinds = GetDlgItemAs<QComboBox>(IDC_KIND)) {
        kinds->addItem(platform::ui::LoadString(kColourEntry));
        kinds->addItem(platform::ui::LoadString(kTextureEntry));
    }
    if (auto* eyedropper = GetDlgItemAs<QAbstractButton>(IDC_EYEDROPPER))
        eyedropper->setCheckable(true);
    ShowKind(false, 0);
    MapNotify(IDC_KIND, platform::ui::Notify::SelChange, [this] {
        const auto* kinds = GetDlgItemAs<QComboBox>(IDC_KIND);
        ShowKind(kinds && kinds->currentIndex() == 1, 0);
    });
    MapNotify(IDC_FOLDER, platform::ui::Notify::SelChange, [this] { FillList(); });
    MapNotify(IDC_EYEDROPPER, platform::ui::Notify::Clicked, [this] {
        // The flag stays set until the next left press, which the mouse grab brings to this dialog
        // even when it is made over the 3D view.
        m_eyedropper = true;
        // The click has already toggled the checkable button, so its state is set outright to
        // match the flag.
        if (auto* eyedropper = GetDlgItemAs<QAbstractButton>(IDC_EYEDROPPER))
            eyedropper->setChecked(true);
        grabMouse(Qt::CrossCursor);
    });
    return true;
}

void CDlg3DColor::ShowKind(bool textures, int folder)
{
    m_textureMode = textures;
    if (auto* kinds = GetDlgItemAs<QComboBox>(IDC_KIND))
        kinds->setCurrentIndex(textures ? 1 : 0);
    const QString root = SampleFolder();
    m_tabs = TabFolders(root);
    if (auto* folders = GetDlgItemAs<QComboBox>(IDC_FOLDER)) {
        // Signals are blocked while the box is rebuilt, so the list is filled once, by the call at
        // the end, and not for intermediate selections.
        const QSignalBlocker block(folders);
        folders->clear();
        for (const QString& tab : m_tabs)
            folders->addItem(ReadFolderTabName(QDir(root).filePath(tab), tab));
        // A number past the end selects nothing, as 0 does when the root has no folders;
        // FillList() then leaves the list empty.
        folders->setCurrentIndex(folder < folders->count() ? folder : -1);
    }
    FillList();
}

void CDlg3DColor::FillList()
{
    if (!m_list)
        return;
    m_list->clear(); // the rows take their records with them
    const auto* folders = GetDlgItemAs<QComboBox>(IDC_FOLDER);
    const int tab = folders ? folders->currentIndex() : -1;
    if (tab < 0 || tab >= m_tabs.size())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString folder = QDir(SampleFolder()).filePath(m_tabs[tab]);
    const int side = m_textureMode ? 32 : 64;
    const std::pair<QString, int> kinds[] = {{QStringLiteral("cwc"), ColourSample},
                                             {QStringLiteral("bmp"), TexturePicture},
                                             {QStringLiteral("mtb"), MaterialFile}};
    for (const auto& [suffix, kind] : kinds) {
        // Colour mode keeps only the cwc files; texture mode skips those and takes the bmp files,
        // then the mtb files.
        if ((kind == ColourSample) == m_textureMode)
            continue;
        for (const QString& file : filesOf(folder, suffix)) {
            const QImage picture = ReadSampleBitmap(QDir(folder).filePath(file));
            // A file without a readable picture gets no row.
            if (picture.isNull())
                continue;
            auto record = std::make_unique<ColorListItem>();
            record->name = QFileInfo(file).completeBaseName();
            record->picture = picture.scaled(side, side);
            // Folder and file are joined by a backslash, the separator at which PickSample()
            // splits a stored name.
            record->secondText = m_tabs[tab] + QLatin1Char('\\') + file;
            record->placement = kind;
            m_list->AddItem(std::move(record));
        }
    }
    QApplication::restoreOverrideCursor();
}

void CDlg3DColor::EnableControls(bool enable)
{
    for (const unsigned id : {IDC_LIST, IDC_KIND, IDC_FOLDER, IDC_EYEDROPPER})
        if (QWidget* control = GetDlgItem(id))
            control->setEnabled(enable);
    setEnabled(enable);
}

QPoint CDlg3DColor::ViewPoint(const QPoint& globalPoint) const
{
    // Without a view the point is (-1, -1), which lies outside every widget's rectangle, so it can
    // hit nothing.
    return m_frame && m_frame->View() ? m_frame->View()->mapFromGlobal(globalPoint) : QPoint(-1, -1);
}

// Returns the primitive that owns the 3D group under the point and passes the handle of the part
// that was hit back through object. Null means that the view or document is missing, the point is
// outside the view, or nothing was found there.
skPrimitive* CDlg3DColor::HitObject(const QPoint& viewPoint, platform::engine3d::Handle& object) const
{
    skViewChild* view = m_frame ? m_frame->View() : nullptr;
    CCorbelDoc* doc = document();
    platform::engine3d::Handle group = platform::engine3d::kNoGroup;
    object = platform::engine3d::kNoGroup;
    if (!view || !doc || !view->rect().contains(viewPoint) || !view->GetPartsIDFromPoint(group, object, viewPoint.x(), viewPoint.y()))
        return nullptr;
    return doc->FindPrimitiveBy3DObject(group);
}

bool CDlg3DColor::DropSample(int row, const QPoint& viewPoint)
{
    const ColorListItem* record = m_list ? m_list->ItemAt(row) : nullptr;
    skColorArray* table = AppColorTable::Table();
    // HitObject() fills this handle. When it is not called, primitive is null and the method
    // returns before the handle is read.
    platform::engine3d::Handle object;
    skPrimitive* primitive = record && table ? HitObject(viewPoint, object) : nullptr;
    CCorbelDoc* doc = document();
    skPrimitiveList* list = doc ? doc->GetPrimitiveList() : nullptr;
    if (!primitive || !list)
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int index = table->AddColor(record->placement, record->secondText, record->name);
    bool done = false;
    // A negative index means the table did not take the sample: the object stays as it is and no
    // undo step is opened.
    if (index >= 0) {
        // One undo step: the object is replaced by a clone with the face's new sample.
        list->NextStep();
        // The clone is coloured with the handle picked on the old object and only then takes its
        // place. After ReplacePrimitive() the old pointer is not used again.
        skPrimitive* clone = primitive->Clone();
        doc->Delete3DObject(*primitive);
        clone->SetFaceColor(skFacePick{index, object});
        doc->ReplacePrimitive(*primitive, clone);
        // The wall updates follow the replacement, so they work on the list that contains the
        // clone, and they precede the refresh that shows the result.
        list->UpdateWallJoints(nullptr);
        list->RecalcWallConnections(nullptr, 0);
        doc->RefreshViews();
        doc->SetModifiedFlag();
        done = true;
    }
    // The view is redrawn and given the focus even when the table refused the sample.
    if (m_frame && m_frame->View()) {
        m_frame->View()->Redraw();
        m_frame->activateWindow();
        m_frame->View()->setFocus();
    }
    QApplication::restoreOverrideCursor();
    return done;
}

bool CDlg3DColor::PickSample(const QPoint& viewPoint)
{
    platform::engine3d::Handle object;
    const skPrimitive* primitive = HitObject(viewPoint, object);
    skColorArray* table = AppColorTable::Table();
    if (!primitive || !table)
        return false;
    const std::int32_t index = primitive->GetFaceColor(object);
    // An index the table does not hold names no sample.
    if (index < 0 || index >= table->GetSize())
        return false;
    const skColor* colour = table->GetAt(index);
    const QString stored = colour->GetFileName();
    // The part before the backslash is the folder and the part after it, up to the first dot, the
    // name: Wood\oak.bmp gives Wood and oak.
    const qsizetype slash = stored.indexOf(QLatin1Char('\\'));
    if (slash < 0)
        return false;
    const QString folder = stored.left(slash);
    const QString name = stored.mid(slash + 1).section(QLatin1Char('.'), 0, 0);
    const bool textures = colour->m_kind != skColor::KindColor;
    // The mode is switched before the folders are read because SampleFolder() depends on it.
    // Reading again also finds a folder added since the last listing.
    if (textures != m_textureMode || !m_tabs.contains(folder)) {
        m_textureMode = textures;
        m_tabs = TabFolders(SampleFolder());
    }
    // The position in m_tabs serves as the row in the folder box, since ShowKind() fills the box
    // from the same sorted listing.
    const int tab = int(m_tabs.indexOf(folder));
    if (tab < 0)
        return false;
    ShowKind(textures, tab);
    // The row is selected after ShowKind() has refilled the list; an earlier selection would
    // vanish with the old rows.
    m_list->SelectByName(name);
    return m_list->GetSelectedItem() != nullptr;
}

bool CDlg3DColor::eventFilter(QObject* watched, QEvent* event)
{
    const bool mouseEvent = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove;
    if (m_list && watched == m_list->viewport() && mouseEvent) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
            m_pressPoint = mouse->globalPosition().toPoint();
            // A press below the last row gives -1, which keeps the following moves from starting a
            // drag.
            m_dragRow = m_list->indexAt(mouse->position().toPoint()).row();
        } else if (event->type() == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton) && m_dragRow >= 0 && !m_dragging &&
                   (mouse->globalPosition().toPoint() - m_pressPoint).manhattanLength() >= QApplication::startDragDistance()) {
            // The distance is the sum of both axes: with a start distance of 10, a move from (100,
            // 100) to (106, 104) gives 6 + 4 = 10 and starts the drag.
            m_dragging = true;
            m_list->setCurrentItem(m_list->topLevelItem(m_dragRow));
            // With the mouse grabbed, the release reaches mouseReleaseEvent() wherever the pointer
            // is by then.
            grabMouse(m_textureMode ? Qt::DragCopyCursor : Qt::DragMoveCursor);
            return true;
        }
    }
    // Presses are passed on as well, so the list still handles ordinary clicks.
    return CDialog::eventFilter(watched, event);
}

void CDlg3DColor::mousePressEvent(QMouseEvent* event)
{
    if (m_eyedropper && event->button() == Qt::LeftButton) {
        EndCapture();
        PickSample(ViewPoint(event->globalPosition().toPoint()));
        return;
    }
    CDialog::mousePressEvent(event);
}

void CDlg3DColor::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragging && event->button() == Qt::LeftButton) {
        // EndCapture() resets m_dragRow to -1, so the row is saved first.
        const int row = m_dragRow;
        EndCapture();
        DropSample(row, ViewPoint(event->globalPosition().toPoint()));
        return;
    }
    CDialog::mouseReleaseEvent(event);
}

// The common end of dragging and eyedropper: it clears both states and gives the mouse back, so
// later clicks reach other widgets again.
void CDlg3DColor::EndCapture()
{
    m_dragging = m_eyedropper = false;
    m_dragRow = -1;
    if (auto* eyedropper = GetDlgItemAs<QAbstractButton>(IDC_EYEDROPPER))
        eyedropper->setChecked(false);
    releaseMouse();
}
