// Printing of the edit view's text inside margins of 15 mm (until Print
// Setup changes them) with the page number in the footer: the printer
// chosen in Print Setup, printing with and without the print dialog, print
// preview (a page or two at a time, the choice kept as "Settings"/
// "PreviewPages" in the profile file, and zoomed), and printing to a named
// printer or a PDF file from the command line.
#pragma once

#include <QPageLayout>
#include <QString>
#include <memory>

#include "ui_result.h"

class ProfileFile;
class QAction;
class QPlainTextEdit;
class QPrinter;
class QWidget;

class PrintService {
public:
    PrintService();
    ~PrintService();

    void setProfile(ProfileFile* profile) { profile_ = profile; }
    void setDocumentName(const QString& name) { document_name_ = name; }
    void setParentWindow(QWidget* parent) { parent_ = parent; }
    // The program's own command that closes the preview; the preview's
    // other commands are the framework's.
    void setPreviewClose(QAction* close) { preview_close_ = close; }

    // A failure says why the printing failed; the user's Cancel in the
    // print dialog is a failure without a message.
    UiResult<> printWithDialog(QPlainTextEdit& view);
    UiResult<> printDirect(QPlainTextEdit& view);
    // Shows the pages until the user closes the preview; its Print...
    // closes it and prints as printWithDialog() does, with its result.
    UiResult<> preview(QPlainTextEdit& view);

    // Paper, orientation and margins of what is printed next; a failure
    // says why the printer cannot take the layout, which is then unchanged.
    QPageLayout pageLayout() const;
    UiResult<> setPageLayout(const QPageLayout& layout);

    // Prints to `target`: a PDF file when it ends in ".pdf", else the
    // printer of that name; an empty target means the default printer.
    UiResult<> printTo(QPlainTextEdit& view, const QString& target);

private:
    UiResult<> printOn(QPlainTextEdit& view, QPrinter& printer);
    UiResult<> printToPdf(QPlainTextEdit& view, const QString& file, const QPageLayout& layout, bool selection_only);

    std::unique_ptr<QPrinter> printer_;
    ProfileFile* profile_ = nullptr;
    QString document_name_;
    QWidget* parent_ = nullptr;
    QAction* preview_close_ = nullptr;
};
