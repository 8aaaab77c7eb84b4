/*
 * Keeps plain pointers to widgets in a hash keyed by objectName, and reports a failed lookup in
 * the log.
 */
#include "ui/controlregistry.h"

namespace orlenza {

void ControlRegistry::add(QWidget *widget)
{
    // The name is read here once, so it must be set before; a second widget of the same name
    // replaces the first.
    m_controls.insert(widget->objectName(), widget);
}

QWidget *ControlRegistry::control(const QString &name) const
{
    QWidget *widget = m_controls.value(name);
    if (!widget) {
        Q_ASSERT_X(false, "ControlRegistry::control",
                   qUtf8Printable(QStringLiteral("no control named ") + name));
        qCritical("window: no control named %s", qUtf8Printable(name));
    }
    return widget;
}

void ControlRegistry::reportWrongKind(const QString &name, const char *kind) const
{
    Q_ASSERT_X(false, "ControlRegistry::find",
               qUtf8Printable(name + QStringLiteral(" is not a ") + QLatin1String(kind)));
    qCritical("window: the control %s is not a %s", qUtf8Printable(name), kind);
}

} // namespace orlenza
