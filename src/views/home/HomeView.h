#pragma once

#include "backend/AccountStore.h"
#include "views/home/HomeLayout.h"
#include "views/home/HomeSidebar.h"
#include "views/home/TolmStateLine.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace vesk {

class AppState;
class Brain;
class Runtime;
class SeeingLayer;
class LookingSwitch;
class TabFixer;
class UndoLine;
class ThreadStore;
struct DayEntry;

// The Home window's root: which tab is shown, the scroll-to-top counter, the width
// breakpoints, the sign-in gate, the status and undo lines above every page, the
// sidebar's rows and how a tab entry anywhere in the window moves to another thread.
// It observes the stores and recomputes in one coalesced refresh per event-loop turn;
// QML lays out what it publishes. Main thread only.
class HomeView final : public QObject {
    Q_OBJECT
    Q_PROPERTY(int tab READ tab NOTIFY tabChanged)
    Q_PROPERTY(int toTop READ toTop NOTIFY toTopChanged)
    Q_PROPERTY(QString tabName READ tabName NOTIFY tabChanged)
    Q_PROPERTY(bool describing READ describing CONSTANT)
    // The window's width and what it decides.
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY layoutChanged)
    Q_PROPERTY(bool narrow READ narrow NOTIFY layoutChanged)
    Q_PROPERTY(double sidebarWidth READ sidebarWidth NOTIFY layoutChanged)
    Q_PROPERTY(double sideMargin READ sideMargin NOTIFY layoutChanged)
    Q_PROPERTY(bool homeNarrow READ homeNarrow NOTIFY layoutChanged)
    Q_PROPERTY(bool settingsWide READ settingsWide NOTIFY layoutChanged)
    Q_PROPERTY(double maxPageWidth READ maxPageWidth CONSTANT)
    // Derived from the stores.
    Q_PROPERTY(bool signedOutGate READ signedOutGate NOTIFY changed)
    Q_PROPERTY(bool showsSignedOutPage READ showsSignedOutPage NOTIFY changed)
    Q_PROPERTY(QVariant stateLine READ stateLineValue NOTIFY changed)
    Q_PROPERTY(QVariant undoLine READ undoLineValue NOTIFY changed)
    // The shared undo line's own model, over the same offer.
    Q_PROPERTY(QObject* undoLineModel READ undoLineObject CONSTANT)
    Q_PROPERTY(QVariantList tabRows READ tabRowsValue NOTIFY changed)
    // Where the keyboard starts when the window opens, or comes back with the keyboard
    // nowhere: the sidebar's row of the tab shown ("tab:<n>").
    Q_PROPERTY(QStringList keyboardStart READ keyboardStart NOTIFY tabChanged)
    Q_PROPERTY(QVariant pill READ pillValue NOTIFY changed)
    Q_PROPERTY(QVariantMap lookingSwitch READ lookingSwitchValue NOTIFY changed)
    // The shared switch's own model, kept in step with `lookingSwitch`.
    Q_PROPERTY(QObject* lookingSwitchModel READ lookingSwitchObject CONSTANT)
    Q_PROPERTY(QVariant accountItem READ accountItemValue NOTIFY changed)
    Q_PROPERTY(QString signedOutLine READ signedOutLine CONSTANT)
    // What keeps the sign-in and the keyring apart, at the top of the signed-out page;
    // empty when nothing does or the page does not show.
    Q_PROPERTY(QString keyringLine READ keyringLine NOTIFY changed)
    Q_PROPERTY(QObject* tabFixer READ tabFixerObject CONSTANT)
    Q_PROPERTY(QObject* account READ accountObject CONSTANT)
    Q_PROPERTY(QString wordmark READ wordmark CONSTANT)

