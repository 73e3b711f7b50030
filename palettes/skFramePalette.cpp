/*
 * Keeps three things in step: the printer's paper, the open document's paper and the frame
 * templates shown as thumbnails. A choice by the user enters through ChangePaper, which writes to
 * the printer and the document; a change on the document's side enters through RedrawPalette or
 * SetPaper, which bring the controls in line. FillPictures takes paper and orientation from the
 * controls, so they have to be set before it runs. Picking a thumbnail applies its file to the
 * plan, and SaveFrame goes the opposite way, from the plan to a template file.
 */
#include "palettes/skFramePalette.h"

#include "palettes/CTitledPicsWnd.h"
#include "palettes/PaletteHost.h"
#include "palettes/PaletteServices.h"
#include "palettes/skBitmapButton.h"

#include "document/AppPrinter.h"
#include "document/CCorbelDoc.h"
#include "document/DocumentHost.h"
#include "document/skPaper.h"
#include "planview/commands/FrameCommands.h"
#include "planview/dialogs/skFrameDialogs.h"
#include "planview/frame/FrameTemplates.h"
#include "platform/gdi/PainterDC.h"
#include "platform/ui/CommandAction.h"
#include "platform/ui/MenuBuilder.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QRadioButton>

#include <algorithm>

namespace {

constexpr unsigned kNoFrameToSave = 38442;
constexpr unsigned kOverwriteQuestion = 38427, kSaveCaption = 38133;
constexpr unsigned kReplaceQuestion = 38455;
constexpr unsigned kFrameDeleteQuestion = 38314, kFrameDeleteCaption = 38131;
// The commands the three drawing buttons post: auxiliary lines, texts and the frame rectangle.
constexpr unsigned kButtonCommands[] = {32777, 32781, FrameCommands::kFrameRectangle};
constexpr int kThumbWidth = 199, kThumbHeight = 119;

// A Yes/No question; the questions that overwrite or delete a file default to No.
int AnswerOf(QWidget* parent, unsigned text, unsigned caption, bool noByDefault)
{
    // The buttons are Yes and No, so MB_DEFBUTTON2 puts the default on No. A caption id of 0
    // passes an empty caption instead of loading a string.
    return platform::ui::ShowMessageBox(parent, platform::ui::LoadString(text),
                                        caption ? platform::ui::LoadString(caption) : QString(),
                                        platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION
                                            | (noByDefault ? platform::ui::MB_DEFBUTTON2 : 0u));
}

// Stops at the first alive object on the frame layer. A document without a primitive list counts
// as holding no frame: OnPick then applies a template without asking, and SaveFrame refuses to
// save.
bool PlanHoldsFrame(CCorbelDoc& document)
{
    const skPrimitiveList* list = document.GetPrimitiveList();
    if (!list)
        return false;
    for (const skPrimitive* object : list->GetAliveMembers())
        if (object->m_layer == skPaper::kFrameLayer)
            return true;
    return false;
}

} // namespace

skFramePalette::skFramePalette(IPaletteHost& host) : skThumbnailPalette(host) {}

skFramePalette::~skFramePalette()
{
    // The saver installed by InitPalette captures this palette. Left in place, it would call
    // SaveFrame on a destroyed object, so an empty one replaces it.
    FrameCommands::SetTemplateSaver({});
}

