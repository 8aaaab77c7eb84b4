#include "listbox.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace orlenza {

ListBox::ListBox(QWidget *parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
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

void ListBox::selectByOperator(int position)
{
    if (position < 0 || position >= count() || !isEnabled())
        return;
    setSelection(position);
    emit itemSelected(position);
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

void ListBox::keyPressEvent(QKeyEvent *event)
{
    const int before = currentRow();
    QListWidget::keyPressEvent(event);
    keepCurrentHighlighted();
    if (currentRow() != before && currentRow() >= 0)
        emit itemSelected(currentRow());
}

} // namespace orlenza
