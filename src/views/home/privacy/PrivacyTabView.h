#pragma once

#include "backend/AccountStore.h"
#include "views/home/privacy/SentRequests.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <functional>

namespace vesk {

class AppState;
class Brain;
class DataExport;
class Opener;
class Runtime;
class WhereThingsGo;

// The page of the Home window's privacy tab: where things go, the sorting switch,
// today's AI requests exactly as sent, and the data folder (open, export, delete). It
// keeps only whether the request list shows all its groups; everything else is read
// afresh in one coalesced refresh per event-loop turn whenever the engine, the app
// state, the account or the threads publish a change (today's request log is read once
// per refresh). QML lays out what it publishes. Main thread only.
class PrivacyTabView final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* whereThingsGo READ whereThingsGoObject CONSTANT)
    Q_PROPERTY(QString whereTitle READ whereTitle CONSTANT)
    Q_PROPERTY(QString sentTitle READ sentTitle CONSTANT)
    Q_PROPERTY(QString dataTitle READ dataTitle CONSTANT)
    Q_PROPERTY(QString sortingTitle READ sortingTitle CONSTANT)
    Q_PROPERTY(QString sortingLine READ sortingLine NOTIFY changed)
    Q_PROPERTY(bool sortingOn READ sortingOn NOTIFY changed)
    Q_PROPERTY(bool sortingEnabled READ sortingEnabled NOTIFY changed)
    Q_PROPERTY(QString sentCaption READ sentCaption NOTIFY changed)
    Q_PROPERTY(QString sentHelp READ sentHelp CONSTANT)
    Q_PROPERTY(QVariantList sentRows READ sentRowsValue NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(QString showAllLabel READ showAllLabel NOTIFY changed)
    Q_PROPERTY(bool showAll READ showAll NOTIFY changed)
    // How the list moved at the last toggle: "standard" when it opened, "quick" when it closed.
    Q_PROPERTY(QString listMotion READ listMotion NOTIFY changed)
    Q_PROPERTY(QString unansweredLine READ unansweredLine NOTIFY changed)
    Q_PROPERTY(QVariantList dataRows READ dataRowsValue CONSTANT)
    // The data row whose button waits (the export's while one runs); -1 for none.
    Q_PROPERTY(int waitingRow READ waitingRow NOTIFY exportChanged)
    Q_PROPERTY(bool exporting READ exporting NOTIFY exportChanged)
    Q_PROPERTY(QString exportProblem READ exportProblem NOTIFY exportChanged)

public:
    struct Stores {
        Brain& brain;
        AppState& state;
        AccountStore* account = nullptr; // none: a build without a backend
    };

    struct Services {
        Opener* opener = nullptr;
        DataExport* exporter = nullptr; // lives longer than the page
        std::function<void()> deleteEverything;
        bool hostedBackend = false; // whether "Where things go" names the server step
    };

    // One row of the data panel.
    struct DataRow {
        QString icon;
        QString title;
        QString button;
    };
    enum DataAction { openFolder = 0, exportAll = 1, deleteAll = 2 };

    PrivacyTabView(Runtime& runtime, Stores stores, Services services, QObject* parent = nullptr);
    ~PrivacyTabView() override;

    // Signed-out sorting waits for a sign-in only where the program has a backend; a code
    // on its way still counts as signed out.
    static bool needsSignIn(bool backendConfigured, AccountStore::Stage::Kind stage);
    bool needsSignIn() const;
    static QString sortingLine(bool needsSignIn, bool sortWithClaude);

    QString whereTitle() const { return QStringLiteral("Where things go"); }
    QString sentTitle() const { return QStringLiteral("Sent for sorting today"); }
    QString dataTitle() const { return QStringLiteral("Your data"); }
    QString sortingTitle() const { return QStringLiteral("Sorting with Claude"); }
    QString sentHelp() const;

    QString sortingLine() const { return m_sortingLine; }
    bool sortingOn() const { return m_sortingOn; }
    bool sortingEnabled() const { return m_sortingEnabled; }
    QString sentCaption() const { return m_caption; }
    const QList<SentRequests::Row>& sentRows() const { return m_rows; }
    // The number of distinct texts answered today (the list shows some of them).
    int groupCount() const { return m_groupCount; }
    QString emptyText() const { return m_emptyText; }
    QString showAllLabel() const { return m_showAllLabel; }
    bool showAll() const { return m_showAll; }
    QString listMotion() const { return m_listMotion; }
    QString unansweredLine() const { return m_unanswered; }
    QList<DataRow> dataRows() const;
    int waitingRow() const { return exporting() ? int(exportAll) : -1; }
    bool exporting() const;
    QString exportProblem() const;

    // Reads the stores and today's request log now (the coalesced refresh runs this).
    void refresh();

    // --- Actions of the page ---
    // The sorting switch; does nothing while a sign-in is needed.
    Q_INVOKABLE void flipSorting();
    Q_INVOKABLE void toggleShowAll();
    // A data row's button, by its place in the panel.
    Q_INVOKABLE void dataRowClicked(int row);
    Q_INVOKABLE void openDataFolder();
    Q_INVOKABLE void exportEverything();
    Q_INVOKABLE void deleteEverything();

signals:
    // What the page shows changed (emitted only when something differs, so the rows
    // under the pointer stay as they are through refreshes that change nothing).
    void changed();
    void exportChanged();

private slots:
    void scheduleRefresh();

private:
    void listen(QObject* store);
    QObject* whereThingsGoObject() const;
    QVariantList sentRowsValue() const;
    QVariantList dataRowsValue() const;

    Runtime& m_runtime;
    Stores m_stores;
    Services m_services;
    QPointer<AccountStore> m_account;
    QPointer<DataExport> m_exporter;
    WhereThingsGo* m_where = nullptr;
    bool m_refreshQueued = false;

    bool m_showAll = false;
    QString m_listMotion = QStringLiteral("standard");
    QString m_sortingLine;
    bool m_sortingOn = false;
    bool m_sortingEnabled = false;
    QString m_caption;
    QList<SentRequests::Row> m_rows;
    int m_groupCount = 0;
    QString m_emptyText;
    QString m_showAllLabel;
    QString m_unanswered;
};

} // namespace vesk
