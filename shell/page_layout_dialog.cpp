// The page layout's fields, laid out by Qt.
#include "page_layout_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

namespace {

// Shows a page layout in editable fields and builds a new one from them on request. The
// constructor copies the given layout into the fields, and pageLayout() reads them back, so the
// caller's layout is never changed. The caller runs the dialog, and asks for the result if it was
// accepted. papers_ links the two halves: the index in the paper field is also the index in that
// list.
constexpr double kLargestMargin = 60;  // millimetres: room is left for text

constexpr QPageSize::PageSizeId kPapers[] = {QPageSize::A3,     QPageSize::A4,    QPageSize::A5,
                                             QPageSize::B5,     QPageSize::Letter, QPageSize::Legal,
                                             QPageSize::Executive};

QDoubleSpinBox* margin_field(double millimetres, QWidget* parent) {
    auto* field = new QDoubleSpinBox(parent);
    // The range also limits the value set below: a margin of 72 mm appears as 60 and is returned
    // as 60. On A5, 148 mm wide, two margins of 60 still leave 28 mm.
    field->setRange(0, kLargestMargin);
    // Values are rounded to a tenth, so 10.16 mm becomes 10.2.
    field->setDecimals(1);
    field->setSuffix(QStringLiteral(" mm"));
    field->setValue(millimetres);
    return field;
}

}  // namespace

// CustomizeWindowHint drops the default decorations, which leaves the title and the close button
// named here.
PageLayoutDialog::PageLayoutDialog(const QPageLayout& layout, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("Print Seitup"));

    // The paper in use is offered too when it is none of the usual ones.
    for (const QPageSize::PageSizeId id : kPapers)
        papers_.emplace_back(id);
    // isEquivalentTo compares the size and not the name, so a printer's own name for A4 still
    // selects the A4 entry.
    auto current = std::ranges::find_if(
        papers_, [&layout](const QPageSize& paper) { return paper.isEquivalentTo(layout.pageSize()); });
    // Inserting may move the vector's elements, so the iterator is taken anew from insert(). The
    // added paper comes first, at index 0.
    if (current == papers_.end())
        current = papers_.insert(papers_.begin(), layout.pageSize());
    paper_ = new QComboBox(this);
    for (const QPageSize& paper : papers_)
        paper_->addItem(paper.name());
    // The items were added in the order of papers_, so the distance from its start is the item's
    // index. Sorting the field would break this and pageLayout().
    paper_->setCurrentIndex(static_cast<int>(current - papers_.begin()));

    // Radio buttons with the same parent exclude each other, so checking one is enough.
    portrait_ = new QRadioButton(QStringLiteral("&Pautrait"), this);
    landscape_ = new QRadioButton(QStringLiteral("&Landskaip"), this);
    (layout.orientation() == QPageLayout::Landscape ? landscape_ : portrait_)->setChecked(true);
    auto* orientation = new QHBoxLayout;
    orientation->addWidget(portrait_);
    orientation->addWidget(landscape_);

    // Asked for in millimetres whatever unit the layout itself uses, to match the fields.
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    left_ = margin_field(margins.left(), this);
    top_ = margin_field(margins.top(), this);
    right_ = margin_field(margins.right(), this);
    bottom_ = margin_field(margins.bottom(), this);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("AUKE"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    // The buttons only close the dialog with a result; applying the layout is left to the caller.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout(this);
    // QFormLayout makes each field the buddy of its label, so the letter after "&" moves the focus
    // there. The letters have to differ: the left margin uses "e" because "L" belongs to
    // Landskaip.
    form->addRow(QStringLiteral("Peipah &saiz:"), paper_);
    form->addRow(QStringLiteral("Orieintation:"), orientation);
    form->addRow(QStringLiteral("L&efd mahgin:"), left_);
    form->addRow(QStringLiteral("&Tawp mahgin:"), top_);
    form->addRow(QStringLiteral("&Rait mahgin:"), right_);
    form->addRow(QStringLiteral("&Bottem mahgin:"), bottom_);
    // A row without a label spans both columns. It has to be in place before the size hint is
    // taken, or the fixed size would leave it out.
    form->addRow(buttons);
    // Fixed before the window exists, as the template dialogs are.
    setFixedSize(sizeHint());
}

QPageLayout PageLayoutDialog::pageLayout() const {
    // at() throws if no paper is selected, as the index of -1 becomes a huge unsigned number. The
    // constructor selects one, so this does not arise in normal use.
    return QPageLayout(papers_.at(static_cast<std::size_t>(paper_->currentIndex())),
                       landscape_->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(left_->value(), top_->value(), right_->value(), bottom_->value()),
                       QPageLayout::Millimeter);
}
