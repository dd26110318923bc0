// Print dialogs, preview and printing to printers and PDF files.
#include "print_service.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QBuffer>
#include <QDialog>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "command_table.h"
#include "file_names.h"
#include "profile_file.h"
#include "replace_file.h"

namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kPreviewPages = QStringLiteral("PreviewPages");
// Only the starting value: the constructor applies it, and the print dialog or setPageLayout() may
// replace it.
constexpr qreal kDefaultMarginMillimetres = 15;

// Prints the view's text (or its selection) inside the device's margins,
// page after page, each with its number centred in a footer line.
void print_text(const QPlainTextEdit& view, QPagedPaintDevice& device, bool selection_only) {
    // A copy is laid out for the device, so the editor's own document keeps its screen layout,
    // page size and undo history.
    QTextDocument copy;
    copy.setDefaultFont(view.font());
    copy.setDocumentMargin(0);
    QTextCursor(&copy).insertFragment(selection_only ? view.textCursor().selection()
                                                     : QTextDocumentFragment(view.document()));
    // Set before the page size, so that fonts are measured at the device's resolution and lines
    // break where they will print.
    copy.documentLayout()->setPaintDevice(&device);
    const QFontMetricsF metrics(view.font(), &device);
    // Two line heights are kept free: the number stands in the lower one and the upper one parts
    // it from the text. With a height of 100 on a device 5000 high, the body is 4800.
    const qreal footer = 2 * metrics.height();
    const QSizeF body(device.width(), device.height() - footer);
    copy.setPageSize(body);

    // When the device cannot start a print job nothing is drawn, and callers learn of a failure
    // from the printer's state or the file's commit.
    QPainter painter(&device);
    if (!painter.isActive())
        return;
    painter.setFont(view.font());
    const int pages = copy.pageCount();
    // A new page is begun only between pages, so no blank sheet follows the last one.
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            device.newPage();
        // The copy is one tall strip cut into bodies: with a body height of 4800, page index 2
        // shows 9600 to 14400, moved up by 9600 to the top of the sheet.
        const QRectF shown(0, page * body.height(), body.width(), body.height());
        painter.save();
        painter.translate(0, -shown.top());
        painter.setClipRect(shown);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = shown;
        // Without this, text would take its colour from the application's palette, which may be a
        // light one meant for a dark screen.
        context.palette.setColor(QPalette::Text, Qt::black);
        copy.documentLayout()->draw(&painter, context);
        // Drops the shift and the clip, both of which would keep the footer off the sheet.
        painter.restore();
        painter.drawText(QRectF(0, device.height() - metrics.height(), body.width(), metrics.height()),
                         Qt::AlignHCenter | Qt::AlignBottom, QString::number(page + 1));
    }
}

bool prints_selection(const QPrinter& printer) {
    return printer.printRange() == QPrinter::Selection;
}

// The framework's own preview commands, by their standard numbers, with
// their prompts and, after the line break, their tool tips.
enum PreviewCommand {
    kPreviewTwoPages = 0xE301,
    kPreviewNextPage = 0xE302,
    kPreviewPrevPage = 0xE303,
    kPreviewPrint = 0xE304,
    kPreviewZoomIn = 0xE305,
    kPreviewZoomOut = 0xE306,
};

QString preview_command_string(int command) {
    switch (command) {
    case kPreviewTwoPages:
        return QStringLiteral("Display one or two pages\nOne/Two Page");
    case kPreviewNextPage:
        return QStringLiteral("Go to next page\nNext Page");
    case kPreviewPrevPage:
        return QStringLiteral("Go to previous page\nPrevious Page");
    case kPreviewPrint:
        return QStringLiteral("Print the previewed items\nPrint");
    case kPreviewZoomIn:
        return QStringLiteral("Increase magnification of preview page\nZoom In");
    case kPreviewZoomOut:
        return QStringLiteral("Decrease magnification of preview page\nZoom Out");
    default:
        return {};
    }
}

