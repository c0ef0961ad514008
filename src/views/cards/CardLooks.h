#pragma once

#include <QObject>
#include <QVariantMap>

namespace vesk {

// What the cards' shared parts ask of C++ (import Vesk.Views: `CardLooks`).
class CardLooks final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // {circle, icon}: the design colour names of a day mark for "any", "sunrise",
    // "sunset" or "blueHour" (an unknown name looks like "any").
    Q_INVOKABLE QVariantMap dayMark(const QString& time) const;
};

// Registers the cards' shared types with Vesk.Views; called by registerViewTypes.
void registerCardTypes(const char* uri);

} // namespace vesk
