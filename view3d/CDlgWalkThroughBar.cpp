/*
 * Builds, lays out and paints the bar that controls playing along a track, and passes its clicks
 * to the frame. CreateBar adds the items in a fixed order: the track combo if the settings ask for
 * it, four buttons, then the slider. m_commands, m_rects and the item indices all follow that
 * order, so a new item must be added to each in the same place. PlaceItems computes the
 * rectangles, and PaintBar and ItemRects run it again before using them. The slider and combo
 * handlers report to the frame, which does the playing.
 */
#include "view3d/CDlgWalkThroughBar.h"

#include "view3d/View3DHost.h"
#include "uikit/bars/CBarButton.h"
#include "uikit/bars/PictureFile.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/ui/Strings.h"
#include "view3d/skViewFrame.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr int kComboWidth = 150;
constexpr int kChooseTrackText = 38194; // "（動線を選択）"
constexpr int kListTip = 38135;     // "動線リスト"
constexpr int kSliderTip = 38187;   // "再生位置移動"
// kButtonPictures and kPlaces run parallel to this list; a button keeps the same position in the
// three.
constexpr unsigned kPlayButtons[] = {33260, 33261, 33259, 33262}; // stop, to the start, play, to the end
constexpr const char* kButtonPictures[] = {"3dwalk_stop", "3dwalk_rewind", "3dwalk_play", "3dwalk_end"};
constexpr unsigned kSliderCommand = 33263;

// Where each button sits from the left of the previous one (the first from x0), its width and
// its top and bottom.
struct Place
{
    int step, width, top, bottom;
};
// The steps add up from x0: the buttons start at 182, 228, 275 and 335. The slider is measured
// from the last button, so it runs from 335 + 69 = 404 to 335 + 241 = 576, which is kGroupWidth.
constexpr Place kPlaces[] = {{182, 34, 8, 42}, {46, 34, 8, 42}, {47, 48, 1, 49}, {60, 34, 8, 42}};
constexpr int kSliderLeft = 69, kSliderRight = 241, kSliderTop = 14, kSliderBottom = 37;
constexpr int kGroupWidth = 576; // x0 to the slider's right end
constexpr int kStatusWidth = 300, kMargin = 4;

} // namespace

CDlgWalkThroughBar::CDlgWalkThroughBar(skViewFrame& frame, QWidget* parent) : CBar3DHW(parent), m_frame(frame) {}

bool CDlgWalkThroughBar::CreateBar(bool visible)
{
    IView3DHost* app = m_frame.App();
    // Without a host the program folder is an empty string, and the track combo below is left out.
    const QString folder = PicturePath(app ? app->GetProgramFolder() : QString(), QStringLiteral("BITMAP/3DTOOLBAR"));
    const auto picture = [&](const QString& name) { return LoadPictureFile(PicturePath(folder, name)); };
    SetBackgroundPicture(picture(QStringLiteral("3Dwalkbase.bmp")));
    m_commands.clear();
    if (app && app->GetSettings().trackMultiple == 1) {
        AddComboBoxItem(picture(QStringLiteral("dropdown_button0.bmp")), picture(QStringLiteral("dropdown_button1.bmp")),
                        picture(QStringLiteral("dropdown_button2.bmp")), kComboWidth, false, kTrackCombo);
        m_commands.push_back(kTrackCombo);
        // The combo is the first item added, so its index is 0 and the buttons start at 1; without
        // it they start at 0.
        m_comboIndex = 0;
        SetItemToolTip(0, platform::ui::LoadString(kListTip));
        ClearCombo(0);
        AddComboString(0, platform::ui::LoadString(kChooseTrackText), 0);
    }
    for (int i = 0; i < 4; ++i) {
        QImage p[4];
        // Four pictures per button, numbered from 0: 3dwalk_stop0.bmp to 3dwalk_stop3.bmp.
        for (int k = 0; k < 4; ++k)
            p[k] = picture(QStringLiteral("%1%2.bmp").arg(QLatin1String(kButtonPictures[i])).arg(k));
        AddButtonItem(p[0], p[1], p[2], p[3], kPlayButtons[i]);
        m_commands.push_back(kPlayButtons[i]);
    }
    AddPlaySlider(picture(QStringLiteral("3Dwalk_sliderbase.bmp")), picture(QStringLiteral("3dwalk_slider.bmp")));
    m_commands.push_back(kSliderCommand);
    // The slider was added last: index 5 with the combo, 4 without it.
    m_sliderIndex = GetItemCount() - 1;
    SetItemToolTip(m_sliderIndex, platform::ui::LoadString(kSliderTip));
    if (auto* slider = dynamic_cast<CBarSlider*>(GetItem(m_sliderIndex)))
        slider->m_keepRect = true;
    setVisible(visible);
    // Needs the items and both indices, so it comes after they are set.
    PlaceItems();
    return true;
}

