#pragma once

#include <QMetaProperty>
#include <QObject>
#include <QSignalSpy>
#include <QVariant>

#include <memory>

namespace vesk::test {

// One published property seen the way the views see it: found by name through the
// meta-object, read through QMetaProperty, its NOTIFY signal counted.
class PublishedProperty {
public:
    PublishedProperty(QObject& object, const char* name)
        : m_object(object)
    {
        const int index = object.metaObject()->indexOfProperty(name);
        if (index < 0)
            return;
        m_property = object.metaObject()->property(index);
        if (m_property.hasNotifySignal())
            m_spy = std::make_unique<QSignalSpy>(&object, m_property.notifySignal());
    }

    // A property with a change signal.
    bool published() const { return m_property.isValid() && m_spy && m_spy->isValid(); }
    QVariant read() const { return m_property.isValid() ? m_property.read(&m_object) : QVariant(); }
    bool write(const QVariant& value) { return m_property.isValid() && m_property.write(&m_object, value); }
    int notified() const { return m_spy ? int(m_spy->count()) : 0; }

private:
    QObject& m_object;
    QMetaProperty m_property;
    std::unique_ptr<QSignalSpy> m_spy;
};

} // namespace vesk::test
