// The application side of a single-document program: the profile file with
// its recent-file list, the document template that makes the frame, the
// document and the view, the command line's dispatch, and the commands that
// belong to the application (New, Open, the recent files, Print Setup, Exit).
#pragma once

#include <QObject>
#include <filesystem>
#include <functional>
#include <memory>

#include "command_line.h"
#include "print_service.h"
#include "ui_result.h"

class DocumentWindow;
class FileDocument;
class ProfileFile;
class RecentFileList;
class TextView;

struct DocumentTemplate {
    // The document string: window title, document name, ... separated by
    // line breaks; the first field is the program's title in the frame.
    QString document_string;
    std::function<std::unique_ptr<FileDocument>()> make_document;
    std::function<std::unique_ptr<DocumentWindow>()> make_frame;
    std::function<TextView*()> make_view;
};

class DocumentApplication : public QObject {
    Q_OBJECT
public:
    DocumentApplication();
    ~DocumentApplication() override;

    // Reads the profile file with a recent-file list of `recent_files`.
    void loadProfile(std::filesystem::path profile, int recent_files);
    void setDocumentTemplate(DocumentTemplate document_template);

    enum class StartOutcome {
        RunLoop,  // the main window is up: run the message loop
        Done,     // the command line's work is done (printing)
    };
    // Makes the frame, the document and the view and does what the command
    // line asks. A failure has been told to the user; the program ends.
    UiResult<StartOutcome> runCommandLine(const CommandLineInfo& info);

    void onFileNew();
    void onFileOpen();
    void onFileSave();
    void onFileSaveAs();
    void onFilePrintSetup();
    void onOpenRecentFile(int index);
    // Failures have been told to the user when this returns.
    UiResult<> openDocumentFile(const QString& path);

    FileDocument* document() const { return document_.get(); }
    DocumentWindow* mainFrame() const { return frame_.get(); }
    TextView* view() const { return view_; }
    RecentFileList* recentFiles() const { return recent_files_.get(); }
    PrintService& printService() { return print_service_; }

signals:
    // The frame, the document and the view are made and joined: the
    // program connects its commands now, before the first document shows.
    void mainFrameCreated();

private:
    bool createMainFrame();
    void showMainFrame();
    void showTitle(const QString& document_title);
    UiResult<StartOutcome> printFile(const CommandLineInfo& info);

    std::unique_ptr<ProfileFile> profile_;
    std::unique_ptr<RecentFileList> recent_files_;
    DocumentTemplate template_;
    std::unique_ptr<DocumentWindow> frame_;
    std::unique_ptr<FileDocument> document_;
    TextView* view_ = nullptr;
    PrintService print_service_;
};
