// The walk-through bar along the bottom of the 3D window: the track list (with several
// tracks), stop, to the start, play, to the end, the play-position slider and a status text.
// All five (or six) items are laid out from the bar's middle, whichever set the bar has.
#pragma once

#include "uikit/bars/CBar3DHW.h"

#include <QStringList>

#include <vector>

class skViewFrame;

class CDlgWalkThroughBar : public CBar3DHW
{
    Q_OBJECT
public:
    static constexpr unsigned kBarId = 177;
    static constexpr unsigned kTrackCombo = 33039;

    CDlgWalkThroughBar(skViewFrame& frame, QWidget* parent);

    bool CreateBar(bool visible);
    // The slider's value 0..100; -1 when the bar has no slider.
    int GetPlayPosition() const;
    void SetPlayPosition(int value);
    void ShowStatusText(const QString& text);
    const QString& StatusText() const { return m_statusText; }
    void FillTrackCombo(const QStringList& entries, int selected);
    void SelectTrack(const QString& name);
    int SliderIndex() const { return m_sliderIndex; }
    int TrackComboIndex() const { return m_comboIndex; }
    // The rectangles the items are laid out in (bar coordinates), in item order.
    std::vector<QRect> ItemRects();

    void OnButtonClick(int index) override;
    void OnComboSelChange(int index, int selection) override;
    void OnSliderRelease(int index) override;
    void OnSliderDrag(int index) override;

    void PaintBar(platform::gdi::DeviceContext& dc, const Rect& client, const Rect& paint) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceItems();

    skViewFrame& m_frame;
    std::vector<unsigned> m_commands;
    int m_sliderIndex = -1;
    int m_comboIndex = -1;
    int m_sliderValue = 0;
    QString m_statusText;
    QRect m_statusRect;
    std::vector<QRect> m_rects;
};
