// The open dialog of group part files: the program's file dialog with template 446 below it,
// whose frame (control 1324) shows the preview metafile stored in the selected file.
#pragma once

#include "uikit/CTSFileDialog.h"

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QWidget>

class CPartsLoadFileDialog : public CTSFileDialog
{
public:
    static constexpr int kTemplate = 446;
    static constexpr int kPreviewControl = 1324;
    static constexpr unsigned kFilterString = 36809;

    explicit CPartsLoadFileDialog(QWidget* parent);

    // Where a picture of the bounds' size is drawn in a client area: as large as fits in the
    // area less 6 pixels across and 8 down, centred, keeping its proportions.
    static QRect PreviewRect(QSize client, QSize bounds);
};

// The frame that shows a group file's preview: white without one.
class GroupFilePreview : public QWidget
{
public:
    explicit GroupFilePreview(QWidget* parent = nullptr);
    // Takes the preview of the file; a file that cannot be read or is no group file keeps the
    // previous one. True when the preview changed.
    bool OnFileNameChange(const QString& path);
    const QByteArray& Picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QByteArray m_picture;
};
