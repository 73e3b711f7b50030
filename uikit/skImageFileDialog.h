// The picture file dialogs: skImageFileDialog renames the file for the file type the user
// picks; skImage3DSaveDialog, the 3D window's picture save, adds the choice of the long side
// (3000, 2000 or 1000 pixels).
#pragma once

#include "uikit/CTSFileDialog.h"

class skImageFileDialog : public CTSFileDialog
{
public:
    skImageFileDialog(bool open, const QString& defaultExtension, const QString& fileName, const QString& filter,
                      QWidget* parent = nullptr);

    // The file name for the type the user picked, whose label is given: a name whose fourth-last
    // character is a dot loses its last four characters, any other loses its trailing dots; the
    // first of ".bmp", ".dib", ".emf", ".mxm" and ".jpg" found in the label is appended. A label
    // with none of them leaves the name as it is.
    static QString OnTypeChange(const QString& name, const QString& typeLabel);

    // The filter row chosen (1 the first), 0 when unknown.
    int GetFilterIndex() const { return m_answer.filterIndex; }
};

class skImage3DSaveDialog : public skImageFileDialog
{
public:
    // minimumOnly: the setting 3DSaveImageMinimum; the dialog then offers no size and the size
    // is 1000.
    skImage3DSaveDialog(int initialSize, const QString& fileName, const QString& filter, QWidget* parent,
                        bool minimumOnly = false);

    bool DoModal();

    int m_nSize = 1000;
};
