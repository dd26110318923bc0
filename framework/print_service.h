// Printing of the edit view's text inside margins of 15 mm (until Print
// Setup changes them) with the page number in the footer: the printer
// chosen in Print Setup, printing with and without the print dialog, print
// preview (its one- or two-page display kept as "Settings"/"PreviewPages"
// in the profile file), and printing to a named printer or a PDF file from
// the command line.
#pragma once

#include <QString>
#include <memory>
#include <optional>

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
    // The preview's close command, and the text of its two-page switch.
    void setPreviewCommands(QAction* close, const QString& two_pages_text) {
        preview_close_ = close;
        two_pages_text_ = two_pages_text;
    }

    void printWithDialog(QPlainTextEdit& view);
    void printDirect(QPlainTextEdit& view);
    void preview(QPlainTextEdit& view);
    void setup();

    // Prints to `target`: a PDF file when it ends in ".pdf", else the
    // printer of that name; an empty target means the default printer.
    // Returns why it failed, or nothing on success.
    std::optional<QString> printTo(QPlainTextEdit& view, const QString& target);

private:
    std::optional<QString> printOn(QPlainTextEdit& view, QPrinter& printer);
    std::optional<QString> printToPdf(QPlainTextEdit& view, const QString& file);

    std::unique_ptr<QPrinter> printer_;
    ProfileFile* profile_ = nullptr;
    QString document_name_;
    QWidget* parent_ = nullptr;
    QAction* preview_close_ = nullptr;
    QString two_pages_text_;
};
