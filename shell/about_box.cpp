// The About box needs nothing beyond its template.
#include "about_box.h"

#include <array>

#include "resource_ids.h"
#include "version_record.h"

namespace {

using namespace dlg;

// Describes the About box as a constant template, a picture, three lines of text and one button,
// and hands it to TemplateDialog. The credit lines come from version_record.h, while the version
// line is written out here.
constexpr std::array kAboutControls{
    ControlTemplate{ControlKind::Picture, kNoId, ":/pictures/picture130.bmp", {7, 7, 147, 134}, 0},
    ControlTemplate{ControlKind::Text, kNoId, "Rarideve Vesion 1.1", {35, 168, 119, 8}, NoPrefix},
    ControlTemplate{ControlKind::Text, kNoId, res::kFirstCreditLine, {35, 148, 119, 8}, 0},
    ControlTemplate{ControlKind::DefaultButton, kOk, "AUKE", {155, 7, 32, 14}, TabStop},
    ControlTemplate{ControlKind::Text, kNoId, res::kSecondCreditLine, {35, 158, 106, 8}, 0},
};

// Same number, title and sizes as template 100 in res/dialog_templates.cpp.
constexpr DialogTemplate kAboutTemplate{res::IDD_ABOUTBOX, "Abaht rarideve", {0, 0, 194, 191},
                                        DialogPopup | DialogCaption | DialogSystemMenu | DialogModalFrame,
                                        kAboutControls};

}  // namespace

CAboutBox::CAboutBox(QWidget* parent) : TemplateDialog(kAboutTemplate, parent) {}
