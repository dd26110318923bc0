// Splash screens: made visible on construction, gone on destruction. Each
// template holds only its picture; the first is centred on the screen.
#include "splash_dialogs.h"

#include <array>

#include "resource_ids.h"

namespace {

using namespace dlg;

// Describes six dialogs as constant tables and puts the chosen one on the screen. make_splash
// turns a value counted from 0 into a class whose number, counted from 1, picks the table row
// through splash_template. The base class creates the window from that row and takes it down again
// when the owner drops the pointer.
constexpr unsigned kSplash = DialogPopup | DialogVisible;

constexpr ControlTemplate picture(std::string_view file, DialogRect rect) {
    return {ControlKind::Picture, kNoId, file, rect, 0};
}

constexpr std::array kSplash1Controls{picture(":/pictures/picture135.bmp", {7, 7, 198, 116})};
constexpr std::array kSplash2Controls{picture(":/pictures/picture136.bmp", {7, 7, 152, 185})};
constexpr std::array kSplash3Controls{picture(":/pictures/picture137.bmp", {7, 7, 148, 185})};
constexpr std::array kSplash4Controls{picture(":/pictures/picture138.bmp", {7, 7, 148, 185})};
// The picture numbers skip 139 here, so they cannot be worked out from the splash number.
constexpr std::array kSplash5Controls{picture(":/pictures/picture140.bmp", {7, 7, 148, 185})};
constexpr std::array kSplash6Controls{picture(":/pictures/picture141.bmp", {7, 7, 148, 185})};

// Each dialog leaves 7 units around its picture: the first is 7 + 198 + 7 = 212 wide and 7 + 116 +
// 7 = 130 high.
constexpr std::array kSplashTemplates = std::to_array<DialogTemplate>({
    {res::IDD_SPLASH1, {}, {0, 0, 212, 130}, kSplash | DialogCentered, kSplash1Controls},
    {res::IDD_SPLASH2, {}, {0, 0, 166, 199}, kSplash, kSplash2Controls},
    {res::IDD_SPLASH3, {}, {0, 0, 162, 199}, kSplash, kSplash3Controls},
    {res::IDD_SPLASH4, {}, {0, 0, 162, 199}, kSplash, kSplash4Controls},
    {res::IDD_SPLASH5, {}, {0, 0, 162, 199}, kSplash, kSplash5Controls},
    {res::IDD_SPLASH6, {}, {0, 0, 162, 199}, kSplash, kSplash6Controls},
});

}  // namespace

const DialogTemplate& splash_template(int number) {
    // Number 1 is row 0. A number of 0 or less wraps to a huge index, so at() throws for it just
    // as it does for 7.
    return kSplashTemplates.at(static_cast<std::size_t>(number - 1));
}

SplashDialog::SplashDialog(const DialogTemplate& dialog_template, QWidget* parent)
    : TemplateDialog(dialog_template, parent) {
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
    // Takes 5 and every value outside 0 to 4, so the caller never gets a null pointer.
    default: return std::make_unique<CSplashDialog6>();
    }
}
