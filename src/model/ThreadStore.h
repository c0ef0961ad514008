#pragma once

#include "model/StoreFile.h"
#include "model/WorkThread.h"

#include <QList>
#include <QObject>
#include <QVariantList>

#include <optional>

namespace vesk {

class Runtime;

// The one list of threads of the run, loaded once from threads.json and written back
// whole by save(). Users change the list and then call save().
class ThreadStore : public QObject {
    Q_OBJECT
    // The published list, for the views: each thread as a map of its JSON form (keys
    // are the field names, dates ISO-8601 texts), in stored order.
    Q_PROPERTY(QVariantList threads READ threadsValue NOTIFY threadsChanged)

public:
    explicit ThreadStore(Runtime& runtime, QObject* parent = nullptr);

    const QList<WorkThread>& threads() const { return m_threads; }
    void setThreads(QList<WorkThread> threads);
    // Changes the list in place and publishes the change; does not save.
    template <class Edit>
    void edit(Edit&& edit)
    {
        edit(m_threads);
        emit threadsChanged();
    }
    // Applies `edit` to the first thread with this id; false when there is none.
    template <class Edit>
    bool editThread(const QString& id, Edit&& edit)
    {
        for (auto& t : m_threads) {
            if (t.id == id) {
                edit(t);
                emit threadsChanged();
                return true;
            }
        }
        return false;
    }

    // The same as the property gives it to the views.
    QVariantList threadsValue() const;

    QList<WorkThread> openThreads() const;
    std::optional<WorkThread> threadWithID(const std::optional<QString>& id) const;
    QString newThreadID(const QString& title) const;
    // Writes the whole list; false when the file could not be written (a full disk),
    // and the file then lags behind the list until a later save succeeds.
    bool save();
    // Saves again when the last save failed; at quit, the last chance.
    void saveIfBehind();
    bool behind() const { return m_file.behind(); }

    QString filePath() const;
    static QByteArray encode(const QList<WorkThread>& threads);
    // Throws when the bytes are not a threads file.
    static QList<WorkThread> decode(const QByteArray& bytes);

    static constexpr const char* kHowTo =
        "Your threads. Vesk reads and writes this file; edit it freely while Vesk is not running.";

signals:
    void threadsChanged();

private:
    Runtime& m_runtime;
    QList<WorkThread> m_threads;
    StoreFile m_file;
};

} // namespace vesk
