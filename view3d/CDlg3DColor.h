// 色・模様パレット (template 110): colour samples (.cwc) of the colour folder and textures (.bmp,
// .mtb) of the texture folder, one sub-folder per tab. A sample dragged from the list onto a face
// of the 3D view colours that face (one undo step); the eyedropper picks a face's sample.
#pragma once

#include "platform/engine3d/EngineTypes.h"
#include "platform/ui/Dialog.h"

#include <QPointer>

class CColorListCtrl;
class skViewFrame;

class CDlg3DColor : public CDialog
{
    Q_OBJECT
public:
    static constexpr unsigned IDD = 110;
    enum Control : unsigned { IDC_LIST = 1006, IDC_KIND = 1007, IDC_FOLDER = 1008, IDC_EYEDROPPER = 1009 };
    enum SampleKind { ColourSample = 0, TexturePicture = 1, MaterialFile = 2 };

    explicit CDlg3DColor(skViewFrame* frame);

    // The sub-folders of the colour (or texture) folder that make the tabs, and their titles.
    static QStringList TabFolders(const QString& folder);
    // The bitmap at the start of a sample file, its size field checked against the file; null
    // when the file is no bitmap or is cut short.
    static QImage ReadSampleBitmap(const QString& path);

    void EnableControls(bool enable);
    bool IsTextureMode() const { return m_textureMode; }
    CColorListCtrl* List() const { return m_list; }
    // Fills the folder combo and the list for the kind and the folder entry.
    void ShowKind(bool textures, int folder);

    // A drop of the list row at a point of the 3D view: the face there takes the sample in one
    // undo step. False when nothing is hit or the row is no sample.
    bool DropSample(int row, const QPoint& viewPoint);
    // The eyedropper at a point of the 3D view: the face's sample is selected in the palette.
    bool PickSample(const QPoint& viewPoint);

protected:
    bool OnInitDialog() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void FillList();
    QString SampleFolder() const;
    QPoint ViewPoint(const QPoint& globalPoint) const;
    // The drawing object hit at a point of the view, with the engine object.
    class skPrimitive* HitObject(const QPoint& viewPoint, platform::engine3d::Handle& object) const;
    void EndCapture();

    QPointer<skViewFrame> m_frame;
    CColorListCtrl* m_list = nullptr;
    QStringList m_tabs;
    bool m_textureMode = false;
    bool m_dragging = false;
    bool m_eyedropper = false;
    int m_dragRow = -1;
    QPoint m_pressPoint;
};