void skFramePalette::InitPalette()
{
    for (int i = 0; i < 4; ++i) {
        const unsigned id = kLineButton + unsigned(i);
        m_buttons[i] = ReplaceWithBitmapButton(id);
        if (!m_buttons[i])
            continue;
        // Each button has four consecutive bitmap numbers, the last two passed in swapped order:
        // for i = 2 the call is LoadBitmapSet(608, 609, 0, 611, 610).
        const unsigned first = 600 + unsigned(4 * i);
        m_buttons[i]->LoadBitmapSet(first, first + 1, 0, first + 3, first + 2);
        // The ids 1612 to 1615 have no gap, so the save button is i = 3. That is one past the last
        // entry of kButtonCommands, and it must not reach the other branch.
        if (id == kSaveButton)
            MapNotify(id, platform::ui::Notify::Clicked, [this] { SaveFrame(); });
        else
            MapNotify(id, platform::ui::Notify::Clicked, [this, i] {
                m_host.PostCommand(kButtonCommands[i]);
                m_buttons[i]->setDown(false);
            });
    }
    // Qt emits activated and clicked for the user's action, not for setCurrentIndex or setChecked.
    // ChangePaper and SetPaper can therefore set the controls without being called again through
    // these connections.
    if (auto* list = GetDlgItemAs<QComboBox>(kPaperList))
        connect(list, qOverload<int>(&QComboBox::activated), this, [this] {
            const auto* portrait = GetDlgItemAs<QRadioButton>(kPortrait);
            ChangePaper(portrait && portrait->isChecked());
        });
    for (const auto& [id, portrait] : {std::pair{kPortrait, true}, std::pair{kLandscape, false}})
        if (auto* radio = GetDlgItemAs<QRadioButton>(id))
            connect(radio, &QRadioButton::clicked, this, [this, portrait = portrait] { ChangePaper(portrait); });
    if (CCorbelDoc* document = GetDocument()) {
        FillPaperList(document->GetPaper().m_paperType);
        CheckOrientation(document->GetPaper().m_portrait != 0);
    }
    // The base set-up fills the thumbnails with the paper just chosen.
    skThumbnailPalette::InitPalette();
    // The frame layer has no parts folders, but its templates always show.
    if (m_grid)
        m_grid->show();
    FrameCommands::SetTemplateSaver([this] { SaveFrame(); });
}

void skFramePalette::ConfigureGrid(CTitledPicsWnd& grid)
{
    grid.m_pictureWidth = kThumbWidth;
    grid.m_pictureHeight = kThumbHeight;
    grid.m_cellWidth = 200;
    grid.m_cellHeight = 156;
    grid.m_relayoutOnSize = false;
    grid.m_acceptsDrops = false;
}

void skFramePalette::LayoutControls()
{
    const auto place = [this](unsigned id, int x, int y, int w, int h) {
        if (QWidget* control = GetDlgItem(id))
            control->setGeometry(x, y, w, h);
    };
    place(kPaperList, 75, 52, 162, 20);
    place(kPortrait, 80, 81, 60, 16);
    place(kLandscape, 148, 81, 60, 16);
    place(kLineButton, 10, 107, 72, 26);
    place(kTextButton, 88, 107, 72, 26);
    place(kRectButton, 166, 107, 72, 26);
    place(kSaveButton, 10, 137, 228, 26);
    // The thumbnails start below the buttons and reach to 5 pixels above the bottom.
    const QWidget* header = GetDlgItem(kHeaderBitmap);
    // Without the header the width is 249 - 22 = 227, leaving 11 pixels on both sides. At a
    // palette height of 600 the grid gets 600 - 5 - 168 = 427; at 150 it gets 0 instead of a
    // negative height.
    const int width = (header ? header->width() : 249) - 22;
    constexpr int top = 168;
    if (m_grid)
        m_grid->setGeometry(11, top, std::max(0, width), std::max(0, height() - 5 - top));
}

void skFramePalette::RedrawPalette()
{
    CCorbelDoc* document = GetDocument();
    if (!document || document->GetCurrentLayer() != kFrameLayer)
        return;
    for (skBitmapButton* button : m_buttons)
        if (button)
            button->update();
    const skPaper& paper = document->GetPaper();
    // SetPaper reads the template files again to redraw the thumbnails, so it runs only when the
    // list and the document disagree on the paper code.
    if (SelectedPaperCode() != paper.m_paperType)
        SetPaper(paper.m_paperType, paper.m_portrait != 0);
    else
        CheckOrientation(paper.m_portrait != 0);
}

void skFramePalette::FillPaperList(int paperCode)
{
    if (auto* list = GetDlgItemAs<QComboBox>(kPaperList))
        DocumentHost::Get().GetPrinter().FillPaperSizeList(list, paperCode);
}

