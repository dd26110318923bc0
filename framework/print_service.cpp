// Print dialogs, preview and printing to printers and PDF files.
#include "print_service.h"

#include <QPageSetupDialog>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QAbstractTextDocumentLayout>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include "profile_file.h"
#include "user_prompts.h"

namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kPreviewPages = QStringLiteral("PreviewPages");
constexpr qreal kDefaultMarginMillimetres = 20;

// Prints the view's text (or its selection) on the device's pages, text only:
// a copy of the document laid out to the page, so no page numbers are added.
void print_text(const QPlainTextEdit& view, QPagedPaintDevice& device, bool selection_only) {
    if (device.pageLayout().margins().isNull())
        device.setPageMargins(QMarginsF(kDefaultMarginMillimetres, kDefaultMarginMillimetres,
                                        kDefaultMarginMillimetres, kDefaultMarginMillimetres),
                              QPageLayout::Millimeter);
    QTextDocument copy;
    copy.setDefaultFont(view.font());
    copy.setDocumentMargin(0);
    QTextCursor(&copy).insertFragment(selection_only ? view.textCursor().selection()
                                                     : QTextDocumentFragment(view.document()));
    copy.documentLayout()->setPaintDevice(&device);
    copy.setPageSize(QSizeF(device.width(), device.height()));
    copy.print(&device);
}

bool prints_selection(const QPrinter& printer) {
    return printer.printRange() == QPrinter::Selection;
}

}  // namespace

PrintService::PrintService() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

PrintService::~PrintService() = default;

std::optional<QString> PrintService::printOn(QPlainTextEdit& view, QPrinter& printer) {
    printer.setDocName(document_name_);
    print_text(view, printer, prints_selection(printer));
    if (printer.printerState() == QPrinter::Error)
        return QStringLiteral("Printing on %1 failed.").arg(printer.printerName());
    return std::nullopt;
}

void PrintService::printWithDialog(QPlainTextEdit& view) {
    QPrintDialog dialog(printer_.get(), parent_);
    if (view.textCursor().hasSelection())
        dialog.setOption(QAbstractPrintDialog::PrintSelection);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (auto failure = printOn(view, *printer_))
        UserPrompts::message(parent_, PromptKind::Error, *failure);
}

void PrintService::printDirect(QPlainTextEdit& view) {
    if (auto failure = printOn(view, *printer_))
        UserPrompts::message(parent_, PromptKind::Error, *failure);
}

void PrintService::preview(QPlainTextEdit& view) {
    QPrintPreviewDialog dialog(printer_.get(), parent_);
    printer_->setDocName(document_name_);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &view,
                     [&view](QPrinter* printer) { print_text(view, *printer, prints_selection(*printer)); });
    auto* display = dialog.findChild<QPrintPreviewWidget*>();
    const int pages = profile_ ? profile_->readInt(kSettings, kPreviewPages, 1) : 1;
    if (display && pages == 2)
        display->setViewMode(QPrintPreviewWidget::FacingPagesView);
    dialog.exec();
    if (!display || !profile_)
        return;
    const int shown = display->viewMode() == QPrintPreviewWidget::FacingPagesView ? 2 : 1;
    if (shown != pages)
        profile_->writeString(kSettings, kPreviewPages, QString::number(shown));
}

void PrintService::setup() {
    QPageSetupDialog dialog(printer_.get(), parent_);
    dialog.exec();
}

std::optional<QString> PrintService::printTo(QPlainTextEdit& view, const QString& target) {
    if (target.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        return printToPdf(view, target);
    const QPrinterInfo info = target.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(target);
    if (info.isNull())
        return target.isEmpty() ? QStringLiteral("There is no default printer.")
                                : QStringLiteral("There is no printer named %1.").arg(target);
    QPrinter printer(info, QPrinter::HighResolution);
    return printOn(view, printer);
}

std::optional<QString> PrintService::printToPdf(QPlainTextEdit& view, const QString& file) {
    // Written beside the target and renamed over it when complete; unbuffered,
    // so that a write the disk cuts short makes commit() fail (buffered,
    // Qt 6.4 commits the cut file as if all went well).
    QSaveFile output(file);
    if (!output.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return QStringLiteral("Cannot write %1: %2").arg(file, output.errorString());
    {
        QPdfWriter writer(&output);
        writer.setTitle(document_name_);
        writer.setCreator(QStringLiteral("rarideve"));
        writer.setPageLayout(printer_->pageLayout());
        print_text(view, writer, false);
    }
    if (!output.commit())
        return QStringLiteral("Cannot write %1: %2").arg(file, output.errorString());
    return std::nullopt;
}
