#pragma once

#include <QObject>

namespace vesk {

// The desktop's display settings the views follow: light or dark, a high-contrast
// theme, the increase-contrast and reduce-motion wishes, whether a screen reader
// runs, and whether a compositor can show translucent windows. `changed` is
// emitted whenever any of them changes, so the views follow live.
class DesktopSettings : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~DesktopSettings() override = default;

    virtual bool darkAppearance() const = 0;
    virtual bool highContrastTheme() const = 0;
    virtual bool increaseContrast() const = 0;
    virtual bool reduceMotion() const = 0;
    virtual bool screenReaderOn() const = 0;
    virtual bool hasCompositor() const = 0;

signals:
    void changed();
};

} // namespace vesk
