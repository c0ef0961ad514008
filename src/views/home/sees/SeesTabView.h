#pragma once

#include "model/Rule.h"
#include "seeing/NameReader.h"
#include "views/home/sees/SeesLists.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>

namespace vesk {

class AppCatalog;
class AppPicker;
class Brain;
class InstalledApps;
class Opener;
class Runtime;
class SeeingLayer;

// The page of the Sees tab: what Vesk notes and how the user changes it. Today's log,
// the AI chats, the app picker, the apps that hide their window names, the tabs left
// alone and the sites never noted. It keeps only its three view states (all tabs left
// alone shown, the removal tick, the typed site); everything else is read from the
// observation layer and the Brain's rule book in one coalesced refresh per event-loop
// turn, and every change goes through them or the two actions it is given. A fresh
// model comes with each showing of the tab. Main thread only.
class SeesTabView final : public QObject {
    Q_OBJECT
    // Section 1: today's log.
    Q_PROPERTY(QString logTitle READ logTitle CONSTANT)
    Q_PROPERTY(QString logText READ logText CONSTANT)
    Q_PROPERTY(QString forgetLabel READ forgetLabel CONSTANT)
    Q_PROPERTY(QString forgetHelp READ forgetHelp CONSTANT)
    Q_PROPERTY(QString showLogLabel READ showLogLabel CONSTANT)
    // Section 2: the AI chats.
    Q_PROPERTY(QString aiChatsTitle READ aiChatsTitle CONSTANT)
    Q_PROPERTY(QString aiChatsLead READ aiChatsLead CONSTANT)
    Q_PROPERTY(QString aiChatsTail READ aiChatsTail CONSTANT)
    // The installed AI chat apps as maps {bundleID, name}, asked anew at each refresh;
    // empty: no rows.
    Q_PROPERTY(QVariantList aiChatApps READ aiChatApps NOTIFY changed)
    // The observation layer, for the rows that show what a reader reads.
    Q_PROPERTY(QObject* seeing READ seeingObject CONSTANT)
    // Section 3: the apps.
    Q_PROPERTY(QString appsTitle READ appsTitle CONSTANT)
    Q_PROPERTY(QString appsHint READ appsHint CONSTANT)
    Q_PROPERTY(QObject* picker READ pickerObject CONSTANT)
    // The line about a Chromium-family browser that hides its pages (or that the user
    // made show them), and its button; empty: no line, no button.
    Q_PROPERTY(QString browserLine READ browserLine NOTIFY changed)
    Q_PROPERTY(QString browserButton READ browserButton NOTIFY changed)
    // Section 4: apps that hide their window names; left out while empty.
    Q_PROPERTY(QString readersTitle READ readersTitle CONSTANT)
    Q_PROPERTY(QString readersCaption READ readersCaption CONSTANT)
    Q_PROPERTY(bool showsReaders READ showsReaders NOTIFY changed)
    Q_PROPERTY(QVariantList readerRows READ readerRowsValue NOTIFY changed)
    Q_PROPERTY(QString pointHelp READ pointHelp CONSTANT)
    Q_PROPERTY(QString switchHelp READ switchHelp CONSTANT)
    Q_PROPERTY(QString stopHelp READ stopHelp CONSTANT)
    // Section 5: tabs left alone; left out while no rule says so.
    Q_PROPERTY(QString leftAloneTitle READ leftAloneTitle CONSTANT)
    Q_PROPERTY(QString leftAloneCaption READ leftAloneCaption CONSTANT)
    Q_PROPERTY(bool showsLeftAlone READ showsLeftAlone NOTIFY changed)
    Q_PROPERTY(QVariantList leftAloneRows READ leftAloneRowsValue NOTIFY changed)
    // "See all 6", "Show fewer", or empty: no button.
    Q_PROPERTY(QString leftAloneButton READ leftAloneButton NOTIFY changed)
    Q_PROPERTY(bool allLeftAlone READ allLeftAlone NOTIFY changed)
    Q_PROPERTY(int leftAloneTick READ leftAloneTick NOTIFY changed)
    // Section 6: sites never noted.
    Q_PROPERTY(QString sitesTitle READ sitesTitle CONSTANT)
    Q_PROPERTY(QStringList skippedSites READ skippedSites NOTIFY changed)
    Q_PROPERTY(QString newSite READ newSite WRITE setNewSite NOTIFY newSiteChanged)
    Q_PROPERTY(bool canAddSite READ canAddSite NOTIFY newSiteChanged)
    Q_PROPERTY(QString sitePlaceholder READ sitePlaceholder CONSTANT)
    Q_PROPERTY(QString siteFieldLabel READ sitesTitle CONSTANT)
    Q_PROPERTY(QString addText READ addText CONSTANT)
    // The label of the remove buttons of both lists, and the help of a site's.
    Q_PROPERTY(QString removeText READ removeText CONSTANT)

public:
    struct Actions {
        // Starts teaching where an app shows its chat's or note's name (bundle id, name).
        std::function<void(const QString&, const QString&)> showName;
        // Forgets the last 15 minutes.
        std::function<void()> forget;
        // Hands today's log or the seen folder to the desktop; none: nothing opens.
        Opener* opener = nullptr;
        // The installed applications for the app picker; none: no picker.
        InstalledApps* installed = nullptr;
        // Which AI chat apps are installed; none: no AI chat rows.
        const AppCatalog* catalog = nullptr;
        // Whether the user's own desktop entry that makes a browser show its pages is on
        // (nothing: none can be made), and switching it; none: no such entry.
        std::function<std::optional<bool>(const QString&)> pagesShown;
        std::function<bool(const QString& bundleID, bool on)> showPages;
    };

