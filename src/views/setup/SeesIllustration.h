#pragma once

#include <QObject>
#include <QVariantList>

namespace vesk {

// The texts and the fixed measures of the drawing of what is seen: three small windows
// (a browser, an app, a window never read), each with a heading and a description.
class SeesIllustration final : public QObject {
    Q_OBJECT
    // Each column as a map {heading, description, window}, left to right; `window` is
    // "browser", "app" or "never".
    Q_PROPERTY(QVariantList columns READ columns CONSTANT)

public:
    explicit SeesIllustration(QObject* parent = nullptr);

    static QVariantList columns();
    // The width of the faint text line with this number (the table repeats every 5).
    Q_INVOKABLE static int lineWidth(int line);
};

} // namespace vesk
