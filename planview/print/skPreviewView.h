// The print preview: the preview bar (template 410: Print and Close) over the page as the
// printer would get it, painted by the plan's print routine. It takes the plan view's place in
// the main frame while it is open.
#pragma once

#include "platform/print/Printer.h"

#include <QWidget>

#include <functional>
#include <memory>

class CDialog;
class QPrinter;
class QPrintPreviewWidget;

class skPreviewView : public QWidget
{
public:
    static constexpr unsigned kBarTemplate = 410;
    static constexpr unsigned kPrintCommand = 58116;
    static constexpr unsigned kCloseCommand = 58112;

    using PagePainter = std::function<void(QPrinter& printer)>;
    // The bar's buttons: Print (true) or Close (false); the view is closed by its owner.
    using Finished = std::function<void(bool print)>;

    skPreviewView(const platform::print::PrinterSettings& settings, PagePainter painter, Finished finished,
                  QWidget* parent = nullptr);
    ~skPreviewView() override;

    QPrintPreviewWidget* Preview() const { return m_preview; }
    int PageCount() const;
    // The bar's buttons as a click gives them.
    void OnPrint();
    void OnClose();

private:
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<CDialog> m_bar;
    QPrintPreviewWidget* m_preview = nullptr;
    Finished m_finished;
};
