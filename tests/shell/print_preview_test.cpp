// The print preview's own commands as a user meets them in the editor:
// turning the pages one or two at a time with the buttons and PgUp/PgDn,
// zooming with the buttons and Ctrl++/Ctrl+-, Print... and Esc.
#include <QApplication>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <algorithm>
#include <functional>

#include "file_document.h"
#include "main_frame.h"
#include "rarideve_app.h"
#include "resource_ids.h"
#include "shell_test_support.h"
#include "text_view.h"

namespace {

// The open preview as the tests look at it.
struct Preview {
    QDialog* window = nullptr;
    QToolBar* bar = nullptr;
    QPrintPreviewWidget* pages = nullptr;
    QGraphicsView* view = nullptr;  // where the pages are drawn
    QStatusBar* status = nullptr;

    QAction* command(const QString& text) const {
        for (QAction* each : bar->actions())
            if (each->text() == text)
                return each;
        return nullptr;
    }
    // What the bar's buttons show, the Alt key's letter marked by "&".
    QStringList buttonTexts() const {
        QStringList texts;
        for (QAction* each : bar->actions())
            texts.append(qobject_cast<QToolButton*>(bar->widgetForAction(each))->text());
        return texts;
    }
    // The status line's text while no command's prompt covers it.
    QString shownPagesText() const { return status->findChild<QLabel*>()->text(); }

    // The page drawings, numbered as they are laid out: row by row, left
    // to right.
    QList<QGraphicsItem*> pageItems() const {
        QList<QGraphicsItem*> items = view->scene()->items();
        std::sort(items.begin(), items.end(), [](const QGraphicsItem* a, const QGraphicsItem* b) {
            const QPointF left = a->scenePos(), right = b->scenePos();
            return left.y() != right.y() ? left.y() < right.y() : left.x() < right.x();
        });
        return items;
    }
    QRect onScreen(const QGraphicsItem* page) const {
        return view->mapFromScene(page->sceneBoundingRect()).boundingRect();
    }
    // The numbers of the pages in the window, each whole but for a pixel
    // row or column that the scrolling's rounding may cut off.
    QList<int> pagesInView() const {
        QList<int> numbers;
        const QList<QGraphicsItem*> items = pageItems();
        for (int index = 0; index < items.size(); ++index) {
            const QRect page = onScreen(items[index]);
            const QRect seen = page & view->viewport()->rect();
            if (seen.width() >= page.width() - 1 && seen.height() >= page.height() - 1)
                numbers.append(index + 1);
        }
        return numbers;
    }
    void key(QKeyCombination combination) const {
        QTest::keyClick(view, combination.key(), combination.keyboardModifiers());
    }
};

// What the pages look like on screen.
QImage grab_pages(const Preview& preview) {
    return preview.view->viewport()->grab().toImage();
}

}  // namespace

class PrintPreviewTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void pagesTurnAndTheCommandsFollow();
    void zoomChangesThePagesSizeOnScreen();
    void escapeCloses();
    void printClosesThePreviewAndPrints();

private:
    // Starts the editor with `lines` lines of text (50 make a page), opens
    // the preview and runs `check` in it; the preview is closed afterwards
    // if `check` left it open.
    void preview(int lines, const std::function<void(Preview&)>& check);
    CMainFrame* frame() const { return static_cast<CMainFrame*>(app_->mainFrame()); }

    std::unique_ptr<ConfigFixture> config_;
    std::unique_ptr<PromptRecorder> prompts_;
    std::unique_ptr<CRarideveApp> app_;
};

void PrintPreviewTest::init() {
    config_ = std::make_unique<ConfigFixture>();
    prompts_ = std::make_unique<PromptRecorder>();
    app_ = make_editor({}, *prompts_);
    QCOMPARE(app_->initInstance(), CRarideveApp::StartOutcome::RunLoop);
    frame()->resize(800, 600);
}

void PrintPreviewTest::cleanup() {
    app_.reset();
    prompts_.reset();
    config_.reset();
}

