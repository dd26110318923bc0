// The list box's sorted insertion and selection.
#include "dialog_controls.h"

ListBox::ListBox(bool sorted, QWidget* parent) : QListWidget(parent), sorted_(sorted) {
    setSelectionMode(QAbstractItemView::SingleSelection);
}

int ListBox::addString(const QString& text) {
    int place = count();
    if (sorted_) {
        // After every item that sorts before or equal to the new one.
        place = 0;
        // Equal texts keep the order they were added in: "pear" added to "apple", "Pear" goes to
        // index 2.
        while (place < count() && QString::compare(item(place)->text(), text, Qt::CaseInsensitive) <= 0)
            ++place;
    }
    insertItem(place, text);
    return place;
}

void ListBox::deleteString(int index) {
    if (index < 0 || index >= count())
        return;
    // Read before the removal, since Qt may move the selection when an item is taken.
    const int selected = currentSelection();
    delete takeItem(index);
    // Items after the removed one move up by one: with 3 selected, deleting 1 selects 2.
    if (selected < 0 || selected == index)
        setCurrentSelection(-1);
    else
        setCurrentSelection(selected > index ? selected - 1 : selected);
}

int ListBox::currentSelection() const {
    const auto selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.front());
}

void ListBox::setCurrentSelection(int index) {
    if (index < 0 || index >= count()) {
        clearSelection();
        // Clearing the selection leaves the current row where it was, so it is reset too.
        setCurrentRow(-1);
        return;
    }
    setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}
