// Dialogs made from templates: placement in dialog units, tab order, the
// buttons and keys that end them, data exchange, control events, radio
// groups and the sorted list box, and the About and splash templates.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QtTest>
#include <array>

#include "about_box.h"
#include "dialog_controls.h"
#include "resource_ids.h"
#include "splash_dialogs.h"
#include "template_dialog.h"
#include "translation_dialog.h"
#include "version_record.h"
#include "words_dialog.h"

namespace {

// Runs `during` once the dialog is up, then returns the dialog's result; a
// dialog that `during` leaves open is ended with -99.
int run_modal(TemplateDialog& dialog, const std::function<void()>& during) {
    // The zero timer is set before doModal() blocks, so it fires once the dialog's own event loop
    // runs. With the dialog as its context, it cannot fire after the dialog is gone.
    QTimer::singleShot(0, &dialog, [&] {
        // When the window does not become active within Qt's default wait, `during` is skipped.
        // The dialog then still ends with -99, so the test fails instead of hanging.
        if (QTest::qWaitForWindowActive(&dialog))
            during();
        // A check that fails inside `during` only returns from that lambda, so the dialog may
        // still be up here.
        if (dialog.isVisible())
            dialog.done(-99);
    });
    // This blocks until the dialog ends, which is why the timer's lambda may hold `during` and
    // `dialog` by reference.
    return dialog.doModal();
}

// The Translation template with its two fields filled from members and
// stored back by AUKE.
class ExchangeDialog : public TemplateDialog {
public:
    ExchangeDialog() : TemplateDialog(translation_dialog_template()) {}

    QString abn = QStringLiteral("water");
    QString accent;
    // Counts the calls of onDestroy(). A run that ends is expected to add exactly one, whichever
    // way it ended.
    int destroyed = 0;

protected:
    // Runs when the controls exist but before the user can act, so the members set by a test are
    // what the fields first show.
    bool onInitDialog() override {
        controlAs<QLineEdit>(res::IDC_ABN)->setText(abn);
        controlAs<QLineEdit>(res::IDC_ACCENT)->setText(accent);
        return true;
    }
    // The fields are read before the base class ends the dialog, because the controls do not
    // outlast the run. Cancelling does not come here, so the members then keep their old values.
    void onOK() override {
        abn = controlAs<QLineEdit>(res::IDC_ABN)->text();
        accent = controlAs<QLineEdit>(res::IDC_ACCENT)->text();
        TemplateDialog::onOK();
    }
    void onDestroy() override { ++destroyed; }
};

// A control flagged Group begins a new group that runs on to the next flagged one: 11 and 12
// belong together, and 13 stands alone. Controls 14 and 15 hold the same text and differ only in
// NoPrefix, so a difference in what they show comes from that flag.
constexpr std::array kFixtureControls{
    dlg::ControlTemplate{dlg::ControlKind::AutoRadio, 11, "A", {5, 5, 40, 10}, dlg::Group},
    dlg::ControlTemplate{dlg::ControlKind::AutoRadio, 12, "B", {5, 20, 40, 10}, 0},
    dlg::ControlTemplate{dlg::ControlKind::AutoRadio, 13, "C", {5, 35, 40, 10}, dlg::Group},
    dlg::ControlTemplate{dlg::ControlKind::Text, 14, "&Save && go", {60, 5, 60, 8}, 0},
    dlg::ControlTemplate{dlg::ControlKind::Text, 15, "&Save && go", {60, 20, 60, 8}, dlg::NoPrefix},
};
constexpr dlg::DialogTemplate kFixture{900, "Fixture", {0, 0, 130, 60},
                                       dlg::DialogPopup | dlg::DialogCaption, kFixtureControls};

// The point is in the widget's own coordinates, as QTest's mouse functions expect, and not in
// those of its parent.
QPoint centre_of(QWidget* widget) {
    return widget->rect().center();
}

}  // namespace