    SeesTabView(Runtime& runtime, SeeingLayer& seeing, Brain& brain, Actions actions, QObject* parent = nullptr);

    // The line about a Chromium-family browser's pages, which the setup's accessibility
    // step shows too: the browser that hides them from the observation layer now, else
    // one whose pages the user made show; nothing when neither.
    using PagesShown = std::function<std::optional<bool>(const QString& bundleID)>;
    struct BrowserLineState {
        QString bundleID;
        std::optional<bool> fix; // the user's choice (nothing: none can be made)
        SeesLists::BrowserLine line;
    };
    // `couldNotChange`: the browser whose entry the button's last press could not write.
    static std::optional<BrowserLineState> browserLineOf(const SeeingLayer& seeing, const PagesShown& pagesShown,
                                                         const QString& couldNotChange = {});
    // The line's button: makes the choice, or takes it back. True when done, false when
    // the entry could not be written; nothing when the line offers no button.
    static std::optional<bool> pressBrowserButton(const std::optional<BrowserLineState>& state,
                                                  const std::function<bool(const QString&, bool)>& showPages);
    ~SeesTabView() override;

    static QString logTitle() { return QStringLiteral("Only the window in front: its name, and a tab's address"); }
    static QString logText() { return QStringLiteral("Every name Vesk remembered today is in the log on this computer."); }
    static QString forgetLabel() { return QStringLiteral("Forget the last 15 minutes"); }
    static QString forgetHelp()
    {
        return QStringLiteral("Removes the last 15 minutes from the logs on this computer. Your settings stay.");
    }
    static QString showLogLabel() { return QStringLiteral("Show today's log"); }
    static QString aiChatsTitle() { return QStringLiteral("Your AI chats"); }
    static QString aiChatsLead() { return QStringLiteral("Only the chat's name. Never what you write."); }
    static QString aiChatsTail() { return QStringLiteral("In the browser, chat names come with the tab. Nothing to do."); }
    static QString appsTitle() { return QStringLiteral("Your apps"); }
    static QString appsHint() { return QStringLiteral("On means Vesk remembers their window names. Click one to switch it."); }
    static QString readersTitle() { return QStringLiteral("Apps that don't say what's open"); }
    static QString readersCaption() { return QStringLiteral("only with your yes \u00B7 one title per app"); }
    static QString pointHelp() { return SeesLists::pointHelp(); }
    static QString switchHelp() { return SeesLists::switchHelp(); }
    static QString stopHelp() { return SeesLists::stopHelp(); }
    static QString leftAloneTitle() { return QStringLiteral("Tabs Vesk leaves alone"); }
    static QString leftAloneCaption() { return QStringLiteral("you said not work"); }
    static QString sitesTitle() { return QStringLiteral("Sites Vesk skips"); }
    static QString sitePlaceholder() { return SeesLists::sitePlaceholder(); }
    static QString addText() { return QStringLiteral("Add"); }
    static QString removeText() { return QStringLiteral("Remove"); }
    // What assistive tools call a site's remove button.
    Q_INVOKABLE static QString removeSiteLabel(const QString& site) { return removeText() + QLatin1Char(' ') + site; }

