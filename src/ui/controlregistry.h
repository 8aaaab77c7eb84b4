#pragma once

#include <QHash>
#include <QString>
#include <QWidget>

namespace orlenza {

// The controls of the window by design name (their objectName): the control
// builder adds every control it makes, and the window finds them here for
// the console, the settings page and the tests. The window owns it and hands
// it to the builder, so neither needs to know the other.
class ControlRegistry
{
public:
    // Adds a control under its objectName.
    void add(QWidget *widget);

    // The control with this design name. A name the registry does not hold
    // is a fault of the program: it stops a debug build and is reported,
    // naming the control, in a release build (nullptr).
    QWidget *control(const QString &name) const;
    // The same for a control of a given kind; a control of another kind is
    // reported as such.
    template<typename T>
    T *find(const QString &name) const
    {
        QWidget *widget = control(name);
        T *typed = qobject_cast<T *>(widget);
        if (widget && !typed)
            reportWrongKind(name, T::staticMetaObject.className());
        return typed;
    }

private:
    void reportWrongKind(const QString &name, const char *kind) const;

    QHash<QString, QWidget *> m_controls;
};

} // namespace orlenza