class TemplateDialogTest : public QObject {
    Q_OBJECT
private slots:
    void controlsArePlacedInDialogUnits();
    void tabOrderIsTemplateOrder();
    // Qt Test runs the function with the suffix _data first and then calls the test once for each
    // row it added.
    void waysToEndTheDialog_data();
    void waysToEndTheDialog();
    void focusLossRunsBeforeOk();
    void controlsAreMadeAfreshForEachRun();
    void radioButtonsSwitchWithinTheirGroupOnly();
    void staticTextsShowMnemonicsUnlessNoPrefix();
    void listBoxSortsWithoutRegardToCase();
    void listBoxSelectionAfterDelete();
    void aboutBoxShowsItsTemplate();
    void splashScreens_data();
    void splashScreens();
};

void TemplateDialogTest::controlsArePlacedInDialogUnits() {
    TemplateDialog dialog(translation_dialog_template());
    // create() makes the window and its controls without a modal loop, so the test can look at
    // them directly. It is paired with destroyWindow() at the end.
    dialog.create();
    // Built from the dialog's own font, since pixel sizes follow from it. Another font would give
    // other numbers for the same template.
    const DialogUnits units(dialog.font());
    QCOMPARE(dialog.size(), units.toPixels({0, 0, 186, 95}).size());
    QCOMPARE(dialog.windowTitle(), QString("Translation"));
    for (const auto& control : dialog.dialogTemplate()->controls) {
        // Controls without an id of their own cannot be looked up by id. The labels are checked
        // separately below.
        if (control.id == dlg::kNoId)
            continue;
        QVERIFY(dialog.control(control.id));
        QCOMPARE(dialog.control(control.id)->geometry(), units.toPixels(control.rect));
    }
    QVERIFY(dialog.controlAs<QPushButton>(res::IDOK)->isDefault());
    QVERIFY(!dialog.controlAs<QPushButton>(res::IDCANCEL)->isDefault());
    const auto labels = dialog.findChildren<QLabel*>();
    QCOMPARE(labels.size(), 2);
    for (const QLabel* label : labels)
        QVERIFY(label->alignment() & Qt::AlignRight);
    // The base units follow the font: a quarter of the average width of the
    // letters, an eighth of the height.
    const QFontMetrics metrics(dialog.font());
    // The 52 letters' width divided by 26 is twice the average, and adding 1 before halving rounds
    // to the nearest pixel. A width of 371 gives 14, then 15 / 2 = 7; a width of 390 gives 15,
    // then 16 / 2 = 8.
    const int average = (metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 + 1) / 2;
    // 400 horizontal units are 100 average letters. With an average of 7 the result must be 700,
    // and the large number brings out an error in the base unit that rounding would hide at small
    // sizes.
    QCOMPARE(units.toPixelsX(400), average * 100);
    QCOMPARE(units.toPixelsY(800), metrics.height() * 100);
    dialog.destroyWindow();
}

void TemplateDialogTest::tabOrderIsTemplateOrder() {
    TemplateDialog dialog(translation_dialog_template());
    QList<int> visited;
    run_modal(dialog, [&] {
        // Four stops and five steps: the fifth entry shows that Tab wraps round to the first stop.
        for (int step = 0; step < 5; ++step) {
            // The focus is noted before Tab is pressed, so the first entry is the control that has
            // the focus when the dialog opens.
            QWidget* focused = dialog.focusWidget();
            // The property holds the control's template id, which lets the order be compared with
            // resource ids. A 0 stands for no focus.
            visited.append(focused ? focused->property("controlId").toInt() : 0);
            QTest::keyClick(focused, Qt::Key_Tab);
        }
    });
    // The radio buttons are no tab stops; the fields are.
    QCOMPARE(visited, QList<int>({res::IDOK, res::IDCANCEL, res::IDC_ABN, res::IDC_ACCENT, res::IDOK}));
}

