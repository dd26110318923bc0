// Splash screens: made visible on construction, gone on destruction.
#include "splash_dialogs.h"

SplashDialog::SplashDialog(int template_id, QWidget* parent) : TemplateDialog(template_id, parent) {
    create();
}

SplashDialog::~SplashDialog() {
    destroyWindow();
}

std::unique_ptr<SplashDialog> make_splash(int value) {
    switch (value) {
    case 0: return std::make_unique<CSplashDialog1>();
    case 1: return std::make_unique<CSplashDialog2>();
    case 2: return std::make_unique<CSplashDialog3>();
    case 3: return std::make_unique<CSplashDialog4>();
    case 4: return std::make_unique<CSplashDialog5>();
    default: return std::make_unique<CSplashDialog6>();
    }
}
