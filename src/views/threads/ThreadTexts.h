#pragma once

#include <QObject>
#include <QString>

namespace vesk {

// The fixed words of the thread views, for QML (import Vesk.Views: `ThreadTexts`).
class ThreadTexts final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString newTag READ newTag CONSTANT)
    Q_PROPERTY(QString newTagHelp READ newTagHelp CONSTANT)
    Q_PROPERTY(QString move READ move CONSTANT)
    Q_PROPERTY(QString moveHelp READ moveHelp CONSTANT)
public:
    using QObject::QObject;
    static QString newTag() { return QStringLiteral("new"); }
    static QString newTagHelp()
    {
        return QStringLiteral(
            "Vesk started this thread because you kept coming back to it. Rename it, or say it is not a thread.");
    }
    static QString move() { return QStringLiteral("Move"); }
    static QString moveHelp() { return QStringLiteral("Put this tab in another thread, a new one, or none. Its time moves too."); }
};

} // namespace vesk
