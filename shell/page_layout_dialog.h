// The Print Seitup dialog: the paper's size, its orientation and the four
// margins in millimetres, for whatever the program prints on (a printer of
// the system's or a PDF file alike). Fixed in size, centred over its owner.
#pragma once

#include <QDialog>
#include <QPageLayout>
#include <vector>

class QComboBox;
class QDoubleSpinBox;
class QRadioButton;

class PageLayoutDialog : public QDialog {
    Q_OBJECT
public:
    PageLayoutDialog(const QPageLayout& layout, QWidget* parent);

    // The layout as the dialog's fields now set it.
    QPageLayout pageLayout() const;

private:
    std::vector<QPageSize> papers_;  // in the order of the paper field's items
    QComboBox* paper_;
    QRadioButton* portrait_;
    QRadioButton* landscape_;
    QDoubleSpinBox* left_;
    QDoubleSpinBox* top_;
    QDoubleSpinBox* right_;
    QDoubleSpinBox* bottom_;
};