void PrintPreviewTest::preview(int lines, const std::function<void(Preview&)>& check) {
    app_->view()->setPlainText(QString("watâh\n").repeated(lines));
    bool checked = false;
    QTimer::singleShot(0, [&] {
        Preview seen;
        QTRY_VERIFY((seen.window = qobject_cast<QDialog*>(QApplication::activeModalWidget())));
        const auto closing = qScopeGuard([&seen] {
            if (seen.window->isVisible())
                seen.window->reject();
        });
        seen.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(seen.window));
        seen.bar = seen.window->findChild<QToolBar*>();
        seen.pages = seen.window->findChild<QPrintPreviewWidget*>();
        seen.view = seen.window->findChild<QGraphicsView*>();
        seen.status = seen.window->findChild<QStatusBar*>();
        QVERIFY(seen.bar && seen.pages && seen.view && seen.status);
        QTRY_VERIFY(seen.pages->pageCount() > 0);
        seen.view->setFocus();
        check(seen);
        checked = !QTest::currentTestFailed();
    });
    frame()->commands().action(res::ID_FILE_PRINT_PREVIEW)->trigger();
    QVERIFY(checked);
    QVERIFY(!QApplication::activeModalWidget());
}

void PrintPreviewTest::pagesTurnAndTheCommandsFollow() {
    preview(300, [](Preview& preview) {
        QCOMPARE(preview.buttonTexts(), QStringList({"&Print...", "&Next Page", "Pr&ev Page", "&Two Page",
                                                      "Zoom &In", "Zoom &Out", "&Clause"}));
        QCOMPARE(preview.pages->pageCount(), 5);
        QAction* next = preview.command("&Next Page");
        QAction* prev = preview.command("Pr&ev Page");
        QCOMPARE(next->statusTip(), QString("Go to next page"));
        QCOMPARE(prev->toolTip(), QString("Previous Page"));

        // After each step: the current page, the pages wholly in view, the
        // status line, and whether Next and Prev can still be used.
        struct Step {
            std::function<void()> action;
            int page;
            QList<int> in_view;
            QString shown;
            bool next_on, prev_on;
        };
        const auto key = [&preview](QKeyCombination combination) {
            return [&preview, combination] { preview.key(combination); };
        };
        const auto click = [](QAction* command) { return [command] { command->trigger(); }; };
        const auto two_pages = [&preview] { preview.command("&Two Page")->trigger(); };
        const std::vector<Step> steps = {
            {[] {}, 1, {1}, "Page 1", true, false},
            {key(Qt::Key_PageDown), 2, {2}, "Page 2", true, true},
            {click(next), 3, {3}, "Page 3", true, true},
            {key(Qt::Key_PageDown), 4, {4}, "Page 4", true, true},
            {key(Qt::Key_PageDown), 5, {5}, "Page 5", false, true},
            {key(Qt::Key_PageUp), 4, {4}, "Page 4", true, true},
            // Two pages: page 1 alone on the right, then 2-3 and 4-5.
            {two_pages, 4, {4, 5}, "Pages 4-5", false, true},
            {key(Qt::Key_PageUp), 2, {2, 3}, "Pages 2-3", true, true},
            {click(prev), 1, {1}, "Page 1", true, false},
            {key(Qt::Key_PageDown), 2, {2, 3}, "Pages 2-3", true, true},
        };
        QImage before = grab_pages(preview);
        for (size_t index = 0; index < steps.size(); ++index) {
            const Step& step = steps[index];
            step.action();
            QApplication::processEvents();
            const QByteArray where = "step " + QByteArray::number(qulonglong(index));
            QVERIFY2(preview.pages->currentPage() == step.page, where);
            QVERIFY2(preview.pagesInView() == step.in_view, where);
            QVERIFY2(preview.shownPagesText() == step.shown, where);
            QVERIFY2(next->isEnabled() == step.next_on, where);
            QVERIFY2(prev->isEnabled() == step.prev_on, where);
            const QImage after = grab_pages(preview);
            if (index > 0)
                QVERIFY2(after != before, where + ": the window shows what it showed before");
            before = after;
        }
        QCOMPARE(preview.command("&One Page")->statusTip(), QString("Display one or two pages"));
    });
    // The two-page view is kept for the next preview.
    preview(300, [](Preview& preview) {
        QCOMPARE(preview.pages->viewMode(), QPrintPreviewWidget::FacingPagesView);
        QCOMPARE(preview.pagesInView(), QList<int>{1});
        QVERIFY(preview.command("&One Page"));
    });
}

