// Making the frame, document and view, and the application's commands.
#include "document_application.h"

#include "document_window.h"
#include "file_document.h"
#include "profile_file.h"
#include "recent_files.h"
#include "text_view.h"
#include "user_prompts.h"

DocumentApplication::DocumentApplication() = default;

DocumentApplication::~DocumentApplication() {
    // The frame takes the view with it; the document goes after both.
    frame_.reset();
    document_.reset();
}

void DocumentApplication::loadProfile(std::filesystem::path profile, int recent_files) {
    profile_ = std::make_unique<ProfileFile>(std::move(profile));
    connect(profile_.get(), &ProfileFile::writeFailed, this,
            [this](const QString& reason) { tell_profile_not_written(frame_.get(), reason); });
    recent_files_ = std::make_unique<RecentFileList>(*profile_, recent_files);
    recent_files_->load();
    print_service_.setProfile(profile_.get());
}

void DocumentApplication::setDocumentTemplate(DocumentTemplate document_template) {
    template_ = std::move(document_template);
}

bool DocumentApplication::createMainFrame() {
    if (!template_.make_frame)
        return false;
    frame_ = template_.make_frame();
    document_ = template_.make_document();
    if (!frame_ || !document_ || !frame_->OnCreate())
        return false;
    view_ = template_.make_view();
    frame_->setView(view_);
    document_->attachView(view_);
    print_service_.setParentWindow(frame_.get());
    frame_->setProgramTitle(template_.document_string.section(u'\n', 0, 0));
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
        if (profile_)
            frame_->savePlacement(*profile_);
        return true;
    });
    return true;
}

UiResult<DocumentApplication::StartOutcome> DocumentApplication::runCommandLine(const CommandLineInfo& info) {
    if (!createMainFrame()) {
        const QString message = QStringLiteral("The main window cannot be created.");
        UserPrompts::message(nullptr, PromptKind::Error, message);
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
    if (const auto failure = print_service_.printTo(*view_, info.printer)) {
        UserPrompts::message(frame_.get(), PromptKind::Error, *failure);
        return failed(*failure);
    }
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
    const QString path = UserPrompts::fileName(frame_.get(), FileNamePrompt::Open, QString());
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

void DocumentApplication::onFilePrintSetup() {
    print_service_.setup();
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
