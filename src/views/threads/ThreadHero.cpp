/*
 * Keeps a copy of one thread for display and replaces it whenever the store reports a change, then
 * emits changed so the place and tabs are read again.
 */
#include "views/threads/ThreadHero.h"

#include "model/ThreadStore.h"
#include "views/threads/ThreadName.h"
#include "views/threads/ThreadTabs.h"

namespace vesk {

// Members are initialised in the order of their declaration, so m_options already holds the moved
// options when m_tabs and m_name read from it.
ThreadHero::ThreadHero(WorkThread thread, ThreadStore& threads, Options options, QObject* parent)
    : QObject(parent)
    , m_thread(std::move(thread))
    , m_threads(&threads)
    , m_options(std::move(options))
    , m_tabs(m_options.tabs)
    , m_name(new ThreadName(m_thread, threads, m_options.size, true, false, m_options.opens, this))
{
    connect(&threads, &ThreadStore::threadsChanged, this, &ThreadHero::reload);
    if (m_tabs)
        connect(m_tabs, &ThreadTabs::changed, this, &ThreadHero::changed);
}

bool ThreadHero::showsTabs() const
{
    return m_tabs && m_tabs->hasIcons();
}

void ThreadHero::reload()
{
    if (!m_threads)
        return;
    // When the store no longer has this id, the last copy stays and no signal is sent.
    if (const auto stored = m_threads->threadWithID(m_thread.id)) {
        m_thread = *stored;
        emit changed();
    }
}

PlaceLineTexts ThreadHero::placeLine() const
{
    // This test also ensures that lastLocation has a value before it is dereferenced.
    if (!showsPlace())
        return {};
    return placeLineTexts(*m_thread.lastLocation, m_options.bundleID, m_options.time);
}

} // namespace vesk