void skFramePalette::CheckOrientation(bool portrait)
{
    if (auto* radio = GetDlgItemAs<QRadioButton>(portrait ? kPortrait : kLandscape))
        radio->setChecked(true);
}

int skFramePalette::SelectedPaperCode() const
{
    const auto* list = GetDlgItemAs<QComboBox>(kPaperList);
    if (list && list->currentIndex() >= 0)
        return list->currentData().toInt();
    // Set up before a layout was open: the layout's paper.
    CCorbelDoc* document = GetDocument();
    return document ? document->GetPaper().m_paperType : 0;
}

bool skFramePalette::SelectedPortrait() const
{
    if (const auto* radio = GetDlgItemAs<QRadioButton>(kPortrait))
        return radio->isChecked();
    CCorbelDoc* document = GetDocument();
    return document && document->GetPaper().m_portrait != 0;
}

void skFramePalette::SetPaper(int paperCode, bool portrait)
{
    FillPaperList(paperCode);
    CheckOrientation(portrait);
    FillPictures();
}

void skFramePalette::ChangePaper(bool portrait)
{
    CCorbelDoc* document = GetDocument();
    if (!document)
        return;
    const int code = SelectedPaperCode();
    CheckOrientation(portrait);
    AppPrinter& printer = DocumentHost::Get().GetPrinter();
    skPaper& paper = document->GetPaper();
    printer.SetPrinterPaper(portrait ? 1 : 0, code, paper.m_width, paper.m_height);
    // The document takes its paper code from the printer's answer, not from the list, so this has
    // to follow SetPrinterPaper. Views and thumbnails are refreshed last, when the new paper is in
    // place.
    paper.m_paperType = printer.GetPaperSize(paper.m_width, paper.m_height, paper.m_portrait);
    Services().UpdateAllViews();
    FillPictures();
}

// Loads into a local skPaper, so the document's own paper stays untouched. A null image tells
// FillPictures that the file could not be loaded.
QImage skFramePalette::MakeFrameThumbnail(const QString& path)
{
    skPaper paper;
    if (!paper.LoadFrameFile(path))
        return {};
    skRect r;
    // A template that yields no frame rectangle is shown around a square of 1000 by 1000 units, so
    // that the scale below has an extent to work from.
    if (paper.GetFrameRectAtScale(skPaper::kLayoutScale, r) <= 0)
        r = skRect(0, 0, 1000, 1000);
    r.Normalize();
    QImage picture(kThumbWidth, kThumbHeight, QImage::Format_RGB32);
    picture.fill(Qt::white);
    platform::gdi::PainterDC dc(&picture);
    dc.SetMapMode(platform::gdi::MM_ANISOTROPIC);
    // The origin sits at pixel (99, 59), the middle of the picture, and the negative viewport
    // height turns the y axis upwards.
    dc.SetViewportOrg(kThumbWidth / 2, kThumbHeight / 2);
    dc.SetViewportExt(1, -1);
    dc.SetWindowExt(1, 1);
    ViewTransform view;
    view.originX = (r.x1 + r.x2) / 2;
    view.originY = (r.y1 + r.y2) / 2;
    // The direction that needs more units per pixel decides, so the whole rectangle fits: for a
    // square, height over 119 beats width over 199. The factor 1.1 leaves a margin around the
    // frame, and 1e-9 keeps the scale above zero when the rectangle has no extent.
    view.scale = std::max(1e-9, 1.1 * std::max((r.x2 - r.x1) / kThumbWidth, (r.y2 - r.y1) / kThumbHeight));
    paper.Draw(view, dc, nullptr, skPaper::DrawFrameObjects, r, 0, false, skPaper::kLayoutScale);
    return picture;
}

