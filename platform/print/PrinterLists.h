// The printer and paper lists of the print dialogs.
#pragma once

#include "platform/print/Printer.h"

class QComboBox;

namespace platform::print {

// The printers, the PDF file printer first (its item carries an empty name), the named one
// selected (the PDF file printer when it is not there).
void FillPrinterList(QComboBox* combo, const QString& printer);
// The papers of the settings' printer, each carrying its code, the settings' paper selected (the
// first when it is not there).
void FillPaperChoices(QComboBox* combo, const PrinterSettings& settings);

} // namespace platform::print
