// Dialogs made from dialog templates (res/dialog_templates.h). The template
// gives the caption, the size and every control in dialog units: a quarter
// of the UI font's average character width across, an eighth of its height
// down. The controls are made afresh for every run of the dialog, in
// template order, which is also the tab order; they are found by number.
//
// A subclass works as a dialog of the old framework did:
//  - onInitDialog() fills the controls (the default exchanges data into
//    them); returning true gives the focus to the first tab stop;
//  - doDataExchange() binds control members and exchanges field texts;
//  - the buttons numbered IDOK (1) and IDCANCEL (2) call onOK() and
//    onCancel(); Escape and the close box call onCancel(); the defaults
//    store the data and end with IDOK, or end with IDCANCEL;
//  - onControlEvent() runs a handler when a control is clicked,
//    double-clicked or loses the focus;
//  - onDestroy() runs whenever the dialog's window goes, however it ended.
// doModal() returns the result given to endDialog(); create() and
// destroyWindow() run a dialog modeless.
#pragma once

#include <QDialog>
#include <QMap>
#include <functional>
#include <map>
#include <vector>

#include "dialog_templates.h"

class TemplateDialog;

// Converts dialog units into pixels for a font.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);
    int toPixelsX(int units) const;
    int toPixelsY(int units) const;
    QRect toPixels(const res::DialogRect& rect) const;

private:
    int base_width_;
    int base_height_;
};

class DataExchange {
public:
    DataExchange(TemplateDialog& dialog, bool saving) : dialog_(dialog), saving_(saving) {}

    // True when the data goes from the controls into the members.
    bool saving() const { return saving_; }

    // Exchanges the text of control `id` (an edit field, button or label).
    void text(int id, QString& value);
    // Binds a member to control `id`.
    template <class Control>
    void control(int id, Control*& member);

private:
    TemplateDialog& dialog_;
    bool saving_;
};

enum class ControlEvent { Clicked, DoubleClicked, FocusLost };

class TemplateDialog : public QDialog {
    Q_OBJECT
public:
    explicit TemplateDialog(int template_id, QWidget* parent = nullptr);
    // On a template of the caller's, which must outlive the dialog.
    explicit TemplateDialog(const res::DialogTemplate* dialog_template, QWidget* parent = nullptr);

    const res::DialogTemplate* dialogTemplate() const { return template_; }

    int doModal();
    // Makes the dialog modeless, shown at once when its template says so.
    // False (and no window) when there is no such template.
    bool create();
    void destroyWindow();
    void endDialog(int result);

    QWidget* control(int id) const { return controls_.value(id); }
    template <class Control>
    Control* controlAs(int id) const {
        return qobject_cast<Control*>(control(id));
    }

    bool updateData(bool save_and_validate = true);
    void onControlEvent(int id, ControlEvent event, std::function<void()> handler);

protected:
    virtual bool onInitDialog();
    virtual void doDataExchange(DataExchange& exchange);
    virtual void onOK();
    virtual void onCancel();
    virtual void onDestroy() {}

    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void destroyControls();
    QWidget* makeControl(const res::ControlTemplate& control, const DialogUnits& units);
    void connectControl(int id, QWidget* widget);
    void linkRadioGroups();
    void applyTabOrder();
    void focusFirstTabStop();
    void placeWindow();
    void runHandlers(int id, ControlEvent event);

    const res::DialogTemplate* template_;
    QMap<int, QWidget*> controls_;
    std::vector<QWidget*> ordered_;  // every control, in template order
    std::multimap<std::pair<int, ControlEvent>, std::function<void()>> handlers_;
    bool window_made_ = false;
};

template <class Control>
void DataExchange::control(int id, Control*& member) {
    member = dialog_.controlAs<Control>(id);
}
