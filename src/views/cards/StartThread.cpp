/*
 * Wraps one thread for a start card and routes its clicks to the card. The constructor builds the
 * tab list at once, while the card then calls makeHero or makeRow for the form it draws. Clicks
 * end in activateAction or openTabAction, and do nothing while these are unset. The objects made
 * here are children of this one and go with it.
 */
#include "views/cards/StartThread.h"

#include "texts/PlaceTexts.h"
#include "views/threads/ThreadTabs.h"

namespace vesk {

StartThread::StartThread(WorkThread thread, QList<DayEntry> shown, Texts texts, TabsPlace place, OpenThreadID& openID,
                         const Clock& clock, QObject* parent)
    : QObject(parent)
    , m_thread(std::move(thread))
    , m_texts(std::move(texts))
    , m_shown(shown)
    , m_tabs(new ThreadTabs(m_thread.id, false, place, openID, clock, this))
{
    // `shown` is copied into m_shown, not moved, because it is read again here.
    m_tabs->setEntries(shown);
    // The callback is looked up at the click, since the card can set it only after construction.
    m_tabs->open = [this](const WorkThread::Location& location) {
        if (openTabAction)
            openTabAction(location);
    };
}

QString StartThread::placeText() const
{
    if (!m_thread.lastLocation)
        return {};
    return placeLineTexts(*m_thread.lastLocation, m_texts.bundleID, std::nullopt).text;
}

QString StartThread::placeBundleID() const
{
    // Unlike the text and the tooltip, the icon does not need a last place: the card's bundle id
    // is used alone.
    if (!m_thread.lastLocation)
        return m_texts.bundleID.value_or(QString());
    return placeLineTexts(*m_thread.lastLocation, m_texts.bundleID, std::nullopt).bundleID;
}

QString StartThread::placeTooltip() const
{
    if (!m_thread.lastLocation)
        return {};
    return placeLineTexts(*m_thread.lastLocation, m_texts.bundleID, std::nullopt).tooltip;
}

void StartThread::makeHero(ThreadStore& threads)
{
    // A second call keeps the existing heading, so pointers already handed out stay valid.
    if (m_hero)
        return;
    ThreadHero::Options options;
    options.bundleID = m_texts.bundleID;
    options.lead = m_texts.lead;
    options.size = 20;
    options.tabs = m_tabs;
    options.line = m_texts.line;
    options.opens = [this] { activate(); };
    m_hero = new ThreadHero(m_thread, threads, std::move(options), this);
}

void StartThread::makeRow(OpenThreadID& openID, const Clock& clock)
{
    if (m_row)
        return;
    const auto openTab = [this](const WorkThread::Location& location) {
        if (openTabAction)
            openTabAction(location);
    };
    // The row takes the entries, not m_tabs, which is why m_shown is kept.
    m_row = new OtherThreadRow(m_thread, m_shown, openID, clock, openTab, {m_texts.sub, std::nullopt, m_texts.help},
        [this] { activate(); }, this);
}

void StartThread::activate()
{
    if (activateAction)
        activateAction();
}

} // namespace vesk
