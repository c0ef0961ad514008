#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace vesk {

// The answers to "Which thread is this?" for one question: the shell fills them, the
// question block calls them. `showName` is offered only for an app that hides its
// window names and has no taught name reader.
class QuestionActions final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool offersShowName READ offersShowName CONSTANT)
public:
    explicit QuestionActions(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    std::function<void(const QString& threadID)> pickAction;
    std::function<void()> newThreadAction;
    std::function<void()> notWorkAction;
    std::function<void()> notNowAction;
    std::function<void()> showNameAction; // empty: not offered

    bool offersShowName() const { return bool(showNameAction); }

    Q_INVOKABLE void pick(const QString& threadID) { run(pickAction, threadID); }
    Q_INVOKABLE void newThread() { run(newThreadAction); }
    Q_INVOKABLE void notWork() { run(notWorkAction); }
    Q_INVOKABLE void notNow() { run(notNowAction); }
    Q_INVOKABLE void showName() { run(showNameAction); }

private:
    template <typename F, typename... A>
    static void run(const F& action, const A&... args)
    {
        if (action)
            action(args...);
    }
};

} // namespace vesk
