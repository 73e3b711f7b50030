/*
 * Fills in the dialog's request before it is shown and reads the answer afterwards. The rename
 * rule is handed over as a function pointer and works on the name and label alone, without any
 * state. The 3D save dialog reduces the answered size to one of three fixed values.
 */
#include "uikit/skImageFileDialog.h"

skImageFileDialog::skImageFileDialog(bool open, const QString& defaultExtension, const QString& fileName,
                                     const QString& filter, QWidget* parent)
    : CTSFileDialog(open, defaultExtension, fileName, filter, parent)
{
    m_request.renameOnTypeChange = &skImageFileDialog::OnTypeChange;
}

QString skImageFileDialog::OnTypeChange(const QString& name, const QString& typeLabel)
{
    QString base = name;
    // Only an extension of three letters is cut: photo.bmp becomes photo, while a.jpeg has a j
    // fourth from the end, stays whole and can become a.jpeg.jpg.
    if (base.size() >= 4 && base.at(base.size() - 4) == QLatin1Char('.')) {
        base.chop(4);
    } else {
        while (base.endsWith(QLatin1Char('.')))
            base.chop(1);
    }
    // A name of no more than an extension is no name: the field stays empty for the user to type
    // one, which the chosen type then completes.
    if (base.trimmed().isEmpty())
        return QString();
    for (const char* extension : {".bmp", ".dib", ".emf", ".mxm", ".jpg"})
        if (typeLabel.contains(QLatin1String(extension)))
            return base + QLatin1String(extension);
    return name;
}

skImage3DSaveDialog::skImage3DSaveDialog(int initialSize, const QString& fileName, const QString& filter,
                                         QWidget* parent, bool minimumOnly)
    : skImageFileDialog(false, QStringLiteral("bmp"), fileName, filter, parent)
{
    m_request.overwritePrompt = true;
    m_request.sizeChoice = !minimumOnly;
    m_nSize = minimumOnly ? 1000 : initialSize;
    m_request.outputSize = m_nSize;
}

bool skImage3DSaveDialog::DoModal()
{
    const bool ok = skImageFileDialog::DoModal();
    if (ok && m_request.sizeChoice) {
        const int size = m_answer.outputSize;
        // Sizes go down to the nearest step, with 1000 as the floor: 2999 gives 2000 and 1999
        // gives 1000. On cancel m_nSize keeps its starting value.
        m_nSize = size >= 3000 ? 3000 : size < 2000 ? 1000 : 2000;
    }
    return ok;
}
