/*
 * Refills a combo box from the printers or papers on offer, storing the name or code as item data;
 * a null combo is ignored.
 */
#include "platform/print/PrinterLists.h"

#include <QComboBox>

#include <algorithm>

namespace platform::print {

void FillPrinterList(QComboBox* combo, const QString& printer)
{
    if (!combo)
        return;
    combo->clear();
    combo->addItem(PdfPrinterName(), QString());
    for (const QString& name : SystemPrinters())
        combo->addItem(name, name);
    // findData gives -1 for an unknown printer, which becomes row 0, the PDF file printer.
    combo->setCurrentIndex(std::max(0, combo->findData(printer)));
}

void FillPaperChoices(QComboBox* combo, const PrinterSettings& settings)
{
    if (!combo)
        return;
    combo->clear();
    int selected = 0;
    for (const PaperChoice& paper : PaperList(settings)) {
        // Before addItem, count() is the row this paper is about to take.
        if (paper.code == settings.paperCode)
            selected = combo->count();
        combo->addItem(paper.name, paper.code);
    }
    combo->setCurrentIndex(selected);
}

} // namespace platform::print
