// The status bar's framed panes as they are drawn: each text keeps clear of
// its frame on both sides, also on a scaled screen.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QStatusBar>
#include <QtTest>
#include <algorithm>
#include <map>

#include "main_frame.h"
#include "translation.h"
#include "user_prompts.h"
#include "words_dialog.h"

namespace {

// The columns that carry ink (anything but the pane's most common colour)
// between the frame's top and bottom lines, as runs of [first, last].
QList<QPair<int, int>> inked_runs(const QImage& image) {
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    const QRgb background = std::ranges::max_element(counts, {}, &std::pair<const QRgb, int>::second)->first;
    const int band = image.height() / 4;
    QList<QPair<int, int>> runs;
    for (int x = 0; x < image.width(); ++x) {
        bool inked = false;
        for (int y = band; y < image.height() - band && !inked; ++y)
            inked = image.pixel(x, y) != background;
        if (!inked)
            continue;
        if (!runs.isEmpty() && runs.back().second == x - 1)
            runs.back().second = x;
        else
            runs.append({x, x});
    }
    return runs;
}

}  // namespace

class StatusPanesTest : public QObject {
    Q_OBJECT
private slots:
    void textsKeepClearOfTheirFrames_data();
    void textsKeepClearOfTheirFrames();
};

void StatusPanesTest::textsKeepClearOfTheirFrames_data() {
    QTest::addColumn<qreal>("scale");
    QTest::newRow("100%") << 1.0;
    QTest::newRow("200%") << 2.0;
}

void StatusPanesTest::textsKeepClearOfTheirFrames() {
    QFETCH(qreal, scale);
    CWordsDialog words;
    UserPrompts prompts;
    // The trace pane shows while a flag is on: all three, the longest text.
    static_cast<void>(translated("#%+d\n#%+l\n#%+s\n", prompts, nullptr));
    const auto trace_off = qScopeGuard([&] { static_cast<void>(translated("#%-d\n#%-l\n#%-s\n", prompts, nullptr)); });
    CMainFrame frame(words, prompts);
    QVERIFY(frame.OnCreate());
    frame.resize(900, 300);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));

    const auto panes = frame.statusBar()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    int framed = 0;
    for (QLabel* pane : panes) {
        if (pane->frameShape() == QFrame::NoFrame)
            continue;
        ++framed;
        // The lock indicators are blank while their keys are up; their room
        // is kept for the text.
        if (const QVariant text = pane->property("indicatorText"); text.isValid())
            pane->setText(text.toString());
        QCoreApplication::processEvents();
        QPixmap shot(pane->size() * scale);
        shot.setDevicePixelRatio(scale);
        pane->render(&shot);
        const auto runs = inked_runs(shot.toImage());
        const QString where = pane->objectName() + ": " + pane->text();
        // The frame's left line, the text, the frame's right line.
        QVERIFY2(runs.size() >= 3, qPrintable(where));
        const int margin = int(3 * scale);
        QVERIFY2(runs[1].first - runs[0].second > margin, qPrintable(where + " touches the left line"));
        QVERIFY2(runs.back().first - runs[runs.size() - 2].second > margin,
                 qPrintable(where + " touches the right line"));
    }
    QCOMPARE(framed, 7);
}

QTEST_MAIN(StatusPanesTest)
#include "status_panes_test.moc"
