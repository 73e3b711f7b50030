// The bitmap open dialog: the program's open dialog with the preview panel of template 1105
// beside the file list (the picture, its width, height, colours and size). Whether the preview
// shows is remembered from one dialog to the next.
#pragma once

#include "uikit/CTSFileDialog.h"

#include <QRect>
#include <QStringList>

class CDialog;
class QFileDialog;

class CBmpDialog : public CTSFileDialog
{
public:
    static constexpr unsigned IDD_PANEL = 1105;
    enum Control : unsigned { IDC_PREVIEW = 1403, IDC_SHOW = 1405, IDC_WIDTH = 1040, IDC_HEIGHT = 1042, IDC_COLORS = 1041,
                              IDC_SIZE = 1404 };

    // The filter as the resources write them ("a|*.x|b|*.y||"); empty: bitmaps and all files.
    explicit CBmpDialog(const QString& filter = {}, QWidget* parent = nullptr);

    // The largest rectangle of the bitmap's proportions across (or down) the area, centred.
    static QRect PreviewRect(QSize bitmap, const QRect& area);
    // The four texts for a file: width, height, colours, size; empty when it is no bitmap.
    static QStringList Describe(const QString& path);
    // Lays the preview panel beside the dialog's file list, following its current file; the panel,
    // null when the resources lack its template.
    static CDialog* AttachPreview(QFileDialog& dialog);
};
