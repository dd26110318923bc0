// Turning a dialog template into a window with its controls.
#include "template_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include "dialog_controls.h"
#include "resource_ids.h"
#include "resource_loader.h"

namespace {

int mul_div(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

// A static text without NoPrefix shows "&x" as x (the mnemonic) and "&&" as &.
QString without_mnemonics(const QString& text) {
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

bool has_style(const res::ControlTemplate& control, unsigned style) {
    return (control.styles & style) != 0;
}

Qt::FocusPolicy focus_policy(const res::ControlTemplate& control) {
    if (control.kind == res::ControlKind::Text || control.kind == res::ControlKind::Picture)
        return Qt::NoFocus;
    return has_style(control, res::TabStop) ? Qt::StrongFocus : Qt::ClickFocus;
}

Qt::WindowFlags window_flags(unsigned styles) {
    if (!(styles & res::DialogCaption))
        return Qt::SplashScreen | Qt::FramelessWindowHint;
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (styles & res::DialogSystemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    return flags;
}

const char* const kControlId = "controlId";

}  // namespace

DialogUnits::DialogUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    base_width_ = (letters / 26 + 1) / 2;
    base_height_ = metrics.height();
}

int DialogUnits::toPixelsX(int units) const {
    return mul_div(units, base_width_, 4);
}

int DialogUnits::toPixelsY(int units) const {
    return mul_div(units, base_height_, 8);
}

QRect DialogUnits::toPixels(const res::DialogRect& rect) const {
    return {toPixelsX(rect.x), toPixelsY(rect.y), toPixelsX(rect.width), toPixelsY(rect.height)};
}

void DataExchange::text(int id, QString& value) {
    QWidget* widget = dialog_.control(id);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        if (saving_)
            value = edit->text();
        else
            edit->setText(value);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        if (saving_)
            value = button->text();
        else
            button->setText(value);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (saving_)
            value = label->text();
        else
            label->setText(value);
    }
}

TemplateDialog::TemplateDialog(int template_id, QWidget* parent)
    : TemplateDialog(res::find_dialog_template(template_id), parent) {}

TemplateDialog::TemplateDialog(const res::DialogTemplate* dialog_template, QWidget* parent)
    : QDialog(parent), template_(dialog_template) {
    if (template_) {
        setWindowFlags(window_flags(template_->styles));
        setWindowTitle(from_resource_text(template_->caption));
    }
}

int TemplateDialog::doModal() {
    if (!template_)
        return -1;
    createControls();
    placeWindow();
    if (onInitDialog())
        focusFirstTabStop();
    const int result = exec();
    onDestroy();
    destroyControls();
    return result;
}

bool TemplateDialog::create() {
    if (!template_)
        return false;
    createControls();
    placeWindow();
    if (onInitDialog())
        focusFirstTabStop();
    if (template_->styles & res::DialogVisible)
        show();
    window_made_ = true;
    return true;
}

void TemplateDialog::destroyWindow() {
    if (!window_made_)
        return;
    window_made_ = false;
    onDestroy();
    hide();
    destroyControls();
}

void TemplateDialog::endDialog(int result) {
    done(result);
}

bool TemplateDialog::onInitDialog() {
    updateData(false);
    return true;
}

void TemplateDialog::doDataExchange(DataExchange&) {}

bool TemplateDialog::updateData(bool save_and_validate) {
    DataExchange exchange(*this, save_and_validate);
    doDataExchange(exchange);
    return true;
}

void TemplateDialog::onOK() {
    if (updateData(true))
        endDialog(res::IDOK);
}

void TemplateDialog::onCancel() {
    endDialog(res::IDCANCEL);
}

void TemplateDialog::reject() {
    onCancel();
}

void TemplateDialog::onControlEvent(int id, ControlEvent event, std::function<void()> handler) {
    handlers_.emplace(std::pair(id, event), std::move(handler));
}

void TemplateDialog::runHandlers(int id, ControlEvent event) {
    const auto [first, last] = handlers_.equal_range(std::pair(id, event));
    for (auto handler = first; handler != last; ++handler)
        handler->second();
}

void TemplateDialog::createControls() {
    destroyControls();
    const DialogUnits units(font());
    setFixedSize(units.toPixels(template_->rect).size());
    for (const auto& control : template_->controls) {
        QWidget* widget = makeControl(control, units);
        widget->setFocusPolicy(focus_policy(control));
        widget->setProperty(kControlId, control.id);
        ordered_.push_back(widget);
        if (control.id != res::IDC_STATIC) {
            controls_.insert(control.id, widget);
            connectControl(control.id, widget);
        }
        widget->show();
    }
    linkRadioGroups();
    applyTabOrder();
}

QWidget* TemplateDialog::makeControl(const res::ControlTemplate& control, const DialogUnits& units) {
    const QString text = from_resource_text(control.text);
    const QRect place = units.toPixels(control.rect);
    QWidget* widget = nullptr;
    switch (control.kind) {
    case res::ControlKind::DefaultButton:
    case res::ControlKind::Button: {
        auto* button = new QPushButton(text, this);
        button->setDefault(control.kind == res::ControlKind::DefaultButton);
        widget = button;
        break;
    }
    case res::ControlKind::Text: {
        auto* label = new QLabel(has_style(control, res::NoPrefix) ? text : without_mnemonics(text), this);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment((has_style(control, res::AlignRight) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
        widget = label;
        break;
    }
    case res::ControlKind::Picture: {
        auto* label = new QLabel(this);
        const QPixmap picture = resource_picture(control.picture);
        label->setPixmap(picture);
        label->setGeometry(QRect(place.topLeft(), picture.isNull() ? QSize() : picture.size()));
        return label;
    }
    case res::ControlKind::Edit: {
        auto* edit = new QLineEdit(this);
        edit->setFrame(has_style(control, res::Border));
        widget = edit;
        break;
    }
    case res::ControlKind::ListBox: {
        auto* list = new ListBox(has_style(control, res::Sorted), this);
        list->setVerticalScrollBarPolicy(has_style(control, res::VerticalScroll) ? Qt::ScrollBarAsNeeded
                                                                                  : Qt::ScrollBarAlwaysOff);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        if (!has_style(control, res::Border))
            list->setFrameShape(QFrame::NoFrame);
        widget = list;
        break;
    }
    case res::ControlKind::AutoRadio:
        widget = new AutoRadioButton(text, this);
        break;
    }
    widget->setGeometry(place);
    return widget;
}

void TemplateDialog::connectControl(int id, QWidget* widget) {
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        connect(button, &QAbstractButton::clicked, this, [this, id] {
            if (id == res::IDOK)
                onOK();
            else if (id == res::IDCANCEL)
                onCancel();
            runHandlers(id, ControlEvent::Clicked);
        });
    }
    if (auto* list = qobject_cast<ListBox*>(widget)) {
        connect(list, &ListBox::itemClicked, this, [this, id] { runHandlers(id, ControlEvent::Clicked); });
        connect(list, &ListBox::itemDoubleClicked, this, [this, id] { runHandlers(id, ControlEvent::DoubleClicked); });
    }
    widget->installEventFilter(this);
}

bool TemplateDialog::eventFilter(QObject* watched, QEvent* event) {
    // A context menu borrows the focus without the field losing it.
    if (event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        const QVariant id = watched->property(kControlId);
        if (id.isValid())
            runHandlers(id.toInt(), ControlEvent::FocusLost);
    }
    return QDialog::eventFilter(watched, event);
}

void TemplateDialog::linkRadioGroups() {
    // A group runs from a control with the Group style up to the next one.
    QList<AutoRadioButton*> group;
    auto close_group = [&group] {
        for (AutoRadioButton* radio : group)
            radio->setGroupSiblings(group);
        group.clear();
    };
    for (std::size_t i = 0; i < ordered_.size(); ++i) {
        if (has_style(template_->controls[i], res::Group))
            close_group();
        if (auto* radio = qobject_cast<AutoRadioButton*>(ordered_[i]))
            group.append(radio);
    }
    close_group();
}

void TemplateDialog::applyTabOrder() {
    QWidget* previous = nullptr;
    for (QWidget* widget : ordered_) {
        if (widget->focusPolicy() != Qt::StrongFocus)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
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

void TemplateDialog::placeWindow() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const DialogUnits units(font());
    if (template_->styles & res::DialogCentered) {
        move(area.center() - rect().center());
        return;
    }
    QWidget* owner = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
    const QPoint origin = owner && owner != this ? owner->geometry().topLeft() : area.topLeft();
    move(origin + QPoint(units.toPixelsX(template_->rect.x), units.toPixelsY(template_->rect.y)));
}

void TemplateDialog::destroyControls() {
    // No handler may see a control that is half destroyed.
    const std::vector<QWidget*> going = std::move(ordered_);
    ordered_.clear();
    controls_.clear();
    for (QWidget* widget : going) {
        widget->removeEventFilter(this);
        delete widget;
    }
}