// Each Zoom In doubles the pages' size on screen, twice at most; Zoom Out
// undoes one step, the last one back to the whole page in the window.
constexpr qreal kZoomStep = 2;
constexpr int kZoomSteps = 2;

// What the preview's exec() returns when the user chose Print...
constexpr int kPrintChosen = QDialog::Accepted + 1;

// The pages shown together: the page itself, or in the two-page view the
// pair that holds it. Page 1 stands alone there, on the right as a book's
// first page does, so the pairs are 2-3, 4-5, and so on.
struct ShownPages {
    int first;
    int last;
};

ShownPages shown_pages(int page, int pages, bool two_pages) {
    if (!two_pages || page == 1)
        return {page, page};
    const int first = page - page % 2;
    return {first, std::min(first + 1, pages)};
}

// The preview's own window: its toolbar above the pages and a status line
// below them, which shows the page or pages in view and, while the mouse is
// on a command, that command's prompt. A dialog rather than a QMainWindow,
// which is always a window of its own and so cannot sit inside another.
class PreviewWindow : public QDialog {
public:
    PreviewWindow(QPrinter& printer, QWidget* parent)
        : QDialog(parent, Qt::Window), commands_(preview_command_string, this), bar_(new QToolBar(this)),
          pages_(new QPrintPreviewWidget(&printer, this)), status_(new QStatusBar(this)),
          shown_(new QLabel(status_)) {
        bar_->setMovable(false);
        bar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
        pages_->setObjectName(QStringLiteral("previewPages"));
        status_->setSizeGripEnabled(false);
        status_->addWidget(shown_);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(bar_);
        layout->addWidget(pages_, 1);
        layout->addWidget(status_);

        addCommand(kPreviewPrint, QStringLiteral("&Print..."), {}, [this] { done(kPrintChosen); });
        addCommand(kPreviewNextPage, QStringLiteral("&Next Page"), {QKeySequence::MoveToNextPage},
                   [this] { turnTo(shownPages().last + 1); });
        addCommand(kPreviewPrevPage, QStringLiteral("Pr&ev Page"), {QKeySequence::MoveToPreviousPage},
                   [this] { turnTo(shown_pages(shownPages().first - 1, pages_->pageCount(), twoPages()).first); });
        addCommand(kPreviewTwoPages, QString(), {}, [this] { setTwoPages(!twoPages()); });
        addCommand(kPreviewZoomIn, QStringLiteral("Zoom &In"), QKeySequence::keyBindings(QKeySequence::ZoomIn),
                   [this] { zoom(+1); });
        addCommand(kPreviewZoomOut, QStringLiteral("Zoom &Out"), QKeySequence::keyBindings(QKeySequence::ZoomOut),
                   [this] { zoom(-1); });
        connect(pages_, &QPrintPreviewWidget::previewChanged, this, &PreviewWindow::showState);
        showState();
    }

    QPrintPreviewWidget* pages() const { return pages_; }
    // The program's own command that closes the preview, last on the bar.
    void addCloseCommand(QAction* close) {
        close->setEnabled(true);
        setButtonText(close, close->text());
        bar_->addAction(close);
        connect(close, &QAction::triggered, this, &QDialog::accept);
    }

    bool twoPages() const { return pages_->viewMode() == QPrintPreviewWidget::FacingPagesView; }
    void setTwoPages(bool on) {
        // The other view fits its pages in the window afresh.
        zoom_steps_ = 0;
        pages_->setViewMode(on ? QPrintPreviewWidget::FacingPagesView : QPrintPreviewWidget::SinglePageView);
        pages_->setZoomMode(QPrintPreviewWidget::FitInView);
        showState();
    }

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::StatusTip) {
            status_->showMessage(static_cast<QStatusTipEvent*>(event)->tip());
            return true;
        }
        return QDialog::event(event);
    }

