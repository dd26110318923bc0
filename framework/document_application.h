// The application side of a single-document program: the profile file with
// its recent-file list, the frame, the document and the view (which a
// subclass makes), the command line's dispatch, and the commands that
// belong to the application (New, Open, the recent files, printing, Exit).
#pragma once

#include <QObject>
#include <filesystem>
#include <memory>

#include "command_line.h"
#include "print_service.h"
#include "ui_result.h"
#include "user_prompts.h"

class DocumentWindow;
class FileDocument;
class ProfileFile;
class RecentFileList;
class TextView;

class DocumentApplication : public QObject {
    Q_OBJECT
public:
    // The frame's title and message boxes carry `program_title`.
    explicit DocumentApplication(const QString& program_title);
    ~DocumentApplication() override;

    // Where every question and message goes: message boxes until another
    // answerer is set, which must outlive the frame, document and view.
    UserPrompts& prompts() const { return *prompts_; }
    void setPrompts(UserPrompts& prompts) { prompts_ = &prompts; }

    // Reads the profile file with a recent-file list of `recent_files`.
    void loadProfile(std::filesystem::path profile, int recent_files);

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
    void onFilePrint();
    void onFilePrintDirect();
    void onFilePrintPreview();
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

protected:
    // The program's own frame, document and view; the two last ask
    // `prompts` whatever they have to ask.
    virtual std::unique_ptr<DocumentWindow> createFrame() = 0;
    virtual std::unique_ptr<FileDocument> createDocument(UserPrompts& prompts) = 0;
    virtual TextView* createView(UserPrompts& prompts) = 0;

private:
    bool createMainFrame();
    void showMainFrame();
    void showTitle(const QString& document_title);
    UiResult<StartOutcome> printFile(const CommandLineInfo& info);
    // Tells the user why `result` failed; a cancel needs no words.
    UiResult<> told(UiResult<> result);

    UserPrompts message_boxes_;
    UserPrompts* prompts_ = &message_boxes_;
    std::unique_ptr<ProfileFile> profile_;
    std::unique_ptr<RecentFileList> recent_files_;
    QString program_title_;
    std::unique_ptr<DocumentWindow> frame_;
    std::unique_ptr<FileDocument> document_;
    TextView* view_ = nullptr;
    PrintService print_service_;
};
