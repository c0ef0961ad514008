#include "design/Announcer.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QGuiApplication>

namespace vesk {

namespace {

class AnnouncerAccessible final : public QAccessibleObject {
public:
    explicit AnnouncerAccessible(Announcer* announcer)
        : QAccessibleObject(announcer)
    {
    }

    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(qApp); }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? static_cast<Announcer*>(object())->text() : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    // Enabled and showing: a screen reader passes over an element without states.
    QAccessible::State state() const override { return {}; }
};

QAccessibleInterface* announcerFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String(Announcer::staticMetaObject.className()))
        if (auto* announcer = qobject_cast<Announcer*>(object))
            return new AnnouncerAccessible(announcer);
    return nullptr;
}

} // namespace

Announcer::Announcer(QObject* parent)
    : QObject(parent)
{
    installAccessibleFactory();
}

Announcer::~Announcer() = default;

void Announcer::installAccessibleFactory()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(&announcerFactory);
}

void Announcer::say(const QString& text)
{
    if (text.isEmpty())
        return;
    m_text = text;
    emit said(text);
    // The name first, so that a reader that asks for it on the showing event reads the
    // new sentence.
    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

} // namespace vesk
