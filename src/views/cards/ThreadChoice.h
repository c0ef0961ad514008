#pragma once

#include "model/WorkThread.h"
#include "views/cards/FlowButtons.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace vesk {

class ThreadStore;

// The short list of open threads to pick one from: the three most recently touched,
// "Another thread" to unfold them all, and, when asked, "New thread" ("tolm.new") and
// "Not work" (""). It only reports the chosen id; "tolm.more" unfolds the list and
// never reaches `pick`. Rebuilt whenever the store changes, in the current fold state.
class ThreadChoice final : public QObject {
    Q_OBJECT
    Q_PROPERTY(vesk::FlowButtons* buttons READ buttons CONSTANT)
    Q_PROPERTY(bool all READ all NOTIFY allChanged)
public:
    ThreadChoice(ThreadStore& threads, std::optional<QString> except, bool newAndNotWork, bool numbered,
        QObject* parent = nullptr);

    std::function<void(const QString& id)> pick;

    FlowButtons* buttons() const { return m_buttons; }
    bool all() const { return m_all; }

    // The entries in display order for these open threads (stored order).
    static QList<FlowButtons::Item> items(const QList<WorkThread>& openThreads, const std::optional<QString>& except,
        bool newAndNotWork, bool all);

    // "tolm.more" unfolds the list (for the life of this object); any other id goes to
    // `pick` unchanged.
    Q_INVOKABLE void choose(const QString& id);

signals:
    void allChanged();

private:
    void rebuild();

    QPointer<ThreadStore> m_threads;
    std::optional<QString> m_except;
    bool m_newAndNotWork;
    bool m_all = false;
    FlowButtons* m_buttons;
};

} // namespace vesk
