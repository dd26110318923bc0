// The one place where the editor calls the engine.
#include "translation.h"

#include "translate.h"
#include "user_prompts.h"

QString translated(const QString& text, UserPrompts& prompts, QWidget* parent) {
    std::u32string work = text.toStdU32String();
    if (translate_unicode(work) == TranslationOutcome::ScannerLimit) {
        prompts.message(parent, PromptKind::Warning,
                        QStringLiteral("The translation stopped at a word or line too long for the "
                                       "scanner.\nThe rest of the text is kept as it was."));
    }
    return QString::fromStdU32String(work);
}