    // As of the last refresh.
    bool showsReaders() const { return !m_readerRows.isEmpty(); }
    const QList<SeesLists::ReaderRow>& readerRows() const { return m_readerRows; }
    bool showsLeftAlone() const { return !m_leftAloneRules.isEmpty(); }
    // Every rule of the section (newest first), and those shown.
    const QList<Rule>& leftAloneRules() const { return m_leftAloneRules; }
    const SeesLists::LeftAloneList& leftAloneList() const { return m_leftAlone; }
    QString leftAloneButton() const { return m_leftAlone.button.value_or(QString()); }
    bool allLeftAlone() const { return m_allLeftAlone; }
    int leftAloneTick() const { return m_leftAloneTick; }
    const QStringList& skippedSites() const { return m_skippedSites; }
    // The sections shown, top to bottom (4 to 6 of them).
    QStringList sectionTitles() const;

    const QString& newSite() const { return m_newSite; }
    void setNewSite(const QString& text);
    bool canAddSite() const { return SeesLists::canAddSite(m_newSite); }

    AppPicker* picker() const { return m_picker; }
    QString browserLine() const { return m_browserLine ? m_browserLine->line.text : QString(); }
    QString browserButton() const { return m_browserLine ? m_browserLine->line.button : QString(); }
    const QVariantList& aiChatApps() const { return m_aiChatApps; }

    // Recomputes everything from the stores now (the coalesced refresh runs this).
    void refresh();

    // --- Actions ---
    // "Forget the last 15 minutes".
    Q_INVOKABLE void forget();
    // "Show today's log": today's seen log in the text editor, or its folder when
    // nothing was seen yet today.
    Q_INVOKABLE void openTodaysLog();
    // Whether the log line fits on one row at this width.
    Q_INVOKABLE static bool logLineWide(double width, double textWidth, double forgetWidth, double showWidth)
    {
        return SeesLists::logLineWide(width, textWidth, forgetWidth, showWidth);
    }
    // The point-at buttons of a reader row: teach where the app shows its names.
    Q_INVOKABLE void showName(const QString& bundleID);
    // The AI chat rows' "Show the name": teach with the app's own name.
    Q_INVOKABLE void teach(const QString& bundleID, const QString& name);
    Q_INVOKABLE void setReaderOn(bool on, const QString& bundleID);
    void storeReader(const QString& bundleID, const std::optional<NameReader>& reader);
    // The stop button of a reader row.
    Q_INVOKABLE void stopReader(const QString& bundleID);
    void removeLeftAlone(const Rule& rule);
    // The "Remove" button of the shown row at `index`.
    Q_INVOKABLE void removeLeftAloneAt(int index);
    Q_INVOKABLE void toggleAllLeftAlone();
    // Adds the typed site's host to the skipped sites (when it is one and new), and
    // empties the field in every case.
    Q_INVOKABLE void normaliseSkipSite();
    Q_INVOKABLE void removeSkipSite(const QString& site);
    // What a screen reader is told of a site taken off the list.
    static QString removedSiteText(const QString& site) { return QStringLiteral("Removed ") + site + QLatin1Char('.'); }
    // The browser line's button: makes the browser show its pages, or undoes that.
    Q_INVOKABLE void pressBrowserButton();

signals:
    void changed();
    void newSiteChanged();
    // The keyboard, if it was in the place keyed `from` (a reader row "reader:<id>", a
    // tab left alone "leftAlone:<n>", a skipped site "site:<host>"), goes to the first of
    // the places keyed `to` that shows: the same row, the section's heading
    // ("readersHeading", "leftAloneHeading", "sitesHeading") or the site field
    // ("siteField"), never a control that acts on another app or site.
    void keyboardMoves(const QString& from, const QStringList& to);

private:
    void scheduleRefresh();
    QObject* pickerObject() const;
    QObject* seeingObject() const;
    QVariantList readerRowsValue() const;
    QVariantList leftAloneRowsValue() const;

    Runtime& m_runtime;
    SeeingLayer& m_seeing;
    QPointer<Brain> m_brain;
    Actions m_actions;
    AppPicker* m_picker = nullptr;

    bool m_allLeftAlone = false;
    int m_leftAloneTick = 0;
    QString m_newSite;

    QList<SeesLists::ReaderRow> m_readerRows;
    QList<Rule> m_leftAloneRules;
    SeesLists::LeftAloneList m_leftAlone;
    QStringList m_skippedSites;
    QVariantList m_aiChatApps;
    std::optional<BrowserLineState> m_browserLine;
    QString m_browserNotChanged; // the browser whose entry the last press could not write
    bool m_refreshQueued = false;
};

} // namespace vesk