void skFramePalette::FillPictures()
{
    if (!m_grid || !GetDocument())
        return;
    BeginFill();
    const std::vector<FrameTemplates::Entry> entries = FrameTemplates::List(
        Services().GetLayerFolder(kFrameLayer), DocumentHost::Get().GetCommonDataFolder(), SelectedPaperCode(),
        SelectedPortrait());
    bool added = false;
    for (const FrameTemplates::Entry& entry : entries) {
        QImage picture = MakeFrameThumbnail(entry.path);
        // The default template shows only when it can be drawn; a user's is listed to be deleted.
        if (picture.isNull()) {
            if (entry.isDefault)
                continue;
            picture = QImage(kThumbWidth, kThumbHeight, QImage::Format_RGB32);
            picture.fill(Qt::white);
        }
        m_grid->AddItem(entry.title, unsigned(-1), entry.path, &picture);
        // Appended in step with AddItem, so that a grid item and its path share one index; a
        // skipped entry has to skip both.
        m_itemPaths << entry.path;
        added = true;
    }
    EndFill(added);
}

QString skFramePalette::SelectedTemplate() const
{
    const QString file = GetSelectedPath();
    // The file is checked again at the moment of use, because it may have left the disk since the
    // grid was filled.
    return !file.isEmpty() && GetDocument() && QFileInfo::exists(file) ? file : QString();
}

void skFramePalette::OnPick(bool drag)
{
    (void)drag;
    BusyGuard guard(*this);
    const QString file = guard ? SelectedTemplate() : QString();
    if (file.isEmpty())
        return;
    CCorbelDoc& document = *GetDocument();
    if (PlanHoldsFrame(document) && AnswerOf(this, kReplaceQuestion, 0, false) != platform::ui::IDYES)
        return;
    // AddItem was given title and path but not the entry's default flag, so the flag is recovered
    // by comparing the title with the default template's.
    const QString title = m_grid->GetItemTitle(m_grid->GetSelection());
    const bool isDefault = title == platform::ui::LoadString(FrameTemplates::kDefaultTitle);
    if (FrameTemplates::Apply(document, {title, file, isDefault}))
        Services().UpdateAllViews();
}

std::unique_ptr<QMenu> skFramePalette::BuildContextMenu()
{
    return platform::ui::detachMenu(platform::ui::loadPopupMenu(kMenu, 0, this));
}

void skFramePalette::OnPartCommand(unsigned id)
{
    if (id != kDelete)
        return;
    BusyGuard guard(*this);
    const QString file = guard ? SelectedTemplate() : QString();
    if (file.isEmpty() || AnswerOf(this, kFrameDeleteQuestion, kFrameDeleteCaption, true) != platform::ui::IDYES)
        return;
    FrameTemplates::Delete({QString(), file, false});
    FillPictures();
}

void skFramePalette::SaveFrame()
{
    CCorbelDoc* document = GetDocument();
    const QString frames = Services().GetLayerFolder(kFrameLayer);
    if (!document || frames.isEmpty())
        return;
    if (!PlanHoldsFrame(*document)) {
        platform::ui::ShowMessageBox(this, platform::ui::LoadString(kNoFrameToSave), platform::ui::messageBoxCaption(),
                                     platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
        return;
    }
    const QString folder = FrameTemplates::UserFolder(frames, SelectedPaperCode());
    QString name = FrameTemplates::ProposedName(folder);
    // Asks until the name is acceptable or the dialog is cancelled. A refused name goes back into
    // the next dialog, so the user can correct it instead of starting from the proposal again.
    for (;;) {
        skFrameSaveDialog dialog(Services().GetMainWindow());
        dialog.m_name = name;
        if (dialog.DoModal() != platform::ui::IDOK)
            return;
        name = dialog.m_name.trimmed();
        if (FrameTemplates::IsAcceptableName(name))
            break;
        platform::ui::ShowMessageBox(this, platform::ui::LoadString(FrameTemplates::kNameRefused),
                                     platform::ui::messageBoxCaption(),
                                     platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
    }
    const QString path = QDir(folder).filePath(name + QStringLiteral(".Q3F"));
    if (QFileInfo::exists(path) && AnswerOf(this, kOverwriteQuestion, kSaveCaption, true) != platform::ui::IDYES)
        return;
    // The paper's folder may not exist yet; mkpath also succeeds when it does. It runs after the
    // last question, so cancelling creates no folder.
    QDir().mkpath(folder);
    if (document->SaveDrawingFrameFile(path))
        FillPictures();
}
