#include "ui/listbox.h"

#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace orlenza {

// The list's own item delegate, which remembers the size of each item text:
// a list of a thousand items is laid out anew whenever one item changes, and
// measuring every text again would cost more than the change itself. Items
// with anything but a text are measured each time. It also sets every item
// in by the list's indent.
class ListBox::ItemSizes : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    int indent = 0;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem inset = option;
        inset.rect.setLeft(option.rect.left() + indent);
        QStyledItemDelegate::paint(painter, inset, index);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return textSize(option, index) + QSize(indent, 0);
    }

private:
    QSize textSize(const QStyleOptionViewItem &option, const QModelIndex &index) const
    {
        const bool plain = !(option.features & QStyleOptionViewItem::WrapText)
            && !index.data(Qt::SizeHintRole).isValid() && !index.data(Qt::DecorationRole).isValid()
            && !index.data(Qt::CheckStateRole).isValid() && !index.data(Qt::FontRole).isValid();
        if (!plain)
            return QStyledItemDelegate::sizeHint(option, index);
        const QString text = index.data(Qt::DisplayRole).toString();
        if (const auto it = m_sizes.constFind(text); it != m_sizes.constEnd())
            return *it;
        const QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (m_sizes.size() >= 65536)
            m_sizes.clear();
        m_sizes.insert(text, size);
        return size;
    }

public:
    // The font or the style changed: every size is measured again.
    void forget() { m_sizes.clear(); }

private:
    mutable QHash<QString, QSize> m_sizes;
};

ListBox::ListBox(QWidget *parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    m_itemSizes = new ItemSizes(this);
    setItemDelegate(m_itemSizes);
}

void ListBox::setSelection(int position)
{
    const QSignalBlocker blocker(this);
    if (position < 0 || position >= count()) {
        setCurrentRow(-1);
        clearSelection();
        return;
    }
    setCurrentRow(position);
}

void ListBox::setItemTexts(const QStringList &texts)
{
    if (count() == 0 || texts.isEmpty()) {
        clear();
        addItems(texts);
        return;
    }
    const int kept = int(qMin<qsizetype>(count(), texts.size()));
    for (int i = 0; i < kept; ++i) {
        QListWidgetItem *it = item(i);
        if (it->text() != texts[i])
            it->setText(texts[i]);
    }
    while (count() > kept)
        delete takeItem(count() - 1);
    if (texts.size() > kept)
        addItems(texts.mid(kept));
    // A whole refill brings the highlighted item into view when it is set
    // again; so does this one.
    if (QListWidgetItem *current = currentItem(); current && isVisible() && hasAutoScroll())
        scrollToItem(current);
}

void ListBox::setBackgroundColour(const QColor &colour)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, colour);
    setPalette(p);
}

QColor ListBox::backgroundColour() const
{
    return palette().color(QPalette::Base);
}

void ListBox::setItemIndent(int pixels)
{
    m_itemSizes->indent = qMax(0, pixels);
    scheduleDelayedItemsLayout();
    viewport()->update();
}

int ListBox::itemIndent() const
{
    return m_itemSizes->indent;
}

void ListBox::mousePressEvent(QMouseEvent *event)
{
    // A press on the empty part would clear the highlight but not the
    // current item, which is what the program reads back; dragging on from
    // there would highlight an item without selecting it. The whole gesture
    // is ignored, so the highlight and the selection stay as they were.
    // (A double click there comes here too.)
    m_pressedOnEmpty = itemAt(event->position().toPoint()) == nullptr;
    if (m_pressedOnEmpty) {
        m_pressed = false;
        event->accept();
        return;
    }
    m_rowBeforePress = currentRow();
    QListWidget::mousePressEvent(event);
    keepCurrentHighlighted();
    m_pressed = true;
}

void ListBox::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressedOnEmpty) {
        event->accept();
        return;
    }
    QListWidget::mouseMoveEvent(event);
}

void ListBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressedOnEmpty) {
        m_pressedOnEmpty = false;
        event->accept();
        return;
    }
    QListWidget::mouseReleaseEvent(event);
    keepCurrentHighlighted();
    const bool wasPressed = m_pressed;
    m_pressed = false;
    QListWidgetItem *item = itemAt(event->position().toPoint());
    // Released on the highlighted item, or elsewhere after the press moved
    // the highlight: the highlighted item is the operator's choice.
    const bool moved = currentRow() != m_rowBeforePress;
    if (wasPressed && currentRow() >= 0 && ((item && item == currentItem()) || moved))
        emit itemSelected(currentRow());
}

void ListBox::keepCurrentHighlighted()
{
    // Ctrl+click and Ctrl+Space take the highlight off the current item,
    // which stays the selection read back: it is put back.
    if (QListWidgetItem *current = currentItem(); current && !current->isSelected())
        current->setSelected(true);
}

void ListBox::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        m_itemSizes->forget();
    QListWidget::changeEvent(event);
}

void ListBox::keyPressEvent(QKeyEvent *event)
{
    const int before = currentRow();
    QListWidget::keyPressEvent(event);
    keepCurrentHighlighted();
    if (currentRow() != before && currentRow() >= 0)
        emit itemSelected(currentRow());
}

} // namespace orlenza
