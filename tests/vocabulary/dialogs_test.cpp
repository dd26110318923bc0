// The Words and Translation dialogs driven as a user drives them: clicks,
// double-clicks, typing, Tab and Escape, with a word file of its own in a
// fresh XDG_CONFIG_HOME for every test.
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "dialog_controls.h"
#include "lock_holder.h"
#include "profile_store.h"
#include "resource_ids.h"
#include "translate.h"
#include "translation_dialog.h"
#include "user_prompts.h"
#include "word_file.h"
#include "words_dialog.h"

namespace {

// Opens the real modal dialogs, acts on them from inside their modal loops and then checks the
// list, the fields, the messages and the bytes of the word file. doModal() blocks until the dialog
// closes, so run_words() and run_translation() first queue the action with when_shown(), whose
// timer fires within that loop. then_in_translation() queues one for a dialog that a later click
// opens, so it must come before that click. The dialogs and the message list are shared between
// tests: init() resets the type and the messages, and tests that depend on leftover texts set
// those themselves.
std::string read_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream is closed at the end of the statement, so the bytes are on disk before
    // a dialog reads them.
    std::ofstream(file, std::ios::binary) << bytes;
}

// Keeps the text of every message instead of showing it; a question gets
// what `answering` says, Ok when it is empty.
class MessageList : public UserPrompts {
public:
    // The text is noted before `answering` runs, so a test can count messages whatever it answers.
    Answer answer(QWidget*, const Prompt& prompt) override {
        texts << prompt.text;
        return answering ? answering(prompt) : Answer::Ok;
    }

    QStringList texts;
    std::function<Answer(const Prompt&)> answering;
};

// What the dialogs of a test told.
MessageList& told() {
    // One list serves the whole run: the dialogs get it through doModal(), and the test class
    // reads it through messages_.
    static MessageList messages;
    return messages;
}

QString translated(const QString& text) {
    auto unicode = text.toStdU32String();
    // The engine changes the UTF-32 text in place, hence the conversion there and back.
    translate_unicode(unicode);
    return QString::fromStdU32String(unicode);
}

// The waits for dialogs still to come up; a test that ends with one left
// failed to open that dialog.
QObject& pending_waits() {
    // Serves as the parent of the timers still waiting, so its children are the list of open
    // waits.
    static QObject waits;
    return waits;
}

// Runs `act` once `dialog` is up as the active modal window, inside its
// modal loop. A dialog that `act` leaves open is closed and the test fails,
// so that no test hangs.
void when_shown(TemplateDialog& dialog, std::function<void()> act) {
    auto* poll = new QTimer(&pending_waits());
    QObject::connect(poll, &QTimer::timeout, [poll, &dialog, act = std::move(act)] {
        // Both conditions matter: the Words dialog is visible but not the active modal one while
        // Translation is up, and key presses need a dialog whose field can hold the focus.
        if (QApplication::activeModalWidget() != &dialog || !dialog.isActiveWindow())
            return;
        // Stopped before act() runs, because act() may open a nested modal loop in which a running
        // timer could fire again.
        poll->stop();
        // Deleted later and not at once, since the running function and its captured `act` belong
        // to this timer's connection.
        poll->deleteLater();
        // Takes the timer off the list of waits, so forget_pending_waits() neither reports it nor
        // deletes it a second time.
        poll->setParent(nullptr);
        act();
        // A failed check inside act() returns from it early, before the click that closes the
        // dialog. Closing it here lets doModal() return.
        if (dialog.isVisible()) {
            QTest::qFail("the dialog was left open", __FILE__, __LINE__);
            dialog.close();
        }
    });
    poll->start(5);
}

// Fails the test when it left a wait for a dialog that never came up.
void forget_pending_waits() {
    // Works on a copy, because deleting a child changes the parent's own list. Afterwards just the
    // size of the copy is looked at, not its dead pointers.
    const auto waits = pending_waits().children();
    qDeleteAll(waits);
    if (!waits.isEmpty())
        QTest::qFail("an awaited dialog never came up", __FILE__, __LINE__);
}

