#pragma once

#include <QListWidget>

namespace orlenza {

// A list whose item-selected signal comes only from the operator (mouse or
// keyboard); the program's own selection changes raise nothing.
class ListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit ListBox(QWidget *parent = nullptr);

    // The current selection as a position, -1 for none; setting it raises no
    // itemSelected.
    int selection() const { return currentRow(); }
    void setSelection(int position);

    // The items become these texts, as clear() and addItems() would leave
    // them; items whose text stays are kept, so a large list is refilled
    // without laying out every item anew.
    void setItemTexts(const QStringList &texts);

    void setBackgroundColour(const QColor &colour);
    QColor backgroundColour() const;

    // Every item, its highlight and its text, starts this many pixels right
    // of the list's left edge (clear of a control in front of that edge).
    void setItemIndent(int pixels);
    int itemIndent() const;

signals:
    void itemSelected(int position);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void keepCurrentHighlighted();

    bool m_pressed = false; // the button went down on an item
    int m_rowBeforePress = -1;
    bool m_pressedOnEmpty = false; // it went down on the empty part: the gesture is ignored
    class ItemSizes;
    ItemSizes *m_itemSizes = nullptr; // owned as the list's item delegate
};

} // namespace orlenza
