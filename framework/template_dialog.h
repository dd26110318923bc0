// Dialogs made from dialog templates (dialog_template.h). The template
// gives the caption, the size and every control in dialog units: a quarter
// of the UI font's average character width across, an eighth of its height
// down. The controls are made afresh for every run of the dialog, in
// template order, which is also the tab order; they are found by number.
//
// A subclass:
//  - fills the controls and connects to their signals in onInitDialog();
//    returning true gives the focus to the first tab stop;
//  - the buttons numbered dlg::kOk and dlg::kCancel call onOK() and
//    onCancel(); Escape and the close box call onCancel(); the defaults end
//    the dialog with that number;
//  - controlLostFocus() tells when a control loses the focus to another
//    place in the dialog (a context menu borrowing it does not count);
//  - onDestroy() runs whenever the dialog's window goes, however it ended.
// A dialog with a caption opens centred over the window it belongs to, at
// its fixed size; one without (a splash) sits where its template says.
// doModal() returns the result given to done(); create() and
// destroyWindow() run a dialog modeless.
#pragma once

#include <QDialog>
#include <QMap>
#include <vector>

#include "dialog_template.h"

// Converts dialog units into pixels for a font.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);
    int toPixelsX(int units) const;
    int toPixelsY(int units) const;
    QRect toPixels(const dlg::DialogRect& rect) const;

private:
    int base_width_;
    int base_height_;
};

class TemplateDialog : public QDialog {
    Q_OBJECT
public:
    // On a template that outlives the dialog.
    explicit TemplateDialog(const dlg::DialogTemplate& dialog_template, QWidget* parent = nullptr);

    const dlg::DialogTemplate* dialogTemplate() const { return &template_; }

    int doModal();
    // Makes the dialog modeless, shown at once when its template says so.
    void create();
    void destroyWindow();

    QWidget* control(int id) const { return controls_.value(id); }
    template <class Control>
    Control* controlAs(int id) const {
        return qobject_cast<Control*>(control(id));
    }

signals:
    void controlLostFocus(int id);

protected:
    virtual bool onInitDialog() { return true; }
    virtual void onOK();
    virtual void onCancel();
    virtual void onDestroy() {}

    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Makes the controls, places the window and lets the subclass fill them.
    void createControls();
    void destroyControls();
    QWidget* makeControl(const dlg::ControlTemplate& control, const DialogUnits& units);
    void connectEndButton(int id, QWidget* widget);
    void linkRadioGroups();
    void focusFirstTabStop();
    QWidget* ownerWindow() const;
    void placeWindow();

    const dlg::DialogTemplate& template_;
    QMap<int, QWidget*> controls_;
    std::vector<QWidget*> ordered_;  // every control, in template order
    bool window_made_ = false;
};
