// Turning a dialog template into a window with its controls.
#include "template_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QWindow>

#include "dialog_controls.h"

namespace {

using namespace dlg;

// Halves round away from zero.
int scaled(int units, int base, int per) {
    // The product is formed in double, so the only rounding is the last one: 50 units at a base of
    // 7 over 4 are 87.5 and give 88.
    return qRound(static_cast<double>(units) * base / per);
}

// A static text without NoPrefix shows "&x" as x (the mnemonic) and "&&" as &.
QString without_mnemonics(const QString& text) {
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Skipping the ampersand and then copying whatever follows serves both cases: "&Open"
        // gives "Open", and "A&&B" gives "A&B" because the second ampersand is copied without
        // being examined. One at the very end has nothing to mark and is kept.
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

bool has_style(const ControlTemplate& control, unsigned style) {
    return (control.styles & style) != 0;
}

Qt::FocusPolicy focus_policy(const ControlTemplate& control) {
    if (control.kind == ControlKind::Text || control.kind == ControlKind::Picture)
        return Qt::NoFocus;
    // Without TabStop a control still takes the focus from a click. focusFirstTabStop() later
    // recognises tab stops by StrongFocus, so the two must agree.
    return has_style(control, TabStop) ? Qt::StrongFocus : Qt::ClickFocus;
}

Qt::WindowFlags window_flags(unsigned styles) {
    if (!(styles & DialogCaption))
        return Qt::SplashScreen | Qt::FramelessWindowHint;
    // CustomizeWindowHint switches off the default title bar buttons, so a close box appears only
    // when the system menu style adds it below.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (styles & DialogSystemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    return flags;
}

// An exclusive group would refuse to clear its checked button; this one
// lets the dialog set and clear any button, and a click checks the clicked
// button alone, however often it comes. It goes with its first button.
QButtonGroup* new_radio_group(QRadioButton* first) {
    auto* group = new QButtonGroup(first);
    group->setExclusive(false);
    // buttonClicked comes from clicks and not from setChecked(), so the loop does not set itself
    // off again. In a group that is not exclusive, clicking a checked button unchecks it; the loop
    // checks it again.
    QObject::connect(group, &QButtonGroup::buttonClicked, group, [group](QAbstractButton* clicked) {
        for (QAbstractButton* button : group->buttons())
            button->setChecked(button == clicked);
    });
    return group;
}

const char* const kControlId = "controlId";

}  // namespace

DialogUnits::DialogUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Dividing by 26 instead of 52 gives twice the average width, and adding 1 before halving
    // rounds it to the nearest pixel: 390 pixels give 15, then 16 / 2 = 8 for an average of 7.5.
    base_width_ = (letters / 26 + 1) / 2;
    base_height_ = metrics.height();
}

int DialogUnits::toPixelsX(int units) const {
    return scaled(units, base_width_, 4);
}

int DialogUnits::toPixelsY(int units) const {
    return scaled(units, base_height_, 8);
}

QRect DialogUnits::toPixels(const DialogRect& rect) const {
    // Position and size are rounded separately, so a right edge can differ from the converted sum:
    // at a base width of 7, x = 2 and width = 2 become 4 + 4 = 8 pixels, while 4 units alone
    // become 7.
    return {toPixelsX(rect.x), toPixelsY(rect.y), toPixelsX(rect.width), toPixelsY(rect.height)};
}

TemplateDialog::TemplateDialog(const DialogTemplate& dialog_template, QWidget* parent)
    : QDialog(parent), template_(dialog_template) {
    // Only the frame is set up here. The controls wait for doModal() or create(), since a
    // subclass's onInitDialog() could not be reached from this constructor.
    setWindowFlags(window_flags(template_.styles));
    setWindowTitle(QString::fromUtf8(template_.caption));
}

int TemplateDialog::doModal() {
    createControls();
    const int result = exec();
    // The controls still exist here, so onDestroy() can read what the user entered; after the next
    // call their pointers are gone.
    onDestroy();
    destroyControls();
    return result;
}

void TemplateDialog::create() {
    createControls();
    if (template_.styles & DialogVisible)
        show();
    // Set even when the template leaves the dialog hidden, so that destroyWindow() still runs
    // onDestroy() and frees the controls.
    window_made_ = true;
}

void TemplateDialog::destroyWindow() {
    if (!window_made_)
        return;
    // Cleared first, so a destroyWindow() called from within onDestroy() returns at once instead
    // of running the handler again.
    window_made_ = false;
    onDestroy();
    hide();
    destroyControls();
}

void TemplateDialog::onOK() {
    done(kOk);
}

void TemplateDialog::onCancel() {
    done(kCancel);
}

void TemplateDialog::reject() {
    // An override of onCancel() has to end the dialog with done(): calling reject() from it would
    // lead straight back here.
    onCancel();
}

void TemplateDialog::createControls() {
    // A repeated run starts with no controls left from the one before.
    destroyControls();
    const DialogUnits units(font());
    setFixedSize(units.toPixels(template_.rect).size());
    // Made in template order, which Qt's tab order follows.
    for (const auto& control : template_.controls) {
        QWidget* widget = makeControl(control, units);
        widget->setFocusPolicy(focus_policy(control));
        widget->setProperty(kControlId, control.id);
        // Every control is entered, numbered or not, because linkRadioGroups() pairs this list
        // with the template's by index.
        ordered_.push_back(widget);
        // A control with kNoId cannot be found through control() and does not report losing the
        // focus. If a number occurs twice, the later control replaces the earlier one in the map.
        if (control.id != kNoId) {
            controls_.insert(control.id, widget);
            connectEndButton(control.id, widget);
            widget->installEventFilter(this);
        }
        widget->show();
    }
    linkRadioGroups();
    placeWindow();
    // The subclass runs last, with radio groups linked and the window placed. Returning false
    // leaves the focus where it put it.
    if (onInitDialog())
        focusFirstTabStop();
}

