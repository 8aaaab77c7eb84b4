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
    QListWidget::mousePressEvent(event);
    m_pressed = itemAt(event->position().toPoint()) != nullptr;
}

void ListBox::mouseReleaseEvent(QMouseEvent *event)
{
    QListWidget::mouseReleaseEvent(event);
    const bool wasPressed = m_pressed;
    m_pressed = false;
    QListWidgetItem *item = itemAt(event->position().toPoint());
    if (wasPressed && item && item == currentItem())
        emit itemSelected(currentRow());
}

void ListBox::keyPressEvent(QKeyEvent *event)
{
    const int before = currentRow();
    QListWidget::keyPressEvent(event);
    if (currentRow() != before && currentRow() >= 0)
        emit itemSelected(currentRow());
}

} // namespace orlenza
