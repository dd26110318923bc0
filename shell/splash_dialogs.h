// The six splash screens: modeless dialogs, alike but for their template,
// put on the screen as soon as they are constructed.
#pragma once

#include <memory>

#include "resource_ids.h"
#include "template_dialog.h"

class SplashDialog : public TemplateDialog {
    Q_OBJECT
public:
    ~SplashDialog() override;

protected:
    SplashDialog(int template_id, QWidget* parent);
};

template <int TemplateId>
class SplashOnTemplate : public SplashDialog {
public:
    explicit SplashOnTemplate(QWidget* parent = nullptr) : SplashDialog(TemplateId, parent) {}
};

using CSplashDialog1 = SplashOnTemplate<res::IDD_SPLASH1>;
using CSplashDialog2 = SplashOnTemplate<res::IDD_SPLASH2>;
using CSplashDialog3 = SplashOnTemplate<res::IDD_SPLASH3>;
using CSplashDialog4 = SplashOnTemplate<res::IDD_SPLASH4>;
using CSplashDialog5 = SplashOnTemplate<res::IDD_SPLASH5>;
using CSplashDialog6 = SplashOnTemplate<res::IDD_SPLASH6>;

// The splash screen of a random value from 0 to 5, already on the screen.
std::unique_ptr<SplashDialog> make_splash(int value);
