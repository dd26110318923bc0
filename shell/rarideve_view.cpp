// Spelling, translated Paste, and the word tables' end.
#include "rarideve_view.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include "command_table.h"
#include "resource_ids.h"
#include "translate.h"
#include "translation.h"

CRarideveView::CRarideveView(QWidget* parent) : TextView(parent) {}

CRarideveView::~CRarideveView() {
    clear_word_tables();
}

void CRarideveView::onSpelling() {
    setWholeText(translated(wholeText(), this));
}

void CRarideveView::onEditPaste() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data || !data->hasText())
        return;
    QString text = data->text();
    if (text.isEmpty())
        return;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // What the view held goes: the caret and any selection make no difference.
    setWholeText(translated(text, this));
}

void CRarideveView::bindCommands(CommandTable& commands) {
    TextView::bindCommands(commands);
    commands.bind(res::ID_EDIT_SPELLING, [this] { onSpelling(); });
}
