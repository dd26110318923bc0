// The editor when memory runs out in the middle of a translation: it says
// so and keeps the text, instead of ending with the user's work unsaved.
#include <QtTest>
#include <atomic>
#include <cstdlib>
#include <new>

#include "shell_test_support.h"
#include "translation.h"

namespace {

// While armed, every allocation of at least this many bytes fails, as it
// would on a machine whose memory is spent.
std::atomic<std::size_t> failing_from{0};

}  // namespace

void* operator new(std::size_t size) {
    const std::size_t limit = failing_from.load();
    if (limit != 0 && size >= limit) throw std::bad_alloc();
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

class OutOfMemoryTest : public QObject {
    Q_OBJECT
private slots:
    void textIsKeptAndTheUserTold() {
        PromptRecorder prompts;
        const QString text = QString(QStringLiteral("water ")).repeated(200'000);
        failing_from = 1 << 20;
        const QString result = translated(text, prompts, nullptr);
        failing_from = 0;
        QCOMPARE(result, text);
        QCOMPARE(prompts.prompts.size(), 1);
        QCOMPARE(prompts.prompts.front().kind, PromptKind::Warning);
        QVERIFY(prompts.prompts.front().text.startsWith(QStringLiteral("There is not enough memory")));
    }

    void nextTranslationWorksAgain() {
        PromptRecorder prompts;
        QCOMPARE(translated(QStringLiteral("water"), prompts, nullptr), QStringLiteral("watâh"));
        QVERIFY(prompts.prompts.isEmpty());
    }
};

QTEST_MAIN(OutOfMemoryTest)
#include "out_of_memory_test.moc"
