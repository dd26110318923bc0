// The control of template dialogs that behaves unlike Qt's default: a list
// box that keeps its items sorted without regard to case.
#pragma once

#include <QListWidget>

class ListBox : public QListWidget {
    Q_OBJECT
public:
    ListBox(bool sorted, QWidget* parent = nullptr);

    // Adds an item in its sorted place (or at the end of an unsorted list)
    // and returns its index.
    int addString(const QString& text);
    void deleteString(int index);

    // The selected item's index, or -1 when none is selected.
    int currentSelection() const;
    // Selects the item at `index`; -1 leaves none selected.
    void setCurrentSelection(int index);

private:
    bool sorted_;
};