public:
    enum Tab { home = 0, reflect = 1, sees = 2, privacy = 3, settings = 4 };
    Q_ENUM(Tab)

    struct Stores {
        Brain& brain;
        ThreadStore& threads;
        AppState& state;
        SeeingLayer& seeing;
        AccountStore* account = nullptr; // none: treated as signed out without a backend
    };

    // What the view calls back into the application with. Empty ones do nothing.
    struct Actions {
        std::function<void()> togglePause;
        std::function<void()> requestAccessibility;
        std::function<void()> pillTapped;
        // Makes the view model of a tab's page, by tab, owned by `parent` (the page item,
        // so the model lives exactly as long as the page shown). Empty: the page has none.
        std::array<std::function<QObject*(QObject* parent)>, 5> pages;
    };

    // The update offer shown in the sidebar; nothing while the updater cannot update.
    struct Updates {
        bool canUpdate = false;
        HomeSidebar::PillKind pill = HomeSidebar::PillKind::none;
        QString version;
    };

    HomeView(Runtime& runtime, Stores stores, Actions actions, int firstTab = home, bool describing = false,
             QObject* parent = nullptr);
    ~HomeView() override;

    int tab() const { return m_tab; }
    QStringList keyboardStart() const { return {QStringLiteral("tab:") + QString::number(m_tab)}; }
    QString tabName() const { return HomeSidebar::tabName(m_tab); }
    int toTop() const { return m_toTop; }
    bool describing() const { return m_describing; }

    double width() const { return m_width; }
    void setWidth(double width);
    const HomeLayout& layout() const { return m_layout; }
    bool narrow() const { return m_layout.narrow; }
    double sidebarWidth() const { return m_layout.sidebarWidth; }
    double sideMargin() const { return m_layout.sideMargin; }
    bool homeNarrow() const { return m_layout.homeNarrow; }
    bool settingsWide() const { return m_layout.settingsWide; }
    double maxPageWidth() const { return HomeLayout::maxPageWidth; }

    // The sign-in gate: a configured backend, not signed in (a code on its way counts
    // as signed out), the account not just deleted, and the unlock switch off.
    bool signedOutGate() const;
    static bool signedOutGate(bool backendConfigured, AccountStore::Stage::Kind stage, bool justDeleted, bool unlocked);
    // The sign-in page stands above the settings page while the gate is on.
    bool showsSignedOutPage() const { return signedOutGate() && m_tab == settings; }
    // Whether a sign-in panel in the settings page may take the keyboard: not while the
    // signed-out page above it shows its own, the one on screen.
    bool settingsSignInTakesKeyboard() const { return !showsSignedOutPage(); }

    // The status line as of the last refresh.
    const std::optional<TolmStateLine::Row>& stateLine() const { return m_stateLine; }
    QList<HomeSidebar::TabRow> tabRows() const;
    std::optional<HomeSidebar::Pill> pill() const;
    HomeSidebar::Switch lookingSwitch() const { return m_switch; }
    // None in a build without a configured backend.
    std::optional<HomeSidebar::Account> accountItem() const;
    QString wordmark() const { return QStringLiteral("vesk"); }
    QString signedOutLine() const { return QStringLiteral("Vesk keeps remembering on this computer meanwhile."); }
    QString keyringLine() const;

    void setUpdates(const Updates& updates);
    // Given by the host: makes the signed-out page's sign-in panel model, owned by
    // `parent` (the panel item, so each showing of the page starts a fresh panel).
    std::function<QObject*(QObject* parent)> signInPanelMaker;

    TabFixer& tabFixer() const { return *m_tabFixer; }
    // Moves a tab entry: "tolm.new" starts a new thread from its window, the empty
    // choice takes it out of every thread, any other id moves it to that thread.
    void placeThreadChoice(const DayEntry& entry, const QString& choice);

    // Recomputes everything derived from the stores now (the coalesced refresh runs this),
    // and tells the window only when something it shows changed.
    void refresh();

    // --- Actions of the window ---
    // A tab row: selects its tab (the already shown tab changes nothing).
    Q_INVOKABLE void selectTab(int tab);
    // The account item: the settings page, scrolled to its top even when it is shown.
    Q_INVOKABLE void accountClicked();
    // The status line's button.
    Q_INVOKABLE void stateLineClicked();
    // The looking switch.
    Q_INVOKABLE void switchClicked();
    Q_INVOKABLE void pillClicked();
    // Takes the undo offer shown (the undo line's button).
    Q_INVOKABLE void undoClicked();
    // A new view model for the page of `tab`, owned by `parent`; null when the tab has none.
    // Each page makes its own when it comes, so a page's state starts fresh with its tab.
    Q_INVOKABLE QObject* makePage(int tab, QObject* parent);
    // A new sign-in panel model owned by `parent`; null when the window has none.
    Q_INVOKABLE QObject* makeSignInPanel(QObject* parent);

signals:
    void tabChanged();
    void toTopChanged();
    void layoutChanged();
    void changed();

private slots:
    void scheduleRefresh();

private:
    // Everything the window's bindings read through `changed`, to tell whether a refresh
    // changed any of it.
    QVariantList published() const;
    QVariant stateLineValue() const;
    QVariant undoLineValue() const;
    QVariantList tabRowsValue() const;
    QVariant pillValue() const;
    QVariantMap lookingSwitchValue() const;
    QVariant accountItemValue() const;
    QObject* tabFixerObject() const;
    QObject* accountObject() const;
    QObject* lookingSwitchObject() const;
    QObject* undoLineObject() const;
    bool signedIn() const;

    Runtime& m_runtime;
    Stores m_stores;
    Actions m_actions;
    QPointer<AccountStore> m_account;
    int m_tab = home;
    int m_toTop = 0;
    bool m_describing = false;
    double m_width = 0;
    HomeLayout m_layout;
    Updates m_updates;
    std::optional<TolmStateLine::Row> m_stateLine;
    HomeSidebar::Switch m_switch;
    std::optional<QString> m_undoText;
    std::unique_ptr<TabFixer> m_tabFixer;
    LookingSwitch* m_lookingSwitch = nullptr;
    UndoLine* m_undoLine = nullptr;
    QVariantList m_published;
    bool m_refreshQueued = false;
};

} // namespace vesk