int run_words(std::function<void(CWordsDialog&)> act) {
    CWordsDialog& words = theWordsDialog();
    when_shown(words, [&] { act(words); });
    // Blocks until the dialog closes; the action queued above runs meanwhile. The result is the
    // code the dialog ended with, such as res::IDOK.
    return words.doModal(told());
}

int run_translation(std::function<void(CTranslationDialog&)> act) {
    CTranslationDialog& translation = theTranslationDialog();
    when_shown(translation, [&] { act(translation); });
    return translation.doModal(told());
}

// Schedules `act` for the Translation dialog that the next click opens.
void then_in_translation(std::function<void(CTranslationDialog&)> act) {
    CTranslationDialog& translation = theTranslationDialog();
    // The action is moved into the timer, because this function returns before the click that
    // opens the dialog; a reference to the parameter would dangle by then.
    when_shown(translation, [&translation, act = std::move(act)] { act(translation); });
}

void click(TemplateDialog& dialog, int id) {
    QTest::mouseClick(dialog.control(id), Qt::LeftButton);
}

// Radio buttons are clicked near their left edge, on the button itself.
void click_radio(TemplateDialog& dialog, int id) {
    QWidget* radio = dialog.control(id);
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(4, radio->height() / 2));
}

void press_key(Qt::Key key) {
    // The key goes to whatever has the focus, not to a named dialog, so the focus must already be
    // in the dialog that is meant.
    QTest::keyClick(QApplication::focusWidget(), key);
}

QLineEdit* field(TemplateDialog& dialog, int id) {
    return dialog.controlAs<QLineEdit>(id);
}

// Clicks into the field, selects what it holds and types over it.
void type_into(TemplateDialog& dialog, int id, const QString& text) {
    QLineEdit* edit = field(dialog, id);
    // The click also takes the focus from the field before. Going from the ABN to an empty accent
    // field therefore fills the accent field first, and the selection below makes sure that the
    // filled text is replaced.
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    // Typing an empty text would send no key at all and leave the selected text standing.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

ListBox* word_list(CWordsDialog& words) {
    return words.controlAs<ListBox>(res::IDC_WORD_LIST);
}

QStringList items_of(CWordsDialog& words) {
    QStringList items;
    ListBox* list = word_list(words);
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

// The rectangle is in the viewport's coordinates, which is why the clicks go to viewport() and not
// to the list itself.
QPoint item_centre(ListBox* list, int index) {
    return list->visualItemRect(list->item(index)).center();
}

void click_item(CWordsDialog& words, int index) {
    ListBox* list = word_list(words);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item_centre(list, index));
}

void double_click_item(CWordsDialog& words, int index) {
    ListBox* list = word_list(words);
    const QPoint centre = item_centre(list, index);
    // Sends the events in the order of a real double-click, where the second press arrives as the
    // double-click event.
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, centre);
}

enum class Closing { Auke, Cancel, Escape, CloseBox };

void close_by(TemplateDialog& dialog, Closing how) {
    switch (how) {
    case Closing::Auke: click(dialog, res::IDOK); break;
    case Closing::Cancel: click(dialog, res::IDCANCEL); break;
    case Closing::Escape: press_key(Qt::Key_Escape); break;
    // Closes the window without going through a button or a key.
    case Closing::CloseBox: dialog.close(); break;
    }
}

// A word file as the old program and the framework's profile left it:
// sections before and after the user words, comments, white space around
// the texts, mixed case, an unusual type character and a '/' in an ABN text.
const std::string kFixture =
    "[Recent File List]\n"
    "File1=/tmp/brief.txt\n"
    "\n"
    "[Flerps Wogts]\n"
    "; made by hand\n"
    "Fzebra#zeebra\n"
    "Pappel # apul \n"
    "Xbeer#b\xC3\xA8r\n"
    "FBoom#bauwm\n"
    "Fen/of#en/of\n"
    "# another comment\n"
    "Faap#aup\n"
    "[Settings]\n"
    "PreviewPages=1\n";

// Sorted without regard to case: "Boom" stands between "beer" and "en/of", where byte order would
// put it first. Blanks inside the pair are still shown, so "Pappel # apul " lists as "appel " and
// " apul " around the " / ".
const QStringList kFixtureItems{
    "aap / aup", "appel  /  apul ", QString::fromUtf8("beer / b\xC3\xA8r"), "Boom / bauwm", "en/of / en/of",
    "zebra / zeebra",
};

