// The QR code of an access code and a viewing address: the preview control that encodes the
// text and keeps its picture, and the dialog that shows it and saves it as a PNG picture.
#pragma once

#include "platform/ui/Dialog.h"

#include <QByteArray>
#include <QImage>
#include <QWidget>

struct QRPictureInfo {
    int level = 0;
    int version = 0;
    int moduleSize = 0;
    int mask = 0;
    int width = 0;
    int height = 0;
};

// The picture of a text's QR code: module size pixels per module with a four-module white
// border, 1 bit per pixel; null when the text is empty or does not fit.
QImage RenderQRBitmap(int level, int version, bool autoExtend, int mask, int moduleSize, const QByteArray& text,
                      QRPictureInfo* info);

class CDialogQRPreviewCtrl : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxTextBytes = 1024;

    explicit CDialogQRPreviewCtrl(QWidget* parent = nullptr);

    void SetLevel(int level);
    void SetVersion(int version);
    void SetModuleSize(int moduleSize);
    // The text as the code page's bytes; one longer than 1024 bytes gets no picture.
    void SetText(const QString& text);
    // False, the record untouched, when there is no picture.
    bool GetInfo(QRPictureInfo& info) const;
    // The picture in the format of the path's extension; false when there is no picture or it
    // could not be written.
    bool SaveImage(const QString& path) const;
    const QImage& Picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Regenerate();

    static constexpr int kMargin = 2;
    int m_level = 1;
    int m_version = 0;
    int m_moduleSize = 2;
    QByteArray m_text;
    QImage m_picture;
    QRPictureInfo m_info;
};

class CDlgQRCode : public CDialog {
    Q_OBJECT
public:
    explicit CDlgQRCode(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnSave();

    QString codeText;
    QString urlText;
    QString sizeLabel;
    CDialogQRPreviewCtrl* Preview() const { return m_preview; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CDialogQRPreviewCtrl* m_preview = nullptr;
};