void PrintPreviewTest::zoomChangesThePagesSizeOnScreen() {
    preview(150, [](Preview& preview) {
        QAction* zoom_in = preview.command("Zoom &In");
        QAction* zoom_out = preview.command("Zoom &Out");
        const QGraphicsItem* first = preview.pageItems().front();
        const QSize whole = preview.onScreen(first).size();
        const qreal fitted = preview.pages->zoomFactor();
        // The whole page in the window, as large as the window lets it be.
        QVERIFY(preview.view->viewport()->rect().contains(preview.onScreen(first)));
        QVERIFY(whole.height() > preview.view->viewport()->height() * 9 / 10);

        // Each step: the page's size on screen as a multiple of the whole
        // page's, and whether Zoom In and Zoom Out can still be used.
        struct Step {
            std::function<void()> action;
            int times;
            bool in_on, out_on;
        };
        const std::vector<Step> steps = {
            {[] {}, 1, true, false},
            {[&preview] { preview.key(Qt::ControlModifier | Qt::Key_Plus); }, 2, true, true},
            {[zoom_in] { zoom_in->trigger(); }, 4, false, true},
            {[&preview] { preview.key(Qt::ControlModifier | Qt::Key_Plus); }, 4, false, true},
            {[&preview] { preview.key(Qt::ControlModifier | Qt::Key_Minus); }, 2, true, true},
            {[zoom_out] { zoom_out->trigger(); }, 1, true, false},
        };
        for (size_t index = 0; index < steps.size(); ++index) {
            const Step& step = steps[index];
            step.action();
            QApplication::processEvents();
            const QByteArray where = "step " + QByteArray::number(qulonglong(index));
            const QSize size = preview.onScreen(first).size();
            QVERIFY2(qAbs(size.width() - step.times * whole.width()) <= step.times, where);
            QVERIFY2(qAbs(size.height() - step.times * whole.height()) <= step.times, where);
            QVERIFY2(qFuzzyCompare(preview.pages->zoomFactor(), step.times * fitted), where);
            QVERIFY2(zoom_in->isEnabled() == step.in_on, where);
            QVERIFY2(zoom_out->isEnabled() == step.out_on, where);
        }
        // Back at the whole page, which follows the window's size again.
        QCOMPARE(preview.pages->zoomMode(), QPrintPreviewWidget::FitInView);
    });
}

void PrintPreviewTest::escapeCloses() {
    preview(150, [](Preview& preview) {
        preview.key(Qt::Key_Escape);
        QVERIFY(!preview.window->isVisible());
    });
}

void PrintPreviewTest::printClosesThePreviewAndPrints() {
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty())
        QSKIP("pdfinfo (poppler-utils) is not installed");
    // The print dialog, answered when it comes: print to a PDF file.
    const QString pdf = config_->path("printed.pdf");
    QString document_name;
    bool preview_gone = false;
    QTimer answer;
    answer.setInterval(10);
    connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        answer.stop();
        const QWidgetList widgets = QApplication::allWidgets();
        preview_gone = std::none_of(widgets.begin(), widgets.end(), [](const QWidget* widget) {
            return widget->isVisible() && qobject_cast<const QPrintPreviewWidget*>(widget);
        });
        document_name = dialog->printer()->docName();
        dialog->findChild<QComboBox*>("printers")->setCurrentText("Print to File (PDF)");
        dialog->findChild<QLineEdit*>("filename")->setText(pdf);
        dialog->accept();
    });
    answer.start();
    int previewed_pages = 0;
    preview(150, [&previewed_pages](Preview& preview) {
        previewed_pages = preview.pages->pageCount();
        preview.command("&Print...")->trigger();
    });
    QVERIFY(!answer.isActive());
    QVERIFY(preview_gone);
    QCOMPARE(document_name, app_->document()->title());
    QCOMPARE(pdf_pages(pdf), previewed_pages);
    QVERIFY(prompts_->prompts.isEmpty());
}

QTEST_MAIN(PrintPreviewTest)
#include "print_preview_test.moc"