QWidget* TemplateDialog::makeControl(const ControlTemplate& control, const DialogUnits& units) {
    const QString text = QString::fromUtf8(control.text);
    const QRect place = units.toPixels(control.rect);
    QWidget* widget = nullptr;
    switch (control.kind) {
    case ControlKind::DefaultButton:
    case ControlKind::Button: {
        auto* button = new QPushButton(text, this);
        button->setDefault(control.kind == ControlKind::DefaultButton);
        widget = button;
        break;
    }
    case ControlKind::Text: {
        // A label without a buddy would show the ampersands as they are, so they are taken out
        // beforehand.
        auto* label = new QLabel(has_style(control, NoPrefix) ? text : without_mnemonics(text), this);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment((has_style(control, AlignRight) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
        widget = label;
        break;
    }
    case ControlKind::Picture: {
        auto* label = new QLabel(this);
        const QPixmap picture(text);
        label->setPixmap(picture);
        label->setGeometry(QRect(place.topLeft(), picture.isNull() ? QSize() : picture.size()));
        // Returns before the shared setGeometry() below, which would force the template's size on
        // the picture; only its position comes from the template.
        return label;
    }
    case ControlKind::Edit: {
        auto* edit = new QLineEdit(this);
        edit->setFrame(has_style(control, Border));
        widget = edit;
        break;
    }
    case ControlKind::ListBox: {
        auto* list = new ListBox(has_style(control, Sorted), this);
        list->setVerticalScrollBarPolicy(has_style(control, VerticalScroll) ? Qt::ScrollBarAsNeeded
                                                                                  : Qt::ScrollBarAlwaysOff);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        if (!has_style(control, Border))
            list->setFrameShape(QFrame::NoFrame);
        widget = list;
        break;
    }
    case ControlKind::AutoRadio:
        widget = new QRadioButton(text, this);
        break;
    }
    widget->setGeometry(place);
    return widget;
}

void TemplateDialog::connectEndButton(int id, QWidget* widget) {
    // The cast gives null for anything but a button, so a text or edit numbered kOk is left
    // unconnected.
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (button && id == kOk)
        connect(button, &QAbstractButton::clicked, this, &TemplateDialog::onOK);
    else if (button && id == kCancel)
        connect(button, &QAbstractButton::clicked, this, &TemplateDialog::onCancel);
}

bool TemplateDialog::eventFilter(QObject* watched, QEvent* event) {
    // A context menu borrows the focus without the field losing it.
    if (event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        const QVariant id = watched->property(kControlId);
        if (id.isValid())
            emit controlLostFocus(id.toInt());
    }
    return QDialog::eventFilter(watched, event);
}

void TemplateDialog::linkRadioGroups() {
    // A group runs from a control with the Group style up to the next one.
    QButtonGroup* group = nullptr;
    for (std::size_t i = 0; i < ordered_.size(); ++i) {
        // The style counts on any kind of control: a push button carrying it also separates the
        // radio buttons before it from those after.
        if (has_style(template_.controls[i], Group))
            group = nullptr;
        auto* radio = qobject_cast<QRadioButton*>(ordered_[i]);
        if (!radio)
            continue;
        if (!group)
            group = new_radio_group(radio);
        group->addButton(radio);
    }
}

void TemplateDialog::focusFirstTabStop() {
    for (QWidget* widget : ordered_) {
        if (widget->focusPolicy() == Qt::StrongFocus) {
            widget->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

// The window a dialog of nobody's belongs to: the active one, else the
// program's main window.
QWidget* TemplateDialog::ownerWindow() const {
    if (parentWidget())
        return parentWidget()->window();
    if (QWidget* active = QApplication::activeWindow(); active && active != this)
        return active;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(window) && window->isVisible())
            return window;
    return nullptr;
}

void TemplateDialog::placeWindow() {
    QWidget* owner = ownerWindow();
    if (template_.styles & DialogCaption) {
        // Over the window it belongs to, which the window manager keeps it
        // above; a dialog of nobody's is centred on the screen.
        if (owner) {
            // Asking for the id creates the native window; until then windowHandle() is null.
            winId();
            windowHandle()->setTransientParent(owner->windowHandle());
            // Our frame is not made yet: take it to be as wide as the owner's.
            const QSize frame_size = size() + owner->frameGeometry().size() - owner->size();
            // move() places the frame's corner, so half the estimated frame is taken from the
            // owner's centre. If the owner's frame adds 30 pixels of height, a dialog 200 high is
            // centred as 230.
            move(owner->frameGeometry().center() - QRect(QPoint(), frame_size).center());
            return;
        }
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // A dialog with a caption gets this far only when no owner was found.
    if (template_.styles & (DialogCentered | DialogCaption)) {
        move(area.center() - rect().center());
        return;
    }
    const DialogUnits units(font());
    move(area.topLeft() + QPoint(units.toPixelsX(template_.rect.x), units.toPixelsY(template_.rect.y)));
}

void TemplateDialog::destroyControls() {
    // No handler may see a control that is half destroyed.
    const std::vector<QWidget*> going = std::move(ordered_);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    ordered_.clear();
    controls_.clear();
    for (QWidget* widget : going) {
        // Deleting the focused control can send it a FocusOut, which the filter would otherwise
        // pass on as controlLostFocus().
        widget->removeEventFilter(this);
        delete widget;
    }
}
