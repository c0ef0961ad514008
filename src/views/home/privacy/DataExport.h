#pragma once

#include <QDateTime>
#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace vesk {

class Opener;
class Runtime;

// Exports the whole data folder as one zip archive that unpacks to a single folder
// named like the data folder. The user picks where through a save dialog (a seam, so
// tests hand in a path); the archive is written on a worker thread, never the main
// one, into a temporary file next to the target that replaces it only when complete,
// so a failed export leaves an existing file as it was. One export runs at a time; a
// failure is logged and kept as `problem` for the page to show. The exporter lives as
// long as the program, so an export keeps going while the page that started it goes.
class DataExport final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(QString problem READ problem NOTIFY problemChanged)

public:
    struct Result {
        bool ok = false;
        QString error; // why it failed, in a few lower-case words
    };

    // Where the user chose to save; none when they cancelled.
    using Chosen = std::function<void(const std::optional<QString>& target)>;
    // Asks where to save, offering the proposed file name, and hands the answer to
    // `chosen` once given. It returns without waiting, so the click that asked has
    // returned before anything else can happen.
    using ChooseTarget = std::function<void(const QString& proposedName, Chosen chosen)>;
    // Starts writing the archive off the main thread.
    using Writer = std::function<QFuture<Result>(const QString& folder, const QString& target)>;

    DataExport(Runtime& runtime, Opener* opener, ChooseTarget chooseTarget, QObject* parent = nullptr);
    ~DataExport() override;

    bool running() const { return m_running; }
    QString problem() const { return m_problem; }

    // Tests replace the worker with one they finish by hand.
    void setWriter(Writer writer) { m_writer = std::move(writer); }

    // "Vesk data <day key>.zip": the day turns at 04:00.
    static QString proposedName(const QDateTime& now);

    // Writes the archive of `folder` to `target` on the calling thread. Links are stored
    // neither as links nor as what they point to, and anything but plain files and
    // folders (pipes, sockets, devices) is left out; each file is read whole at the
    // moment it is taken, so a log that grows meanwhile goes in as one consistent
    // piece. A target inside the folder is refused.
    static Result writeArchive(const QString& folder, const QString& target);

    // Asks for a target and starts the export once it is chosen; nothing while one runs
    // or is being asked for, or when the user cancels.
    Q_INVOKABLE void exportEverything();

signals:
    void runningChanged();
    void problemChanged();
    // The export that was running has ended.
    void finished(bool ok);

private:
    void start(const QString& target);
    void done(const QString& target);
    void setProblem(const QString& problem);

    Runtime& m_runtime;
    Opener* m_opener;
    ChooseTarget m_chooseTarget;
    Writer m_writer;
    QFutureWatcher<Result> m_watcher;
    bool m_running = false;
    bool m_asking = false;
    QString m_problem;
};

} // namespace vesk
