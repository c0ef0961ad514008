#pragma once

#include "model/Sighting.h"
#include "sorting/Match.h"
#include "views/cards/AllClosedBlock.h"
#include "views/cards/QuestionActions.h"
#include "views/cards/QuestionBlock.h"
#include "views/cards/ReopenBlock.h"
#include "views/cards/ResumeFooter.h"
#include "views/cards/StatusLine.h"
#include "views/cards/ThreadChoice.h"
#include "views/cards/ThreadsSection.h"
#include "views/cards/UndoLine.h"
#include "views/threads/LookingSwitch.h"
#include "views/threads/NoteLine.h"
#include "views/threads/OpenThreadID.h"
#include "views/threads/OtherThreadRow.h"
#include "views/threads/ThreadHero.h"
#include "views/threads/ThreadTabs.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace vesk {

class AccountStore;
class AppState;
class Brain;
class ResumeActions;
class Runtime;
class SeeingLayer;
class ThreadStore;

// The resume card's model: everything the card shows, worked out from the engine, the
// observation layer, the thread store, the app state and the account, recomputed in
// one coalesced refresh (once per event-loop turn however many of them changed) that
// reads the recent places once. Its own state is `picking` (the tab choice is open)
// and `openTabs` (the one thread whose tab list is unfolded). It changes the system
// only through the card's actions and the few store operations its controls name.
class ResumeModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool picking READ picking WRITE setPicking NOTIFY pickingChanged)
    Q_PROPERTY(vesk::OpenThreadID* openTabs READ openTabs CONSTANT)
    // Status band.
    Q_PROPERTY(bool statusShown READ statusShown NOTIFY changed)
    Q_PROPERTY(QString statusForm READ statusForm NOTIFY changed)
    Q_PROPERTY(QString statusIcon READ statusIcon NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(QString statusChoice READ statusChoice NOTIFY changed)
    Q_PROPERTY(QString statusChoiceHelp READ statusChoiceHelp NOTIFY changed)
    Q_PROPERTY(bool statusChoiceFolds READ statusChoiceFolds NOTIFY changed)
    Q_PROPERTY(QString statusBadge READ statusBadge NOTIFY changed)
    // Body slots above the threads section.
    Q_PROPERTY(bool missedShown READ missedShown NOTIFY changed)
    Q_PROPERTY(QString missedText READ missedText NOTIFY changed)
    Q_PROPERTY(QString tabChoiceTitle READ tabChoiceTitle CONSTANT)
    Q_PROPERTY(vesk::ThreadChoice* tabChoice READ tabChoice NOTIFY tabChoiceChanged)
    // The tab choice made last, kept after it closed so the closing block still shows it.
    Q_PROPERTY(vesk::ThreadChoice* lastTabChoice READ lastTabChoice NOTIFY tabChoiceChanged)
    // The status block's button opens or closes the tab choice now: the block moves with
    // the quick spring. Any other opening or closing (a choice, the window in front
    // changing) is at once. Told before the block's change itself.
    Q_PROPERTY(bool tabChoiceMoves READ tabChoiceMoves NOTIFY tabChoiceMovesChanged)
    Q_PROPERTY(bool reopenShown READ reopenShown NOTIFY changed)
    Q_PROPERTY(QString reopenedID READ reopenedID NOTIFY changed)
    Q_PROPERTY(bool questionShown READ questionShown NOTIFY changed)
    Q_PROPERTY(QObject* questionActions READ questionActions NOTIFY changed)
    Q_PROPERTY(vesk::QuestionBlock* questionBlock READ questionBlock NOTIFY changed)
    Q_PROPERTY(vesk::ReopenBlock* reopenBlock READ reopenBlock NOTIFY changed)
    Q_PROPERTY(vesk::UndoLine* undoLine READ undoLine CONSTANT)
    // Threads section.
    Q_PROPERTY(QString variant READ variant NOTIFY changed)
    Q_PROPERTY(QString heroID READ heroID NOTIFY changed)
    Q_PROPERTY(QString heroTitle READ heroTitle NOTIFY changed)
    Q_PROPERTY(QString heroLine READ heroLine NOTIFY changed)
    Q_PROPERTY(bool heroOpens READ heroOpens NOTIFY changed)
    Q_PROPERTY(QString heroBundleID READ heroBundleID NOTIFY changed)
    Q_PROPERTY(vesk::ThreadTabs* heroTabs READ heroTabs NOTIFY changed)
    Q_PROPERTY(vesk::ThreadHero* hero READ hero NOTIFY changed)
    Q_PROPERTY(vesk::NoteLine* heroNote READ heroNote NOTIFY changed)
    Q_PROPERTY(QString pickUpLabel READ pickUpLabel NOTIFY changed)
    Q_PROPERTY(QVariantList alsoOpen READ alsoOpen NOTIFY changed)
    Q_PROPERTY(bool alsoOpenFirst READ alsoOpenFirst NOTIFY changed)
    Q_PROPERTY(vesk::AllClosedBlock* allClosed READ allClosed NOTIFY changed)
    Q_PROPERTY(bool firstThreadHint READ firstThreadHint NOTIFY changed)
    Q_PROPERTY(bool link READ link NOTIFY changed)
    // Rest row and footer.
    Q_PROPERTY(bool restRow READ restRow NOTIFY changed)
    Q_PROPERTY(bool switchOn READ switchOn NOTIFY changed)
    Q_PROPERTY(QString offHoursLabel READ offHoursLabel NOTIFY changed)
    Q_PROPERTY(QString offHoursHelp READ offHoursHelp NOTIFY changed)
    Q_PROPERTY(QString pausedLabel READ pausedLabel NOTIFY changed)
    Q_PROPERTY(bool beforeYouGo READ beforeYouGo NOTIFY changed)
    Q_PROPERTY(QString switchLabel READ switchLabel NOTIFY changed)
    Q_PROPERTY(QString switchHelp READ switchHelp NOTIFY changed)
    Q_PROPERTY(vesk::LookingSwitch* lookingSwitch READ lookingSwitch CONSTANT)
    // The card's fixed words.
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)
public:
    struct Stores {
        Runtime& runtime;
        Brain& brain;
        ThreadStore& threads;
        AppState& state;
        SeeingLayer& seeing;
        AccountStore* account; // none: treated as signed in
    };

    ResumeModel(Stores stores, ResumeActions* actions, QObject* parent = nullptr);
    ~ResumeModel() override;

    // Given by the shell: the system prompt for the Accessibility permission.
    std::function<void()> requestAccessibility;
    // Whether this build talks to the hosted backend (its address and key are set).
    void setBackendConfigured(bool configured);

    bool picking() const { return m_picking; }
    void setPicking(bool picking);
    OpenThreadID* openTabs() const { return m_openTabs; }

    const std::optional<StatusLine>& status() const { return m_status; }
    const ThreadsSection& section() const { return m_section; }
    const ResumeFooter& footer() const { return m_footer; }

    bool statusShown() const { return m_status.has_value(); }
    QString statusForm() const;
    QString statusIcon() const { return m_status ? m_status->icon : QString(); }
    QString statusText() const { return m_status ? m_status->text : QString(); }
    QString statusChoice() const { return m_status ? m_status->choiceLabel : QString(); }
    // The choice opens and closes the tab choice ("Which thread is this?", "Wrong thread?").
    bool statusChoiceFolds() const { return m_status && m_status->choice == StatusLine::Choice::togglePicking; }
    QString statusChoiceHelp() const { return m_status ? m_status->choiceHelp : QString(); }
    QString statusBadge() const { return m_status ? m_status->badgeBundleID : QString(); }
    bool missedShown() const { return m_missed.has_value(); }
    QString missedText() const { return m_missed.value_or(QString()); }
    static QString tabChoiceTitle() { return QStringLiteral("This tab is part of"); }
    ThreadChoice* tabChoice() const { return m_tabChoice; }
    ThreadChoice* lastTabChoice() const { return m_lastTabChoice; }
    bool tabChoiceMoves() const { return m_tabChoiceMoves; }
    bool reopenShown() const { return !m_reopenedID.isEmpty(); }
    QString reopenedID() const { return m_reopenedID; }
    bool questionShown() const { return m_question != nullptr; }
    QObject* questionActions() const;
    // The blocks the body shows: the question and the reopen notice while there is one
    // (made again only when what they show changed), the undo line always (it hides
    // itself without an offer).
    QuestionBlock* questionBlock() const { return m_questionBlock; }
    ReopenBlock* reopenBlock() const { return m_reopenBlock; }
    UndoLine* undoLine() const { return m_undoLine; }
    QString variant() const;
    QString heroID() const;
    QString heroTitle() const;
    QString heroLine() const { return m_section.heroLine; }
    bool heroOpens() const { return m_section.heroOpens; }
    QString heroBundleID() const { return m_section.heroBundleID; }
    ThreadTabs* heroTabs() const { return m_heroTabs; }
    // The hero's heading; made again only when what it shows changed, so a rename in
    // progress survives the refreshes.
    ThreadHero* hero() const { return m_hero; }
    NoteLine* heroNote() const { return m_heroNote; }
    QString pickUpLabel() const { return m_section.pickUpLabel; }
    // The "Also open" rows (OtherThreadRow), each kept while its thread and places stay.
    QVariantList alsoOpen() const { return m_alsoOpen; }
    bool alsoOpenFirst() const { return m_section.alsoOpenFirst; }
    AllClosedBlock* allClosed() const { return m_allClosed; }
    bool firstThreadHint() const;
    bool link() const { return m_section.link; }
    bool restRow() const { return m_footer.restRow; }
    bool switchOn() const { return m_footer.on; }
    QString offHoursLabel() const { return m_footer.offHoursLabel; }
    QString offHoursHelp() const { return m_footer.offHoursHelp; }
    QString pausedLabel() const { return m_footer.pausedLabel; }
    bool beforeYouGo() const { return m_footer.beforeYouGo; }
    // The words beside the switch and its help ("Vesk is on", the off-hours label, the
    // pause, else "Paused").
    QString switchLabel() const { return m_switch->label(); }
    QString switchHelp() const { return m_switch->tooltip(); }
    LookingSwitch* lookingSwitch() const { return m_switch; }
    static QVariantMap texts();

    // Recomputes now (the coalesced refresh ends here; the shell also calls it when it
    // lays the card out again, so clock thresholds are read afresh).
    Q_INVOKABLE void refresh();

    // The status band's choice.
    Q_INVOKABLE void statusChoose();
    // A choice of the tab choice block: a thread id, "tolm.new" or "" (not work).
    Q_INVOKABLE void pickForTab(const QString& id);
    Q_INVOKABLE void pickUp(const QString& threadID);
    Q_INVOKABLE void openHome();
    Q_INVOKABLE void closeMyDay();
    Q_INVOKABLE void toggleSwitch();
    Q_INVOKABLE void keepClosed();
    Q_INVOKABLE void clearReopened();

