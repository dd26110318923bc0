// The toolbar's buttons and the program icon on scaled screens: each button
// icon hands out the picture drawn at twice the size where the screen has
// two device pixels to a pixel, and the window icon comes in every size the
// desktop asks for.
#include <QApplication>
#include <QImage>
#include <QtTest>

#include "resource_ids.h"
#include "resource_loader.h"

namespace {

constexpr QSize kButton(16, 15);
constexpr int kButtons = 9;

QImage button_of(const QString& strip, int index, QSize size) {
    return QImage(strip).copy(QRect(QPoint(index * size.width(), 0), size)).convertToFormat(QImage::Format_RGB32);
}

// The picture's pixels where the icon shows them, and the button face as
// transparent everywhere.
void verify_shows(const QPixmap& shown, const QImage& drawn) {
    QCOMPARE(shown.size(), drawn.size());
    const QImage image = shown.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const QRgb want = drawn.pixel(x, y);
            const QRgb got = image.pixel(x, y);
            if (want == qRgb(192, 192, 192))
                QVERIFY2(qAlpha(got) == 0, qPrintable(QStringLiteral("face at %1,%2 not clear").arg(x).arg(y)));
            else
                QVERIFY2(got == (want | 0xff000000u), qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        }
}

}  // namespace

class ScaledPicturesTest : public QObject {
    Q_OBJECT
private slots:
    void buttonsAreSharpAtEachScale();
    void missingOrNarrowPictureGivesNoButtons();
    void windowIconComesInEveryDesktopSize();
};

void ScaledPicturesTest::buttonsAreSharpAtEachScale() {
    const QList<QIcon> icons = resource_button_icons(res::IDB_TOOLBAR_IMAGES, kButton, kButtons);
    QCOMPARE(icons.size(), kButtons);
    for (int index = 0; index < kButtons; ++index) {
        const QImage small = button_of(":/pictures/picture128.bmp", index, kButton);
        const QImage large = button_of(":/pictures/picture128@2x.bmp", index, kButton * 2);
        // Drawn anew at twice the size, not the small one blown up.
        QVERIFY(large != small.scaled(kButton * 2));
        verify_shows(icons[index].pixmap(kButton, 1.0), small);
        verify_shows(icons[index].pixmap(kButton, 2.0), large);
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("button %1").arg(index)));
    }
}

void ScaledPicturesTest::missingOrNarrowPictureGivesNoButtons() {
    QVERIFY(resource_button_icons(999, kButton, kButtons).isEmpty());
    QVERIFY(resource_button_icons(res::IDB_TOOLBAR_IMAGES, kButton, kButtons + 1).isEmpty());
}

void ScaledPicturesTest::windowIconComesInEveryDesktopSize() {
    QList<QSize> sizes = resource_icon(res::IDR_MAINFRAME).availableSizes();
    std::ranges::sort(sizes, {}, &QSize::width);
    QCOMPARE(sizes, QList<QSize>({{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}}));
}

QTEST_MAIN(ScaledPicturesTest)
#include "scaled_pictures_test.moc"
