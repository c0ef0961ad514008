#include "shell/ViewMemory.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QWindow>

#include <algorithm>
#include <utility>

#include <malloc.h>

namespace vesk {

ViewMemory::ViewMemory(Delays& delays, Hooks hooks, QObject* parent)
    : QObject(parent)
    , m_delays(delays)
    , m_hooks(std::move(hooks))
{
    // Every window's hiding passes the application: the cards, the toast, the Home and
    // setup windows and any made later, without each holder having to report it.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

ViewMemory::~ViewMemory()
{
    for (const Delays::Handle handle : {m_pending, m_resting})
        if (handle)
            m_delays.cancel(handle);
}

bool ViewMemory::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide && qobject_cast<QQuickWindow*>(watched))
        windowHidden();
    return QObject::eventFilter(watched, event);
}

void ViewMemory::windowHidden()
{
    for (Delays::Handle* handle : {&m_pending, &m_resting})
        if (*handle)
            m_delays.cancel(std::exchange(*handle, 0));
    m_pending = m_delays.after(kSettleSeconds, [self = QPointer<ViewMemory>(this)] {
        if (!self)
            return;
        self->m_pending = 0;
        self->trim(false);
    });
    m_resting = m_delays.after(kRestSeconds, [self = QPointer<ViewMemory>(this)] {
        if (!self)
            return;
        self->m_resting = 0;
        self->trim(true);
    });
}

void ViewMemory::trim(bool all)
{
    if (m_hooks.anyWindowVisible && m_hooks.anyWindowVisible())
        return;
    if (m_hooks.toolkit)
        m_hooks.toolkit->quiet();
    // With no window released there is nothing new to collect, and a trim walks every
    // heap arena: the minute after Home closed would pay for it twice.
    if (m_hooks.releaseWindows && m_hooks.releaseWindows(all)) {
        m_codeToRelease = true;
        if (QQmlEngine* engine = m_hooks.engine ? m_hooks.engine() : nullptr) {
            // The released item trees' script objects first, then the compiled components
            // nothing uses any more.
            engine->collectGarbage();
            engine->trimComponentCache();
        }
        // Destroying those freed heap memory that the allocator would otherwise keep; the
        // trim walks every arena, the QML loader thread's too.
        malloc_trim(0);
    }
    // The code the views ran (Qt Quick, QML, the controls, the text shapers) stays
    // resident once run. A page-out hint is ignored on files the user could not write;
    // dropping the clean pages from the process works for everyone. It waits for the
    // minute, when every view window is gone and the next view, whatever it is, starts
    // by bringing the pages back in one pass.
    if (all && std::exchange(m_codeToRelease, false) && m_hooks.code) {
        m_hooks.code->release();
        m_codeReleased = true;
    }
}

void ViewMemory::viewComing()
{
    if (std::exchange(m_codeReleased, false))
        m_hooks.code->bringBack();
    if (m_hooks.toolkit)
        m_hooks.toolkit->listen();
}

bool ViewMemory::anyViewVisible()
{
    // Views are Qt Quick windows; the status icon's own window and its menu are not.
    const QWindowList windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.cbegin(), windows.cend(),
        [](const QWindow* w) { return w->isVisible() && qobject_cast<const QQuickWindow*>(w); });
}

} // namespace vesk
