// Print dialogs, preview and printing to printers and PDF files.
#include "print_service.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QBuffer>
#include <QDialog>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QVBoxLayout>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include "file_names.h"
#include "profile_file.h"
#include "replace_file.h"

namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kPreviewPages = QStringLiteral("PreviewPages");
constexpr qreal kDefaultMarginMillimetres = 15;

// Prints the view's text (or its selection) inside the device's margins,
// page after page, each with its number centred in a footer line.
void print_text(const QPlainTextEdit& view, QPagedPaintDevice& device, bool selection_only) {
    QTextDocument copy;
    copy.setDefaultFont(view.font());
    copy.setDocumentMargin(0);
    QTextCursor(&copy).insertFragment(selection_only ? view.textCursor().selection()
                                                     : QTextDocumentFragment(view.document()));
    copy.documentLayout()->setPaintDevice(&device);
    const QFontMetricsF metrics(view.font(), &device);
    const qreal footer = 2 * metrics.height();
    const QSizeF body(device.width(), device.height() - footer);
    copy.setPageSize(body);

    QPainter painter(&device);
    if (!painter.isActive())
        return;
    painter.setFont(view.font());
    const int pages = copy.pageCount();
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            device.newPage();
        const QRectF shown(0, page * body.height(), body.width(), body.height());
        painter.save();
        painter.translate(0, -shown.top());
        painter.setClipRect(shown);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = shown;
        context.palette.setColor(QPalette::Text, Qt::black);
        copy.documentLayout()->draw(&painter, context);
        painter.restore();
        painter.drawText(QRectF(0, device.height() - metrics.height(), body.width(), metrics.height()),
                         Qt::AlignHCenter | Qt::AlignBottom, QString::number(page + 1));
    }
}

bool prints_selection(const QPrinter& printer) {
    return printer.printRange() == QPrinter::Selection;
}

// The preview's own window: its toolbar above the pages and a status line
// below them, which shows the prompt of the command under the mouse. A
// dialog rather than a QMainWindow, which is always a window of its own and
// so cannot sit inside another.
class PreviewWindow : public QDialog {
public:
    explicit PreviewWindow(QWidget* parent) : QDialog(parent, Qt::Window), bar_(new QToolBar(this)),
                                              status_(new QStatusBar(this)) {
        bar_->setMovable(false);
        bar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
        status_->setSizeGripEnabled(false);
        layout_ = new QVBoxLayout(this);
        layout_->setContentsMargins(0, 0, 0, 0);
        layout_->setSpacing(0);
        layout_->addWidget(bar_);
        layout_->addWidget(status_);
    }

    QToolBar* toolBar() const { return bar_; }
    // The pages take the room between the bars.
    void setPages(QWidget* pages) { layout_->insertWidget(1, pages, 1); }

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::StatusTip) {
            status_->showMessage(static_cast<QStatusTipEvent*>(event)->tip());
            return true;
        }
        return QDialog::event(event);
    }

private:
    QToolBar* bar_;
    QStatusBar* status_;
    QVBoxLayout* layout_;
};

}  // namespace

PrintService::PrintService() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    constexpr qreal margin = kDefaultMarginMillimetres;
    printer_->setPageMargins(QMarginsF(margin, margin, margin, margin), QPageLayout::Millimeter);
}

PrintService::~PrintService() = default;

UiResult<> PrintService::printOn(QPlainTextEdit& view, QPrinter& printer) {
    // The print dialog's "Print to File (PDF)" makes a PDF file as the
    // command line does, never a file cut short.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return printToPdf(view, printer.outputFileName(), printer.pageLayout(), prints_selection(printer));
    printer.setDocName(document_name_);
    print_text(view, printer, prints_selection(printer));
    if (printer.printerState() == QPrinter::Error)
        return failed(QStringLiteral("Printing on %1 failed.").arg(printer.printerName()));
    return {};
}

