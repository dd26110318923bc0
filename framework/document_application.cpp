// Making the frame, document and view, and the application's commands.
#include "document_application.h"

#include "document_window.h"
#include "file_document.h"
#include "profile_file.h"
#include "recent_files.h"
#include "text_view.h"
#include "user_prompts.h"

DocumentApplication::DocumentApplication(const QString& program_title)
    : message_boxes_(program_title), program_title_(program_title) {}

DocumentApplication::~DocumentApplication() {
    // The frame takes the view with it; the document goes after both.
    frame_.reset();
    document_.reset();
}

void DocumentApplication::loadProfile(std::filesystem::path profile, int recent_files) {
    profile_ = std::make_unique<ProfileFile>(std::move(profile));
    connect(profile_.get(), &ProfileFile::writeFailed, this,
            [this](const QString& reason) { tell_profile_not_written(*prompts_, frame_.get(), reason); });
    recent_files_ = std::make_unique<RecentFileList>(*profile_, recent_files);
    recent_files_->load();
    print_service_.setProfile(profile_.get());
}

bool DocumentApplication::createMainFrame() {
    frame_ = createFrame();
    document_ = createDocument(*prompts_);
    if (!frame_ || !document_ || !frame_->OnCreate())
        return false;
    view_ = createView(*prompts_);
    frame_->setView(view_);
    document_->attachView(view_);
    print_service_.setParentWindow(frame_.get());
    frame_->setProgramTitle(program_title_);
    emit mainFrameCreated();

    connect(document_.get(), &FileDocument::titleChanged, this, &DocumentApplication::showTitle);
    showTitle(document_->title());
    if (recent_files_) {
        connect(document_.get(), &FileDocument::pathNameSet, recent_files_.get(), &RecentFileList::add);
        connect(recent_files_.get(), &RecentFileList::changed, frame_.get(),
                [this] { frame_->showRecentFiles(recent_files_->entries()); });
        frame_->showRecentFiles(recent_files_->entries());
    }
    connect(frame_.get(), &DocumentWindow::filesDropped, this, [this](const QStringList& files) {
        frame_->activateWindow();
        static_cast<void>(openDocumentFile(files.front()));
    });
    frame_->setCloseGuard([this] {
        if (!document_->saveModified().ok())
            return false;
        // The window closes even when its place cannot be kept; the
        // profile has told why.
        if (profile_)
            static_cast<void>(frame_->savePlacement(*profile_));
        return true;
    });
    return true;
}

UiResult<DocumentApplication::StartOutcome> DocumentApplication::runCommandLine(const CommandLineInfo& info) {
    if (!createMainFrame()) {
        const QString message = QStringLiteral("The main window cannot be created.");
        prompts_->message(nullptr, PromptKind::Error, message);
        return failed(message);
    }
    switch (info.action) {
    case CommandLineInfo::Action::FileOpen:
        if (auto opened = openDocumentFile(info.file); !opened)
            return opened.failure();
        break;
    case CommandLineInfo::Action::FilePrint:
    case CommandLineInfo::Action::FilePrintTo:
        return printFile(info);
    default:
        document_->onNewDocument();
        break;
    }
    showMainFrame();
    return StartOutcome::RunLoop;
}

UiResult<DocumentApplication::StartOutcome> DocumentApplication::printFile(const CommandLineInfo& info) {
    if (auto opened = openDocumentFile(info.file); !opened)
        return opened.failure();
    if (auto printed = told(print_service_.printTo(*view_, info.printer)); !printed)
        return printed.failure();
    return StartOutcome::Done;
}

void DocumentApplication::showTitle(const QString& document_title) {
    frame_->showDocumentTitle(document_title);
    print_service_.setDocumentName(document_title);
}

void DocumentApplication::showMainFrame() {
    if (profile_)
        frame_->restorePlacement(*profile_);
    frame_->show();
}

void DocumentApplication::onFileNew() {
    if (document_->saveModified())
        document_->onNewDocument();
}

void DocumentApplication::onFileOpen() {
    const QString path = prompts_->fileName(frame_.get(), FileNamePrompt::Open, QString());
    if (!path.isEmpty())
        static_cast<void>(openDocumentFile(path));
}

// Open and save tell the user of their failures themselves.
void DocumentApplication::onFileSave() {
    static_cast<void>(document_->save());
}

void DocumentApplication::onFileSaveAs() {
    static_cast<void>(
        document_->saveAs(document_->pathName().isEmpty() ? document_->title() : document_->pathName()));
}

void DocumentApplication::onFilePrint() {
    static_cast<void>(told(print_service_.printWithDialog(*view_)));
}

void DocumentApplication::onFilePrintDirect() {
    static_cast<void>(told(print_service_.printDirect(*view_)));
}

void DocumentApplication::onFilePrintPreview() {
    static_cast<void>(told(print_service_.preview(*view_)));
}

void DocumentApplication::onOpenRecentFile(int index) {
    if (!recent_files_ || index >= recent_files_->entries().size())
        return;
    // An entry goes when its file fails to open, not when the user cancels.
    if (auto opened = openDocumentFile(recent_files_->entries()[index]); !opened && !opened.isCancelled())
        recent_files_->remove(index);
}

UiResult<> DocumentApplication::openDocumentFile(const QString& path) {
    return document_->open(path);
}

UiResult<> DocumentApplication::told(UiResult<> result) {
    if (!result.ok() && !result.isCancelled())
        prompts_->message(frame_.get(), PromptKind::Error, result.message());
    return result;
}
