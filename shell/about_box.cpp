// The About box needs nothing beyond its template.
#include "about_box.h"

#include "resource_ids.h"

CAboutBox::CAboutBox(QWidget* parent) : TemplateDialog(res::IDD_ABOUTBOX, parent) {}