signals:
    void changed();
    void pickingChanged();
    // The keyboard, if it was in the place keyed `from`, goes to the place keyed `to`: a
    // thread reopened from a row of the all-closed block ("closed:<id>") to its heading
    // ("hero:<id>"); the status line's choice ("statusChoice") that turned sorting on to
    // the line's text ("statusText"), else "Your threads" ("yourThreads").
    void keyboardMoves(const QString& from, const QStringList& to);
    void tabChoiceChanged();
    void tabChoiceMovesChanged();

private:
    void setTabChoiceMoves(bool moves);
    void scheduleRefresh();
    void updateTabChoice();
    ThreadTabs* tabsFor(const QString& id, bool hero, QHash<QString, ThreadTabs*>& keep);
    StatusLine::Facts statusFacts() const;
    void updateBlocks();
    void updateHero();
    void updateRows();

    Stores m_stores;
    QPointer<ResumeActions> m_actions;
    bool m_backendConfigured;
    bool m_picking = false;
    bool m_pending = false;
    bool m_askQuestion = true;
    OpenThreadID* m_openTabs;

    std::optional<StatusLine> m_status;
    std::optional<QString> m_missed;
    ThreadsSection m_section;
    ResumeFooter m_footer;
    QString m_reopenedID;
    QPointer<QuestionActions> m_question;
    QuestionBlock* m_questionBlock = nullptr;
    std::optional<Brain::Stuck> m_questionFor;
    QuestionActions* m_questionBlockActions = nullptr;
    ReopenBlock* m_reopenBlock = nullptr;
    std::optional<Brain::Reopened> m_reopenFor;
    QString m_reopenTitle;
    UndoLine* m_undoLine = nullptr;

    ThreadChoice* m_tabChoice = nullptr;
    ThreadChoice* m_lastTabChoice = nullptr;
    bool m_tabChoiceMoves = false;
    std::optional<QString> m_tabExcept;
    std::optional<Sighting> m_tabSighting;
    std::optional<Match> m_tabMatch;

    QHash<QString, ThreadTabs*> m_tabs; // by thread id ("hero:" prefix for the hero's)
    ThreadTabs* m_heroTabs = nullptr;
    NoteLine* m_heroNote = nullptr;
    ThreadHero* m_hero = nullptr;
    QString m_heroKey;
    QVariantList m_alsoOpen;
    QList<std::pair<ThreadsSection::Row, OtherThreadRow*>> m_rows;
    LookingSwitch* m_switch = nullptr;
    AllClosedBlock* m_allClosed = nullptr;
};

} // namespace vesk