// What a rewrite makes of kFixture: the pairs in list order and trimmed, the type X kept, the
// comments within the word section gone, and a blank line before the next section. The other
// sections stay as they were.
const std::string kFixtureRewritten =
    "[Recent File List]\n"
    "File1=/tmp/brief.txt\n"
    "\n"
    "[Flerps Wogts]\n"
    "Faap#aup\n"
    "Pappel#apul\n"
    "Xbeer#b\xC3\xA8r\n"
    "FBoom#bauwm\n"
    "Fen/of#en/of\n"
    "Fzebra#zeebra\n"
    "\n"
    "[Settings]\n"
    "PreviewPages=1\n";

}  // namespace

// Makes Closing known to Qt's type system for use as a table column. It stands outside the unnamed
// namespace because the macro specialises a Qt template.
Q_DECLARE_METATYPE(Closing)

class DialogsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> config_;
    MessageList& messages_ = told();

    // Asked for anew at each call, because init() points XDG_CONFIG_HOME at another folder for
    // each test.
    std::filesystem::path ini() const { return user_word_file_path(); }

    void write_words(const std::string& section_lines) {
        // Adds just the header, so the caller's lines have to bring their own line ends.
        write_file(ini(), "[Flerps Wogts]\n" + section_lines);
    }

private slots:
    void init() {
        config_ = std::make_unique<QTemporaryDir>();
        QVERIFY(config_->isValid());
        // Has to come before the path is asked for on the next line, or the loader would be set to
        // a file outside this test's folder.
        qputenv("XDG_CONFIG_HOME", config_->path().toLocal8Bit());
        install_user_word_loader(user_word_file_path());
        // The type outlives a run of the dialog, even a cancelled one, so a part word chosen in
        // one test would otherwise start the next.
        theTranslationDialog().m_type = U'F';
        messages_.texts.clear();
        // An answer function left from an earlier test may hold references to that test's local
        // variables.
        messages_.answering = nullptr;
    }

    void cleanup() {
        forget_pending_waits();
        // The word source is taken away while the folder still exists, so no later translation
        // goes to a file that is gone.
        set_user_word_source({});
        qunsetenv("XDG_CONFIG_HOME");
        config_.reset();
    }

    void list_is_sorted_and_every_closing_writes_it_back_data() {
        QTest::addColumn<Closing>("closing");
        QTest::newRow("AUKE") << Closing::Auke;
        QTest::newRow("Cancel") << Closing::Cancel;
        QTest::newRow("Escape") << Closing::Escape;
        QTest::newRow("close box") << Closing::CloseBox;
    }
    void list_is_sorted_and_every_closing_writes_it_back() {
        // The list is not changed in any row, yet Cancel, Escape and the close box must write the
        // same bytes as AUKE: the tidied file, not the one that was read.
        QFETCH(Closing, closing);
        write_file(ini(), kFixture);
        run_words([&](CWordsDialog& words) {
            QCOMPARE(items_of(words), kFixtureItems);
            // -1 stands for no selection.
            QCOMPARE(word_list(words)->currentSelection(), -1);
            close_by(words, closing);
        });
        QCOMPARE(read_file(ini()), kFixtureRewritten);
        QVERIFY(messages_.texts.isEmpty());
    }

    void each_run_reads_the_file_afresh() {
        run_words([](CWordsDialog& words) {
            QVERIFY(items_of(words).isEmpty());
            click(words, res::IDOK);
        });
        // Closing without any words still makes the file, with the bare section header.
        QCOMPARE(read_file(ini()), "[Flerps Wogts]\n");
        // Changes the file between two runs of the same dialog object, so items kept from the
        // first run would show up as an empty list.
        write_words("Fkip#kup\n");
        run_words([](CWordsDialog& words) {
            QCOMPARE(items_of(words), QStringList{"kip / kup"});
            click(words, res::IDCANCEL);
        });
    }

    void edit_keeps_texts_as_typed_and_moves_the_item_data() {
        QTest::addColumn<bool>("double_click");
        QTest::newRow("Edit... button") << false;
        QTest::newRow("double-click") << true;
    }
    void edit_keeps_texts_as_typed_and_moves_the_item() {
        QFETCH(bool, double_click);
        write_words("Faap#aup\nXbeer#ber\nFzebra#zeebra\n");
        run_words([&](CWordsDialog& words) {
            then_in_translation([](CTranslationDialog& translation) {
                // The pair as listed, its unusual type shown as a part word.
                QCOMPARE(field(translation, res::IDC_ABN)->text(), QString("beer"));
                QCOMPARE(field(translation, res::IDC_ACCENT)->text(), QString("ber"));
                QVERIFY(translation.controlAs<QAbstractButton>(res::IDC_PART_WORD)->isChecked());
                QVERIFY(!translation.controlAs<QAbstractButton>(res::IDC_FULL_WORD)->isChecked());
                type_into(translation, res::IDC_ABN, "Zwaan");
                type_into(translation, res::IDC_ACCENT, "ZWAUN");
                click(translation, res::IDOK);
            });
            if (double_click) {
                double_click_item(words, 1);
            } else {
                // After sorting, row 1 is "beer / ber", the one with the type X.
                click_item(words, 1);
                click(words, res::IDC_EDIT_WORD);
            }
            // The edited pair moves from row 1 to the end, since "Zwaan" sorts after "zebra" when
            // case is ignored. With capitals first it would lead the list.
            QCOMPARE(items_of(words), (QStringList{"aap / aup", "zebra / zeebra", "Zwaan / ZWAUN"}));
            QCOMPARE(word_list(words)->currentSelection(), -1);
            click(words, res::IDOK);
        });
        // The type X survives, though the dialog showed it as a part word, because no type button
        // was clicked. The capitals survive as well, unlike those of an added pair.
        QCOMPARE(read_file(ini()), "[Flerps Wogts]\nFaap#aup\nFzebra#zeebra\nXZwaan#ZWAUN\n");
    }

    void edit_and_delete_without_selection_do_nothing() {
        write_words("Faap#aup\nFbeer#ber\n");
        run_words([](CWordsDialog& words) {
            // No action is queued for a Translation dialog, so one that opened here would have
            // nobody to close it.
            click(words, res::IDC_EDIT_WORD);
            click(words, res::IDC_DELETE_WORD);
            QCOMPARE(items_of(words), (QStringList{"aap / aup", "beer / ber"}));
            click(words, res::IDOK);
        });
    }

    void cancelled_edit_changes_nothing() {
        write_words("Faap#aup\n");
        run_words([](CWordsDialog& words) {
            then_in_translation([](CTranslationDialog& translation) {
                type_into(translation, res::IDC_ABN, "noot");
                press_key(Qt::Key_Escape);
            });
            click_item(words, 0);
            click(words, res::IDC_EDIT_WORD);
            QCOMPARE(items_of(words), QStringList{"aap / aup"});
            // A cancelled edit keeps the selection, whereas one that is accepted clears it.
            QCOMPARE(word_list(words)->currentSelection(), 0);
            click(words, res::IDOK);
        });
    }

    void add_lowers_both_texts_and_the_next_translation_uses_the_pair() {
        run_words([&](CWordsDialog& words) {
            then_in_translation([](CTranslationDialog& translation) {
                QCOMPARE(field(translation, res::IDC_ABN)->text(), QString());
                QCOMPARE(field(translation, res::IDC_ACCENT)->text(), QString());
                type_into(translation, res::IDC_ABN, "Xyzzy");
                // U+00DB is a capital outside A to Z, so it shows where the lowering stops.
                type_into(translation, res::IDC_ACCENT, QString::fromUtf8("PL\xC3\x9BGH"));
                click(translation, res::IDOK);
            });
            click(words, res::IDC_ADD_WORD);
            // Only A to Z are lowered, as everywhere in the engine.
            QCOMPARE(items_of(words), QStringList{QString::fromUtf8("xyzzy / pl\xC3\x9Bgh")});
            // Translations read the file, which does not hold the pair yet.
            QVERIFY(!translated("xyzzy").contains(u'\u00DB'));
            click(words, res::IDCANCEL);
        });
        // The pair is saved although the Words dialog was left with Cancel; that button does not
        // undo changes to the list.
        QCOMPARE(read_file(ini()), "[Flerps Wogts]\nFxyzzy#pl\xC3\x9Bgh\n");
        // A capital at the start of the source word is carried over to the stored lower-case text.
        QCOMPARE(translated("Xyzzy xyzzy"), QString::fromUtf8("Pl\xC3\x9Bgh pl\xC3\x9Bgh"));
    }

    // The rows agree on the row above the deleted one, held at 0: deleting 0 selects 0 and
    // deleting 2 selects 1. With nothing left the selection is -1.
    void delete_selects_by_its_rule_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("written");
        const QString three = "Faap#aup\nFbeer#ber\nFkip#kup\n";
        QTest::newRow("first: the new first")
            << three << 0 << QStringList{"beer / ber", "kip / kup"} << 0 << "Fbeer#ber\nFkip#kup\n";
        QTest::newRow("later: the one above")
            << three << 2 << QStringList{"aap / aup", "beer / ber"} << 1 << "Faap#aup\nFbeer#ber\n";
        QTest::newRow("only: none") << QString("Faap#aup\n") << 0 << QStringList{} << -1 << "";
    }
    void delete_selects_by_its_rule() {
        QFETCH(QString, section);
        QFETCH(int, deleted);
        QFETCH(QStringList, left);
        QFETCH(int, selected);
        QFETCH(QString, written);
        write_words(section.toStdString());
        run_words([&](CWordsDialog& words) {
            click_item(words, deleted);
            click(words, res::IDC_DELETE_WORD);
            QCOMPARE(items_of(words), left);
            QCOMPARE(word_list(words)->currentSelection(), selected);
            click(words, res::IDOK);
        });
        // The `written` column holds the lines below the header, so the row that empties the list
        // expects the header alone.
        QCOMPARE(read_file(ini()), "[Flerps Wogts]\n" + written.toStdString());
    }

    void a_cancelled_type_choice_starts_the_next_add() {
        run_words([](CWordsDialog& words) {
            then_in_translation([](CTranslationDialog& translation) {
                // The first run after start shows a full word.
                QVERIFY(translation.controlAs<QAbstractButton>(res::IDC_FULL_WORD)->isChecked());
                // Cancel drops the texts but not this choice, which the second Add below starts
                // from and stores as the leading P.
                click_radio(translation, res::IDC_PART_WORD);
                QVERIFY(!translation.controlAs<QAbstractButton>(res::IDC_FULL_WORD)->isChecked());
                click(translation, res::IDCANCEL);
            });
            click(words, res::IDC_ADD_WORD);
            QVERIFY(items_of(words).isEmpty());

            then_in_translation([](CTranslationDialog& translation) {
                QVERIFY(translation.controlAs<QAbstractButton>(res::IDC_PART_WORD)->isChecked());
                QVERIFY(!translation.controlAs<QAbstractButton>(res::IDC_FULL_WORD)->isChecked());
                type_into(translation, res::IDC_ABN, "heid");
                type_into(translation, res::IDC_ACCENT, "hijd");
                click(translation, res::IDOK);
            });
            click(words, res::IDC_ADD_WORD);
            click(words, res::IDOK);
        });
        QCOMPARE(read_file(ini()), "[Flerps Wogts]\nPheid#hijd\n");
    }

    void radio_buttons_switch_each_other() {
        run_translation([](CTranslationDialog& translation) {
            auto* full = translation.controlAs<QAbstractButton>(res::IDC_FULL_WORD);
            auto* part = translation.controlAs<QAbstractButton>(res::IDC_PART_WORD);
            click_radio(translation, res::IDC_PART_WORD);
            QVERIFY(part->isChecked() && !full->isChecked());
            // The member follows the click at once, not at AUKE, which is why a cancelled choice
            // lasts.
            QCOMPARE(translation.m_type, U'P');
            click_radio(translation, res::IDC_FULL_WORD);
            QVERIFY(full->isChecked() && !part->isChecked());
            QCOMPARE(translation.m_type, U'F');
            click_radio(translation, res::IDC_FULL_WORD);  // clicking the set one keeps it set
            QVERIFY(full->isChecked() && !part->isChecked());
            click(translation, res::IDCANCEL);
        });
    }

    void leaving_the_abn_field_fills_an_empty_accent_field_data() {
        QTest::addColumn<QString>("abn");
        QTest::addColumn<QString>("accent");
        QTest::addColumn<QString>("leave_by");
        QTest::addColumn<QString>("shown");
        const QString zah = QString::fromUtf8("z\xC3\xA2h");
        QTest::newRow("Tab") << "zal" << "" << "tab" << zah;
        // The blanks around the ABN text do not reach the filled text.
        QTest::newRow("click into the accent field") << " zal " << "" << "accent" << zah;
        // The fill follows the capital of the source word.
        QTest::newRow("click on a type button") << "Zal" << "" << "radio" << QString::fromUtf8("Z\xC3\xA2h");
        QTest::newRow("empty ABN text") << "" << "" << "tab" << "";
        QTest::newRow("accent holds text") << "zal" << "eigen" << "tab" << "eigen";
        // A single space already counts as text, so the fill must test for an empty field and not
        // for a blank one.
        QTest::newRow("accent holds a space") << "zal" << " " << "tab" << " ";
    }
    void leaving_the_abn_field_fills_an_empty_accent_field() {
        QFETCH(QString, abn);
        QFETCH(QString, accent);
        QFETCH(QString, leave_by);
        QFETCH(QString, shown);
        // Cleared so that the check on m_abn further down shows the fill's effect and not a
        // leftover from another test.
        theTranslationDialog().m_abn.clear();
        theTranslationDialog().m_accent = accent;
        run_translation([&](CTranslationDialog& translation) {
            type_into(translation, res::IDC_ABN, abn);
            // Typing alone fills nothing; the fill waits until the field loses the focus.
            QCOMPARE(field(translation, res::IDC_ACCENT)->text(), accent);
            if (leave_by == "tab")
                press_key(Qt::Key_Tab);
            else if (leave_by == "accent")
                QTest::mouseClick(field(translation, res::IDC_ACCENT), Qt::LeftButton);
            else
                click_radio(translation, res::IDC_FULL_WORD);
            // init() chose the full word, so in the "radio" row the click leaves the type as it
            // was and just moves the focus.
            QCOMPARE(field(translation, res::IDC_ACCENT)->text(), shown);
            QCOMPARE(translation.m_abn, QString());  // the fill leaves m_abn alone
            click(translation, res::IDCANCEL);
        });
    }

    void a_click_on_auke_stores_the_filled_accent_text() {
        QString stored;
        run_words([&](CWordsDialog& words) {
            then_in_translation([](CTranslationDialog& translation) {
                type_into(translation, res::IDC_ABN, "zal");
                // The click takes the focus from the ABN field before the button acts, so the
                // accent field is filled by the time the pair is stored.
                click(translation, res::IDOK);
            });
            click(words, res::IDC_ADD_WORD);
            stored = items_of(words).join('|');
            click(words, res::IDOK);
        });
        QCOMPARE(stored, QString::fromUtf8("zal / z\xC3\xA2h"));
    }

    void enter_stores_the_fields_as_shown() {
        theTranslationDialog().m_abn.clear();
        theTranslationDialog().m_accent.clear();
        const int result = run_translation([](CTranslationDialog& translation) {
            type_into(translation, res::IDC_ABN, "zal");
            // Return leaves the focus where it is, so unlike a click on AUKE it brings no fill,
            // and the accent text is stored empty.
            press_key(Qt::Key_Return);
        });
        QCOMPARE(result, res::IDOK);
        QCOMPARE(theTranslationDialog().m_abn, QString("zal"));
        QCOMPARE(theTranslationDialog().m_accent, QString());
    }

    void the_fill_uses_the_file_as_last_written() {
        write_words("Fxyzzy#plugh\n");
        QString filled;
        run_words([&](CWordsDialog& words) {
            // Edit the pair in the list; the file still holds the old one.
            then_in_translation([](CTranslationDialog& translation) {
                type_into(translation, res::IDC_ACCENT, "zork");
                // From here the list holds "zork" in memory while the file still says "plugh", so
                // the text filled in below tells which of the two was used.
                click(translation, res::IDOK);
            });
            click_item(words, 0);
            click(words, res::IDC_EDIT_WORD);
            then_in_translation([&](CTranslationDialog& translation) {
                type_into(translation, res::IDC_ABN, "xyzzy");
                press_key(Qt::Key_Tab);
                filled = field(translation, res::IDC_ACCENT)->text();
                click(translation, res::IDCANCEL);
            });
            click(words, res::IDC_ADD_WORD);
            click(words, res::IDOK);
        });
        QCOMPARE(filled, QString("plugh"));
    }

    void auke_refuses_a_pair_the_file_cannot_hold_data() {
        QTest::addColumn<QString>("abn");
        QTest::addColumn<QString>("accent");
        QTest::addColumn<QString>("message");
        // The slash is refused in the ABN text and the hash in the accent text; the other way
        // round both are taken, as auke_takes_pairs_at_the_limits() shows.
        QTest::newRow("'/' in the ABN text") << "en/of" << "en" << "cannot hold a \"/\"";
        QTest::newRow("'#' in the accent text") << "nummer" << "nr#" << "cannot hold a \"#\"";
        QTest::newRow("line end in the ABN text") << "een\ntwee" << "ien" << "line end";
        QTest::newRow("line end in the accent text") << "een" << "ien\ntwee" << "line end";
        // The count is that of the whole line: 1 for the type, 255 for the ABN text, 1 for the '#'
        // and 255 for the accent text make 512, one more than fits.
        QTest::newRow("512 characters") << QString(255, u'a') << QString(255, u'b') << "needs 512";
        // This character has no place in Windows-1252, and neither do the two below: the Greek
        // alpha and U+0081, whose byte is unassigned there.
        QTest::newRow("emoji") << "lach" << QString::fromUtf8("\xF0\x9F\x98\x80") << "U+1F600";
        QTest::newRow("Greek") << QString::fromUtf8("\xCE\xB1") << "alfa" << "ABN text holds the character";
        QTest::newRow("C1 control") << QString(QChar(0x81)) << "x" << "U+0081";
    }
    void auke_refuses_a_pair_the_file_cannot_hold() {
        QFETCH(QString, abn);
        QFETCH(QString, accent);
        QFETCH(QString, message);
        theTranslationDialog().m_abn = abn;  // as a paste would leave them
        theTranslationDialog().m_accent = accent;
        run_translation([&](CTranslationDialog& translation) {
            click(translation, res::IDOK);
            // A refusal leaves the dialog open with the texts in it, so the user can mend them;
            // the test then has to cancel it.
            QVERIFY(translation.isVisible());
            QCOMPARE(messages_.texts.size(), 1);
            QVERIFY2(messages_.texts[0].contains(message), qPrintable(messages_.texts[0]));
            click(translation, res::IDCANCEL);
        });
    }

    void auke_takes_pairs_at_the_limits_data() {
        QTest::addColumn<QString>("abn");
        QTest::addColumn<QString>("accent");
        // One character less than the refused pair: 1 + 254 + 1 + 255 = 511.
        QTest::newRow("511 characters") << QString(254, u'a') << QString(255, u'b');
        QTest::newRow("Windows-1252 letters") << QString::fromUtf8("caf\xC3\xA9") << QString::fromUtf8("\xE2\x82\xAC\xC3\xBF");
        QTest::newRow("'/' in the accent text") << "en" << "en/of";
        QTest::newRow("'#' in the ABN text") << "nr#" << "nummer";
        // The blanks are trimmed before counting. With them the line would have 515 characters;
        // without them it has the allowed 511.
        QTest::newRow("white space outside the limits") << "  " + QString(254, u'a') << QString(255, u'b') + "  ";
    }
    void auke_takes_pairs_at_the_limits() {
        QFETCH(QString, abn);
        QFETCH(QString, accent);
        theTranslationDialog().m_abn = abn;
        theTranslationDialog().m_accent = accent;
        const int result = run_translation([](CTranslationDialog& translation) { click(translation, res::IDOK); });
        QCOMPARE(result, res::IDOK);
        QVERIFY2(messages_.texts.isEmpty(), qPrintable(messages_.texts.join('\n')));
    }

    void a_failed_rewrite_is_told_and_the_old_file_stays() {
        write_file(ini(), kFixture);
        // A folder in the place of the backup file makes writing the backup fail, and the rewrite
        // must then stop before it touches the word file.
        std::filesystem::create_directory(ini().parent_path() / "Rarideve.bak");  // cannot be written
        run_words([](CWordsDialog& words) {
            click_item(words, 0);
            click(words, res::IDC_DELETE_WORD);
            click(words, res::IDOK);
        });
        // Compared with the fixture and not its tidied form, so even the comments and blanks must
        // still be there.
        QCOMPARE(read_file(ini()), kFixture);
        QCOMPARE(messages_.texts.size(), 1);
        QVERIFY2(messages_.texts[0].contains("Rarideve.bak"), qPrintable(messages_.texts[0]));
    }

    // A program that holds the file's lock: closing returns after the
    // store's wait and asks; Cancel says the changes were not saved, and
    // the file stays as it was.
    void closing_while_another_program_holds_the_lock_asks_and_cancel_keeps_the_file() {
        write_file(ini(), kFixture);
        LockHolder other(ini(), LockHolder::While::Waiting);
        // Without the lock the dialog would simply save, and the checks below would fail for the
        // wrong reason.
        QVERIFY(other.holds());
        QList<AnswerSet> asked;
        messages_.answering = [&](const Prompt& prompt) {
            // Just the questions are collected; the closing notice that nothing was saved also
            // comes through here, which is why one question goes with two messages.
            if (prompt.kind == PromptKind::Question)
                asked << prompt.answers;
            return Answer::Cancel;
        };
        std::chrono::steady_clock::duration closing{};
        run_words([&](CWordsDialog& words) {
            click_item(words, 0);
            click(words, res::IDC_DELETE_WORD);
            const auto started = std::chrono::steady_clock::now();
            click(words, res::IDOK);
            // Times the click alone, which covers the wait for the lock and the answers but not
            // the opening of the dialog.
            closing = std::chrono::steady_clock::now() - started;
        });
        // The store may use up its full patience; the two seconds on top leave room for a slow
        // machine.
        QVERIFY2(closing < kProfileLockPatience + std::chrono::seconds(2),
                 qPrintable(QString::number(std::chrono::duration<double>(closing).count())));
        QCOMPARE(asked, QList<AnswerSet>{AnswerSet::RetryCancel});
        QCOMPARE(messages_.texts.size(), 2);
        const QString name = QString::fromStdString(ini().string());
        QCOMPARE(messages_.texts[0], name + " is being changed by another program.\n"
                                            "Retry saving the changes made in the Wogts dialog?");
        QCOMPARE(messages_.texts[1], "The changes made in the Wogts dialog were not saved; " + name +
                                         " stays as it was.");
        QCOMPARE(read_file(ini()), kFixture);
    }

    // Retry once the other program is done: the changes go in.
    void retry_after_the_other_program_is_done_saves_the_changes() {
        write_file(ini(), "[Flerps Wogts]\nFaap#aup\nFzebra#zeebra\n");
        LockHolder other(ini(), LockHolder::While::Waiting);
        QVERIFY(other.holds());
        messages_.answering = [&](const Prompt& prompt) {
            // Released while the question is being answered, so the first attempt meets the lock
            // and the retry finds it free.
            other.release();
            return prompt.kind == PromptKind::Question ? Answer::Retry : Answer::Ok;
        };
        run_words([](CWordsDialog& words) {
            click_item(words, 0);
            click(words, res::IDC_DELETE_WORD);
            click(words, res::IDCANCEL);
        });
        // The one message is the question itself: a retry that succeeds reports nothing more.
        QCOMPARE(messages_.texts.size(), 1);
        // The deletion made before the failed attempt must still be in the list when the retry
        // writes it.
        QCOMPARE(read_file(ini()), "[Flerps Wogts]\nFzebra#zeebra\n");
    }
};

// Makes a QApplication, which the widgets in these tests need.
QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
