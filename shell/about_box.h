// The About box on template 100: picture 130, "Rarideve Vesion 1.1", the
// credit lines and "AUKE".
#pragma once

#include "template_dialog.h"

class CAboutBox : public TemplateDialog {
    Q_OBJECT
public:
    explicit CAboutBox(QWidget* parent = nullptr);
};
