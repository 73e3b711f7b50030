// The part property window: a frameless, topmost tool window that never takes the focus,
// shown by the parts palettes beside a catalogue item. It shows the part's file name, its
// picture or a turning 3D preview, maker, name, number, size, price and four lines of
// product details (諸仕様), and for material pictures with photos the first photo with an enlarge
// button. It fades in, stays while the cursor is over the item or the window, fades out when
// the cursor leaves upwards or to the right, and hides on Esc, on its close button and when
// the application is deactivated. Show operations answer 0, or -1 on failure.
#pragma once

#include "propwin/PropMotion.h"
#include "propwin/PropTexts.h"

#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QTimer>

#include <array>
#include <functional>
#include <map>
#include <memory>

class CBigWin;
class CImageButtonEx2;
class QLabel;
class PropPaintBox;

class CPropWin : public QDialog
{
    Q_OBJECT
public:
    enum Kind { ModelPreview = 0, MaterialPicture = 1, ModelThumbnail = 2 };
    // Control numbers.
    enum { IdBackground = 104, IdFileName = 105, IdSpec1 = 107, IdMaker = 112, IdName = 114, IdNumber = 116,
           IdPrice = 118, IdSize = 120, IdMakerButton = 123, IdCloseButton = 124, IdBigButton = 125, IdPreview = 126,
           IdPhoto = 127 };
    static constexpr int kPreviewWidth = 148, kPreviewHeight = 125;

    CPropWin();
    ~CPropWin() override;

    void SetTmpFolder(const QString& folder) { m_tmpFolder = folder; }
    void SetAppDataFolder(const QString& folder) { m_appDataFolder = folder; }
    void SetRegPath(const QString& path);
    void SetBitmapFolder(const QString& folder);

    // Shows the window for a file with its bottom-left corner at x, y (screen).
    int ShowPropWindow(const QString& path, int kind, int x, int y, QWidget* parent);
    // The same for an attribute block the caller filled (GetPartAttr) and a picture.
    int ShowPropWindow(int kind, int x, int y, const QImage& picture, QWidget* parent);
    // Shows the window until its close button; the owner is disabled meanwhile. -1 from the
    // close button (and from deactivating the application).
    int ShowPropWindowModal(const QString& path, int kind, int x, int y, QWidget* owner);
    // 0 hides (with the timers and the engine), 1 shows (with the timers); the previous visibility.
    bool ShowWindow(int command);

    int Init(QWidget* parent);
    PropAttrBlock* GetPartAttr() { return &m_attr; }
    void Log(const QString& text);
    void LogStart();

    // --- for the program's tests and the window's own ---
    const QString& Text(int id) const;
    QString SizeLabel() const { return m_sizeLabel; }
    int ValueColumn() const { return m_valueColumn; }
    bool EngineStarted() const { return m_engineStarted; }
    bool ModelLoaded() const { return m_modelLoaded; }
    bool HasPhoto() const { return !m_photo.isNull(); }
    const QImage& PreviewImage() const { return m_rendered; }
    PropFader& Fader() { return m_fader; }
    QWidget* Control(int id) const;
    CBigWin* BigWin() const { return m_bigWin.get(); }
    // Runs one tick of a timer (1 turn, 2 fade in, 3 fade out, 4 Esc and hover rules).
    void OnTimer(int id);
    bool TimerActive(int id) const;
    // Where the cursor is (the screen's cursor unless a test says otherwise).
    void SetCursorSource(std::function<QPoint()> cursor) { m_cursor = std::move(cursor); }
    // Opens the address of the maker page (the desktop's browser unless a test says otherwise).
    void SetUrlOpener(std::function<bool(const QString&)> open) { m_openUrl = std::move(open); }
    void SetLayered(bool layered) { m_fader.layered = layered; }
    void SetHostFolder(const QString& folder) { m_hostFolder = folder; }

    void OnBtnClose();
    void OnBtnBig();
    void OnBtnMaker();
    void OnActivateApp(bool active);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    int ShowPropWindowSub(const QString& path, int kind, int x, int y, const QImage* picture, QWidget* parent);
    void CreatePropDialog(QWidget* parent);
    void CreateControls();
    void ApplyAlpha();
    void BeginTimer();
    void StopTimer();
    void StartFadeOut();
    void CancelFadeOut();
    void EndEngine();
    bool InitMM3D();
    void DrawPreview(QPainter& painter);
    void DrawPhoto(QPainter& painter);
    void DrawBackground(QPainter& painter);
    void RenderPreview();
    void PutTexts();
    void SetText(int id, const QString& text);

    // The fill of a part model (kinds 0 and 2), step by step; each answers 0 or -1.
    int SetDataThread(int kind, const QString& path);
    int SetDataThread0(const QString& path, int& bmpSize);
    int SetDataThread1(const QString& path, int& modelIndex, int bmpSize);
    int SetDataThread2(int modelIndex);
    int SetDataThread3();
    int SetDataThread4(int modelIndex, std::array<double, 3>& min, std::array<double, 3>& max);
    int SetDataThread5(int kind, const QString& path, const std::array<double, 3>& min,
                       const std::array<double, 3>& max);
    int FillMaterial(const QString& path);
    void FillFromBlock(int kind);

    QString m_bitmapFolder = QStringLiteral("./Bitmap"), m_tmpFolder = QStringLiteral("."), m_regPath,
            m_appDataFolder, m_hostFolder;
    QString m_sizeLabel;
    int m_valueColumn = 245;
    std::map<int, QString> m_texts;
    std::map<int, QWidget*> m_controls;
    QImage m_photo, m_picture, m_thumbnail, m_callerPicture, m_rendered;
    QImage m_wideBackground, m_narrowBackground;
    PropAttrBlock m_attr;
    int m_windowWidth = 625;
    std::unique_ptr<CBigWin> m_bigWin;
    PropFader m_fader;
    bool m_engineStarted = false, m_modelLoaded = false, m_modal = false, m_rotating = false;
    bool m_created = false, m_escFilter = false;
    int m_modelIndex = -1;
    QPoint m_cursorAtRequest;
    int m_showInProgress = 0;
    bool m_logging = false, m_debug = false;
    std::array<QTimer, 5> m_timers; // by number; 0 is not used
    std::function<QPoint()> m_cursor;
    std::function<bool(const QString&)> m_openUrl;
    QPointer<QWidget> m_disabledOwner;
    // The widget under the window that a click beside the buttons went on to, until its button is
    // released.
    QPointer<QWidget> m_clickThrough;
};