UiResult<> PrintService::printWithDialog(QPlainTextEdit& view) {
    // The dialog names its PDF file after the printer's document.
    printer_->setDocName(document_name_);
    QPrintDialog dialog(printer_.get(), parent_);
    if (view.textCursor().hasSelection())
        dialog.setOption(QAbstractPrintDialog::PrintSelection);
    if (dialog.exec() != QDialog::Accepted)
        return cancelled();
    return printOn(view, *printer_);
}

UiResult<> PrintService::printDirect(QPlainTextEdit& view) {
    return printOn(view, *printer_);
}

void PrintService::preview(QPlainTextEdit& view) {
    PreviewWindow window(parent_);
    window.setWindowTitle(document_name_);
    if (parent_)
        window.resize(parent_->size());
    auto* display = new QPrintPreviewWidget(printer_.get(), &window);
    display->setObjectName(QStringLiteral("previewPages"));
    QToolBar* bar = window.toolBar();
    if (preview_close_) {
        preview_close_->setEnabled(true);
        bar->addAction(preview_close_);
        QObject::connect(preview_close_, &QAction::triggered, &window, &QDialog::accept);
    }
    QAction* two_pages = bar->addAction(two_pages_text_);
    two_pages->setCheckable(true);
    QObject::connect(two_pages, &QAction::toggled, display, [display](bool on) {
        display->setViewMode(on ? QPrintPreviewWidget::FacingPagesView : QPrintPreviewWidget::SinglePageView);
    });
    window.setPages(display);

    printer_->setDocName(document_name_);
    QObject::connect(display, &QPrintPreviewWidget::paintRequested, &view,
                     [&view](QPrinter* printer) { print_text(view, *printer, prints_selection(*printer)); });
    const int pages = profile_ ? profile_->readInt(kSettings, kPreviewPages, 1) : 1;
    two_pages->setChecked(pages == 2);
    window.exec();
    if (preview_close_)
        QObject::disconnect(preview_close_, &QAction::triggered, &window, nullptr);
    if (!profile_)
        return;
    const int shown = two_pages->isChecked() ? 2 : 1;
    // The preview has closed all the same; the profile has told a failure.
    if (shown != pages)
        static_cast<void>(profile_->writeString(kSettings, kPreviewPages, QString::number(shown)));
}

QPageLayout PrintService::pageLayout() const {
    return printer_->pageLayout();
}

UiResult<> PrintService::setPageLayout(const QPageLayout& layout) {
    if (!printer_->setPageLayout(layout))
        return failed(QStringLiteral("The printer %1 cannot print with these margins.").arg(printer_->printerName()));
    return {};
}

UiResult<> PrintService::printTo(QPlainTextEdit& view, const QString& target) {
    if (target.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        return printToPdf(view, target, printer_->pageLayout(), false);
    const QPrinterInfo info = target.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(target);
    if (info.isNull())
        return failed(target.isEmpty() ? QStringLiteral("There is no default printer.")
                                       : QStringLiteral("There is no printer named %1.").arg(target));
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setPageLayout(printer_->pageLayout());
    return printOn(view, printer);
}

UiResult<> PrintService::printToPdf(QPlainTextEdit& view, const QString& file, const QPageLayout& layout,
                                    bool selection_only) {
    // Made whole in memory, then put in place of the file as a document is
    // saved: a full disk leaves no PDF cut short, and a FIFO or a device
    // the name leads to is refused, not replaced.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setTitle(document_name_);
        writer.setCreator(QStringLiteral("rarideve"));
        writer.setPageLayout(layout);
        print_text(view, writer, selection_only);
    }
    const QByteArray& bytes = pdf.data();
    if (!bytes.startsWith("%PDF"))
        return failed(QStringLiteral("Cannot write %1: no PDF could be made.").arg(shown_file_name(file)));
    const auto written = replace_file(file_path(file), std::string_view(bytes.constData(), size_t(bytes.size())));
    if (!written)
        return failed(QStringLiteral("Cannot write %1: %2").arg(shown_file_name(file), failure_cause(written.message(), file)));
    return {};
}
