#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace vesk {

// What the first-run view may ask of the program: finish setup, and teach where a chat
// app shows a conversation's name. The shell fills the callbacks.
class SetupActions final : public QObject {
    Q_OBJECT
public:
    explicit SetupActions(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    std::function<void()> finishAction;
    std::function<void(const QString& bundleID, const QString& app)> showNameAction;

    Q_INVOKABLE void finish()
    {
        if (finishAction)
            finishAction();
    }
    Q_INVOKABLE void showName(const QString& bundleID, const QString& app)
    {
        if (showNameAction)
            showNameAction(bundleID, app);
    }
};

} // namespace vesk