// `stored` tells whether the edited text must reach the member, which happens only on the two ways
// that end in IDOK.
void TemplateDialogTest::waysToEndTheDialog_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("stored");
    QTest::newRow("AUKE") << "ok" << res::IDOK << true;
    QTest::newRow("Enter in a field") << "enter" << res::IDOK << true;
    QTest::newRow("Cancel") << "cancel" << res::IDCANCEL << false;
    QTest::newRow("Escape") << "escape" << res::IDCANCEL << false;
    QTest::newRow("close box") << "close" << res::IDCANCEL << false;
}

void TemplateDialogTest::waysToEndTheDialog() {
    QFETCH(QString, how);
    QFETCH(int, result);
    QFETCH(bool, stored);
    ExchangeDialog dialog;
    QString shown;
    const int ended = run_modal(dialog, [&] {
        auto* abn = dialog.controlAs<QLineEdit>(res::IDC_ABN);
        // Copied while the dialog is up, because the field is gone once run_modal() returns.
        shown = abn->text();
        // The new text differs from the initial one, so the member shows afterwards whether onOK()
        // ran.
        abn->setText("koffie");
        if (how == "ok")
            QTest::mouseClick(dialog.control(res::IDOK), Qt::LeftButton);
        else if (how == "enter")
            QTest::keyClick(abn, Qt::Key_Return);
        else if (how == "cancel")
            QTest::mouseClick(dialog.control(res::IDCANCEL), Qt::LeftButton);
        else if (how == "escape")
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            dialog.close();
    });
    QCOMPARE(shown, QString("water"));
    QCOMPARE(ended, result);
    QCOMPARE(dialog.abn, stored ? QString("koffie") : QString("water"));
    // Every way out must tear the window down once, neither skipping onDestroy() nor calling it
    // twice.
    QCOMPARE(dialog.destroyed, 1);
}

void TemplateDialogTest::focusLossRunsBeforeOk() {
    // Clicking AUKE takes the focus from the field first, so what its
    // handler writes is stored by AUKE.
    ExchangeDialog dialog;
    // The handler acts on the ABN field only. It writes to the accent field, whose own loss of
    // focus must not start it again.
    QObject::connect(&dialog, &TemplateDialog::controlLostFocus, [&dialog](int id) {
        if (id != res::IDC_ABN)
            return;
        auto* accent = dialog.controlAs<QLineEdit>(res::IDC_ACCENT);
        accent->setText(dialog.controlAs<QLineEdit>(res::IDC_ABN)->text().toUpper());
    });
    const int ended = run_modal(dialog, [&] {
        auto* abn = dialog.controlAs<QLineEdit>(res::IDC_ABN);
        abn->setFocus();
        // The focus may arrive only after events have been handled, and without it the typed keys
        // and the later loss of focus would prove nothing.
        QTRY_VERIFY(abn->hasFocus());
        // The keys are added after the text already there: "water" becomes "waterthee", which the
        // handler turns into "WATERTHEE".
        QTest::keyClicks(abn, "thee");
        QTest::mouseClick(dialog.control(res::IDOK), Qt::LeftButton, {}, centre_of(dialog.control(res::IDOK)));
    });
    QCOMPARE(ended, res::IDOK);
    QCOMPARE(dialog.accent, QString("WATERTHEE"));
}

void TemplateDialogTest::controlsAreMadeAfreshForEachRun() {
    class FillingDialog : public TemplateDialog {
    public:
        FillingDialog() : TemplateDialog(words_dialog_template()) {}
        // Starts at -1, so that an onInitDialog() that never ran is not taken for an empty list.
        int items_at_start = -1;

    protected:
        bool onInitDialog() override {
            auto* list = controlAs<ListBox>(res::IDC_WORD_LIST);
            items_at_start = list->count();
            list->addString("naar / naah");
            return true;
        }
    } dialog;
    // Each run leaves one item in its list. If the second run got the same list box again, it
    // would start with 1 instead of 0.
    for (int run = 0; run < 2; ++run) {
        run_modal(dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); });
        QCOMPARE(dialog.items_at_start, 0);
    }
    // After a run the lookup gives null, so pointers to controls must not be kept past the end of
    // doModal().
    QVERIFY(!dialog.control(res::IDC_WORD_LIST));
}

