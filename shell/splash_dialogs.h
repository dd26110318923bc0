// The six splash screens: modeless dialogs, alike but for their template,
// put on the screen as soon as they are constructed.
#pragma once

#include <memory>

#include "template_dialog.h"

class SplashDialog : public TemplateDialog {
    Q_OBJECT
public:
    ~SplashDialog() override;

protected:
    SplashDialog(const dlg::DialogTemplate& dialog_template, QWidget* parent);
};

// The template of splash screen `number`, 1 to 6.
const dlg::DialogTemplate& splash_template(int number);

template <int Number>
class SplashOnTemplate : public SplashDialog {
public:
    explicit SplashOnTemplate(QWidget* parent = nullptr) : SplashDialog(splash_template(Number), parent) {}
};

using CSplashDialog1 = SplashOnTemplate<1>;
using CSplashDialog2 = SplashOnTemplate<2>;
using CSplashDialog3 = SplashOnTemplate<3>;
using CSplashDialog4 = SplashOnTemplate<4>;
using CSplashDialog5 = SplashOnTemplate<5>;
using CSplashDialog6 = SplashOnTemplate<6>;

// The splash screen of a random value from 0 to 5, already on the screen.
std::unique_ptr<SplashDialog> make_splash(int value);
