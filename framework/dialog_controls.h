// Controls of template dialogs that behave unlike Qt's defaults: a list box
// that keeps its items sorted without regard to case and carries a number
// per item, and a radio button that checks itself when clicked (and unchecks
// the other buttons of its template group) but never unchecks itself, so a
// dialog can set and clear it at will.
#pragma once

#include <QListWidget>
#include <QRadioButton>

class ListBox : public QListWidget {
    Q_OBJECT
public:
    ListBox(bool sorted, QWidget* parent = nullptr);

    // Adds an item in its sorted place (or at the end of an unsorted list)
    // and returns its index.
    int addString(const QString& text);
    void deleteString(int index);
    QString text(int index) const;
    void setItemData(int index, qintptr data);
    qintptr itemData(int index) const;

    // The selected item's index, or -1 when none is selected.
    int currentSelection() const;
    // Selects the item at `index`; -1 leaves none selected.
    void setCurrentSelection(int index);

private:
    bool sorted_;
};

class AutoRadioButton : public QRadioButton {
    Q_OBJECT
public:
    AutoRadioButton(const QString& text, QWidget* parent = nullptr);

    void setGroupSiblings(QList<AutoRadioButton*> siblings) { siblings_ = std::move(siblings); }

protected:
    void nextCheckState() override;

private:
    QList<AutoRadioButton*> siblings_;
};
