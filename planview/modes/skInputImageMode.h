// Placing a picture file as an image: the file is asked when the mode
// starts, the picture follows the pointer (snapped by its corners after the
// first move) and a click or typed coordinates place it, one undo step. A
// file whose picture cannot be read is refused with a message: no image
// without picture data enters the plan. With continuous input (and always
// after typed coordinates) the next file is asked at once.
#pragma once

#include "planview/modes/skGestureMode.h"

#include <functional>
#include <memory>

class skImage;

class skInputImageMode : public skGestureMode
{
    TESSARO_DECLARE_DYNAMIC(skInputImageMode)
public:
    skInputImageMode();
    ~skInputImageMode() override;

    int OnLButtonDown(CCorbelView* view, int flags, int x, int y) override;
    int OnRButtonUp(CCorbelView* view, int flags, int x, int y) override;
    int OnMouseMove(CCorbelView* view, int flags, int x, int y) override;
    int OnKeyReturn(CCorbelView* view, int repeat, int keyFlags) override;
    int OnKeyEscape(CCorbelView* view, int repeat, int keyFlags) override;
    int BeginMode() override;
    int Execute(CCorbelView* view) override;
    void OnInputSettingsChanged(IModelDocument* document, int redraw) override;
    void GetGuideTexts(QString& first, QString& second) override;
    void DrawFeedback(const ::ViewTransform& view, DC& dc) override;
    void DrawRubberBand(const ::ViewTransform& view, DC& dc) override;
    void DrawRubberBandXor(const ::ViewTransform& view, DC& dc) override;

    // The file question (an empty path: Cancel); tests answer it. The default shows the file dialog.
    using FileQuestion = std::function<QString(const QString& folder, const QString& extension)>;
    static void SetFileQuestion(FileQuestion question);

    const skImage* Held() const { return m_image.get(); }

private:
    // The image's position point on the model point, its bounds brought up to date.
    void PutAt(const skPoint& point);
    // Asks for the next file and loads it; false when cancelled or refused.
    bool LoadNext();

    std::unique_ptr<skImage> m_image;
    int m_firstMovePending = 1;
    int m_continuous = 0;
    skPoint m_previous;
    skPoint m_current;
};
