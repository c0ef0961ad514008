#pragma once

#include <QObject>
#include <QString>

namespace vesk {

// The page's record of which thread's tab list is open (the empty id: none). Every
// thread row of one page shares one, so opening one list closes the other.
class OpenThreadID final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString id READ id WRITE setId NOTIFY changed)
public:
    using QObject::QObject;
    QString id() const { return m_id; }
    void setId(const QString& id);
    void clear() { setId(QString()); }

signals:
    void changed();

private:
    QString m_id;
};

} // namespace vesk