private:
    template <class Slot>
    void addCommand(int command, const QString& text, const QList<QKeySequence>& keys, Slot slot) {
        QAction* action = commands_.connectTo(command, this, slot);
        setButtonText(action, text);
        action->setShortcuts(keys);
        bar_->addAction(action);
    }

    // A button shows its text whole, "..." and the Alt key's letter too.
    static void setButtonText(QAction* action, const QString& text) {
        action->setText(text);
        action->setIconText(text);
    }

    ShownPages shownPages() const {
        return shown_pages(pages_->currentPage(), pages_->pageCount(), twoPages());
    }

    void turnTo(int page) {
        pages_->setCurrentPage(page);
        showState();
    }

    void zoom(int steps) {
        if (steps > 0)
            pages_->zoomIn(kZoomStep);
        else
            pages_->zoomOut(kZoomStep);
        zoom_steps_ += steps;
        // Back at the whole page, which follows the window's size again.
        if (zoom_steps_ == 0)
            pages_->setZoomMode(QPrintPreviewWidget::FitInView);
        showState();
    }

    // The commands that can do something now, and the pages in view.
    void showState() {
        const int count = pages_->pageCount();
        const ShownPages shown = shownPages();
        commands_.action(kPreviewNextPage)->setEnabled(shown.last < count);
        commands_.action(kPreviewPrevPage)->setEnabled(shown.first > 1);
        setButtonText(commands_.action(kPreviewTwoPages),
                      twoPages() ? QStringLiteral("&One Page") : QStringLiteral("&Two Page"));
        commands_.action(kPreviewZoomIn)->setEnabled(zoom_steps_ < kZoomSteps);
        commands_.action(kPreviewZoomOut)->setEnabled(zoom_steps_ > 0);
        if (count == 0)
            shown_->clear();
        else if (shown.first == shown.last)
            shown_->setText(QStringLiteral("Page %1").arg(shown.first));
        else
            shown_->setText(QStringLiteral("Pages %1-%2").arg(shown.first).arg(shown.last));
    }

    CommandTable commands_;
    QToolBar* bar_;
    QPrintPreviewWidget* pages_;
    QStatusBar* status_;
    QLabel* shown_;
    int zoom_steps_ = 0;
};

}  // namespace

// This one printer lives as long as the service, so what the print dialog sets on it carries over
// to direct printing, the preview, and the page layout of named printers and PDF files.
PrintService::PrintService() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    constexpr qreal margin = kDefaultMarginMillimetres;
    printer_->setPageMargins(QMarginsF(margin, margin, margin, margin), QPageLayout::Millimeter);
}

// Defined here because the header only declares QPrinter, and the unique_ptr needs the complete
// type to delete it.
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

UiResult<> PrintService::preview(QPlainTextEdit& view) {
    printer_->setDocName(document_name_);
    PreviewWindow window(*printer_, parent_);
    window.setWindowTitle(document_name_);
    if (parent_)
        window.resize(parent_->size());
    if (preview_close_)
        window.addCloseCommand(preview_close_);
    QObject::connect(window.pages(), &QPrintPreviewWidget::paintRequested, &view,
                     [&view](QPrinter* printer) { print_text(view, *printer, prints_selection(*printer)); });
    const int pages = profile_ ? profile_->readInt(kSettings, kPreviewPages, 1) : 1;
    window.setTwoPages(pages == 2);
    const int outcome = window.exec();
    if (preview_close_)
        QObject::disconnect(preview_close_, &QAction::triggered, &window, nullptr);
    const int shown = window.twoPages() ? 2 : 1;
    // The preview has closed all the same; the profile has told a failure.
    if (profile_ && shown != pages)
        static_cast<void>(profile_->writeString(kSettings, kPreviewPages, QString::number(shown)));
    if (outcome == kPrintChosen)
        return printWithDialog(view);
    return {};
}

QPageLayout PrintService::pageLayout() const {
    return printer_->pageLayout();
}

UiResult<> PrintService::setPageLayout(const QPageLayout& layout) {
    // A refusal is passed on as a failure, so the caller can tell the user that the margins did
    // not take.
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