void CDlgWalkThroughBar::PlaceItems()
{
    // The buttons and the slider by their role, whether or not the track list is there.
    // A background picture as wide as the group places it; otherwise the group with its status
    // text stands in the middle, never cut at the left.
    const QImage& background = GetBackgroundPicture();
    // Without the combo the first 182 pixels of the group are empty and do not count when
    // centring.
    const int from = m_comboIndex >= 0 ? 0 : kPlaces[0].step;
    // In a bar 1000 wide without a wide background or combo, the visible part takes 576 - 182 +
    // 300 = 694 pixels, so it starts at 153 and x0 is -29; the first button then lands at -29 +
    // 182 = 153. With a wide background `from` is not used, so the buttons keep their place on the
    // picture with or without the combo.
    const int x0 = background.width() >= kGroupWidth
                       ? width() / 2 - background.width() / 2
                       : std::max((width() - (kGroupWidth - from + kStatusWidth)) / 2, kMargin) - from;
    // Starts with null rectangles; an item that gets no place keeps one, and PaintBar skips it.
    m_rects.assign(std::size_t(GetItemCount()), QRect());
    if (m_comboIndex >= 0)
        m_rects[std::size_t(m_comboIndex)] = QRect(x0, 15, kComboWidth, 22);
    const int first = m_comboIndex >= 0 ? 1 : 0;
    int left = x0;
    for (int i = 0; i < 4 && first + i < GetItemCount(); ++i) {
        left += kPlaces[i].step;
        // A QRect made from two points includes both, hence the -1 on the right and bottom edges.
        m_rects[std::size_t(first + i)] =
            QRect(QPoint(left, kPlaces[i].top), QPoint(left + kPlaces[i].width - 1, kPlaces[i].bottom - 1));
    }
    if (m_sliderIndex >= 0) {
        m_rects[std::size_t(m_sliderIndex)] = QRect(QPoint(left + kSliderLeft, kSliderTop),
                                                    QPoint(left + kSliderRight - 1, kSliderBottom - 1));
        // The slider gets its edges without that -1, unlike the QRect above.
        if (CBarButton* slider = GetItem(m_sliderIndex))
            slider->SetTrackRect(left + kSliderLeft, kSliderTop, left + kSliderRight, kSliderBottom);
        const QRect& r = m_rects[std::size_t(m_sliderIndex)];
        // Starts 10 pixels after the slider and is 290 wide and 15 high, centred on the bar's
        // height.
        m_statusRect =
            QRect(QPoint(r.right() + 1 + 10, height() / 2 - 7), QPoint(r.right() + kStatusWidth, height() / 2 + 7));
    }
}

std::vector<QRect> CDlgWalkThroughBar::ItemRects()
{
    PlaceItems();
    return m_rects;
}

void CDlgWalkThroughBar::resizeEvent(QResizeEvent* event)
{
    CBar3DHW::resizeEvent(event);
    PlaceItems();
}

void CDlgWalkThroughBar::PaintBar(platform::gdi::DeviceContext& dc, const Rect& client, const Rect& paint)
{
    (void)paint;
    DrawBackground(dc, client);
    PlaceItems();
    for (int i = 0; i < GetItemCount() && i < int(m_rects.size()); ++i) {
        const QRect& r = m_rects[std::size_t(i)];
        // The +1 turns the inclusive QRect edges back into the exclusive ones of Rect: a button 34
        // wide has right() = left + 33.
        if (CBarButton* item = GetItem(i); item && !r.isNull())
            item->DrawAt(dc, Rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1});
    }
    if (!m_statusText.isEmpty()) {
        QPainter painter(this);
        QFont font = painter.font();
        font.setPixelSize(14);
        painter.setFont(font);
        painter.drawText(m_statusRect, Qt::AlignLeft | Qt::AlignTop, m_statusText);
    }
}

int CDlgWalkThroughBar::GetPlayPosition() const
{
    auto* slider = dynamic_cast<CBarSlider*>(GetItem(m_sliderIndex));
    // -1 means there is no slider, as 0 is a valid position.
    return slider ? slider->GetValue() : -1;
}

void CDlgWalkThroughBar::SetPlayPosition(int value)
{
    // Positions run from 0 to 100; 120 is set as 100 and -5 as 0.
    if (m_sliderIndex >= 0)
        SetSliderValue(m_sliderIndex, std::clamp(value, 0, 100));
}

void CDlgWalkThroughBar::ShowStatusText(const QString& text)
{
    m_statusText = text;
    // Repaints just the text's rectangle, as PlaceItems last computed it.
    update(m_statusRect);
}

void CDlgWalkThroughBar::FillTrackCombo(const QStringList& entries, int selected)
{
    if (m_comboIndex < 0)
        return;
    // Also removes the prompt that CreateBar put in, so the entries must bring their own if it is
    // to stay; `selected` is a row of the new entries.
    ClearCombo(m_comboIndex);
    for (const QString& entry : entries)
        AddComboString(m_comboIndex, entry, 0);
    SetComboSelection(m_comboIndex, selected);
}

void CDlgWalkThroughBar::SelectTrack(const QString& name)
{
    if (m_comboIndex >= 0)
        SelectComboString(m_comboIndex, name);
}

void CDlgWalkThroughBar::OnButtonClick(int index)
{
    if (index >= 0 && index < int(m_commands.size()))
        m_frame.ExecuteCommand(m_commands[std::size_t(index)]);
}

void CDlgWalkThroughBar::OnComboSelChange(int index, int selection)
{
    if (index != m_comboIndex)
        return;
    SetComboSelection(index, selection);
    // The frame receives a row number, not a name, so the rows must stand in the order the frame
    // expects.
    m_frame.SelectTrack(selection);
}

void CDlgWalkThroughBar::OnSliderRelease(int index)
{
    // A release while nothing plays shows the frame there; a running play goes on.
    if (index != m_sliderIndex || m_frame.HasPlayThread())
        return;
    // The view combo is reset only after the checks above, so a release during a play leaves it
    // alone.
    m_frame.ResetViewCombo();
}

void CDlgWalkThroughBar::OnSliderDrag(int index)
{
    if (index != m_sliderIndex || m_frame.HasPlayThread())
        return;
    // The view combo is reset before the thread starts. While HasPlayThread reports a thread,
    // further drag steps return above and start no second one.
    m_frame.ResetViewCombo();
    skPlayRequest request;
    request.kind = 23;
    m_frame.StartThread(request);
}