void TemplateDialogTest::radioButtonsSwitchWithinTheirGroupOnly() {
    TemplateDialog dialog(kFixture);
    dialog.create();
    dialog.show();
    auto* a = dialog.controlAs<QRadioButton>(11);
    auto* b = dialog.controlAs<QRadioButton>(12);
    auto* c = dialog.controlAs<QRadioButton>(13);
    // A radio button reacts to clicks on its indicator and text, not on empty room beside them. A
    // point near the left edge hits it whatever the width of the control.
    const QPoint near_left(4, 4);
    QTest::mouseClick(a, Qt::LeftButton, {}, near_left);
    QTest::mouseClick(b, Qt::LeftButton, {}, near_left);
    QVERIFY(!a->isChecked() && b->isChecked());
    QTest::mouseClick(c, Qt::LeftButton, {}, near_left);
    // The click on c leaves b set, since c opens a group of its own.
    QVERIFY(b->isChecked() && c->isChecked());
    QTest::mouseClick(c, Qt::LeftButton, {}, near_left);
    // A second click on a set button must not clear it, even when it is alone in its group.
    QVERIFY(c->isChecked());
    // The dialog itself may clear any of them.
    c->setChecked(false);
    // Qt's own auto-exclusive buttons refuse to let code clear the set one among several, so this
    // behaviour must be kept when the button class changes.
    QVERIFY(!c->isChecked());
    dialog.destroyWindow();
}

void TemplateDialogTest::staticTextsShowMnemonicsUnlessNoPrefix() {
    TemplateDialog dialog(kFixture);
    dialog.create();
    // The single "&" marks a mnemonic and is dropped, while "&&" stands for one "&".
    QCOMPARE(dialog.controlAs<QLabel>(14)->text(), QString("Save & go"));
    QCOMPARE(dialog.controlAs<QLabel>(15)->text(), QString("&Save && go"));
    dialog.destroyWindow();
}

void TemplateDialogTest::listBoxSortsWithoutRegardToCase() {
    ListBox list(true);
    // Equal texts keep the order they came in.
    for (const char* text : {"zaak / zaik", "Boek / boek", "appel / appel", "Appel / appel"}) {
        // addString() returns the place where the text landed, which in a sorted list need not be
        // the end. Here the places are 0, 0, 0 and 1.
        const int index = list.addString(text);
        list.item(index)->setData(Qt::UserRole, text[0]);
    }
    QStringList order;
    for (int i = 0; i < list.count(); ++i)
        order.append(list.item(i)->text());
    QCOMPARE(order, QStringList({"appel / appel", "Appel / appel", "Boek / boek", "zaak / zaik"}));
    // Index 1 carries the 'A' of the later of two equal texts, which shows that both the order and
    // the returned index were right.
    QCOMPARE(list.item(1)->data(Qt::UserRole).toInt(), int('A'));
    QCOMPARE(list.item(3)->data(Qt::UserRole).toInt(), int('z'));

    ListBox unsorted(false);
    unsorted.addString("b");
    // Without sorting, "a" goes after "b" and gets index 1.
    QCOMPARE(unsorted.addString("a"), 1);
}

void TemplateDialogTest::listBoxSelectionAfterDelete() {
    ListBox list(true);
    for (const char* text : {"a", "b", "c", "d"})
        list.addString(text);
    QCOMPARE(list.currentSelection(), -1);
    list.setCurrentSelection(2);
    list.deleteString(0);  // another item goes: the selection moves with its item
    QCOMPARE(list.currentSelection(), 1);
    QCOMPARE(list.item(1)->text(), QString("c"));
    list.deleteString(1);  // the selected item goes: nothing stays selected
    QCOMPARE(list.currentSelection(), -1);
    // Setting -1 when nothing is selected must be harmless. The count of 2 is what remains of four
    // items after two deletions.
    list.setCurrentSelection(-1);
    QCOMPARE(list.count(), 2);
}

void TemplateDialogTest::aboutBoxShowsItsTemplate() {
    CAboutBox about;
    QStringList texts;
    QSize picture;
    QPoint picture_at;
    const int ended = run_modal(about, [&] {
        // The labels are told apart by their pixmap: the one that has a picture gives its size and
        // place, the others their texts.
        for (const QLabel* label : about.findChildren<QLabel*>()) {
            if (label->pixmap().isNull()) {
                texts.append(label->text());
            } else {
                picture = label->pixmap().size();
                picture_at = label->pos();
            }
        }
        auto* auke = about.findChild<QPushButton*>();
        QVERIFY(auke && auke->isDefault() && auke->text() == "AUKE");
        QTest::keyClick(&about, Qt::Key_Escape);
    });
    // Escape ends the box with IDCANCEL although its template has no Cancel button.
    QCOMPARE(ended, res::IDCANCEL);
    QCOMPARE(about.windowTitle(), QString("Abaht rarideve"));
    QCOMPARE(picture, QSize(221, 217));
    const DialogUnits units(about.font());
    QCOMPARE(picture_at, QPoint(units.toPixelsX(7), units.toPixelsY(7)));
    // Both lists are sorted, as the order in which the labels are found is not part of the check.
    texts.sort();
    QStringList expected{"Rarideve Vesion 1.1", QString::fromUtf8(res::kFirstCreditLine.data()),
                         QString::fromUtf8(res::kSecondCreditLine.data())};
    expected.sort();
    QCOMPARE(texts, expected);

    // The same object is run a second time, so ending the first run must leave it usable.
    const int confirmed = run_modal(about, [&] { QTest::mouseClick(about.control(res::IDOK), Qt::LeftButton); });
    QCOMPARE(confirmed, res::IDOK);
}

void TemplateDialogTest::splashScreens_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("templateId");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<bool>("centred");
    // Value 0 alone has a wide picture and is centred on the screen; the others stand in its top
    // left corner.
    QTest::newRow("0") << 0 << 133 << QSize(297, 189) << true;
    QTest::newRow("1") << 1 << 142 << QSize(222, 300) << false;
    QTest::newRow("2") << 2 << 143 << QSize(222, 300) << false;
    QTest::newRow("3") << 3 << 144 << QSize(222, 300) << false;
    QTest::newRow("4") << 4 << 145 << QSize(222, 300) << false;
    QTest::newRow("5") << 5 << 146 << QSize(222, 300) << false;
}

void TemplateDialogTest::splashScreens() {
    QFETCH(int, value);
    QFETCH(int, templateId);
    QFETCH(QSize, picture);
    QFETCH(bool, centred);
    // The splash is visible as soon as it is returned, and the returned pointer owns it.
    auto splash = make_splash(value);
    QVERIFY(splash->isVisible());
    QCOMPARE(splash->dialogTemplate()->id, templateId);
    QVERIFY(splash->windowFlags() & Qt::FramelessWindowHint);
    const auto* label = splash->findChild<QLabel*>();
    QVERIFY(label);
    QCOMPARE(label->pixmap().size(), picture);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Centres are whole pixels, so odd and even sizes can differ by one in each direction. That
    // makes a sum of 2 at most.
    if (centred)
        QVERIFY((splash->frameGeometry().center() - screen.center()).manhattanLength() <= 2);
    else
        QCOMPARE(splash->pos(), screen.topLeft());
    // Letting go of the pointer must take the window off the screen at once. The loop would also
    // catch a window left behind by an earlier row.
    splash.reset();
    for (const QWidget* window : QApplication::topLevelWidgets())
        QVERIFY(!window->isVisible());
}

QTEST_MAIN(TemplateDialogTest)
#include "template_dialog_test.moc"
