#include "views/cards/ClosesItself.h"

#include "platform/DesktopSettings.h"

namespace vesk {

namespace {

ClosesItself::Context& defaultContext()
{
    static ClosesItself::Context context;
    return context;
}

} // namespace

void ClosesItself::setDefaultContext(Context context)
{
    defaultContext() = std::move(context);
}

ClosesItself::ClosesItself(QObject* parent)
    : ClosesItself(defaultContext(), parent)
{
}

ClosesItself::ClosesItself(Context context, QObject* parent)
    : QObject(parent)
    , m_context(std::move(context))
{
}

ClosesItself::~ClosesItself()
{
    if (m_pending && m_context.delays)
        m_context.delays->cancel(m_pending);
}

void ClosesItself::setAfter(double seconds)
{
    if (seconds == m_after)
        return;
    m_after = seconds;
    emit afterChanged();
}

void ClosesItself::setWhen(bool when)
{
    if (when == m_when)
        return;
    m_when = when;
    emit whenChanged();
    if (m_started)
        restart();
}

void ClosesItself::setHeld(bool held)
{
    if (held == m_held)
        return;
    m_held = held;
    emit heldChanged();
}

void ClosesItself::start()
{
    m_started = true;
    restart();
}

void ClosesItself::restart()
{
    if (!m_context.delays)
        return;
    if (m_pending) {
        m_context.delays->cancel(m_pending);
        m_pending = 0;
    }
    if (!m_when || m_held)
        return;
    if (m_context.settings && m_context.settings->screenReaderOn())
        return;
    m_pending = m_context.delays->after(m_after, [this] { check(); });
}

void ClosesItself::check()
{
    m_pending = 0;
    if (m_context.cardUnderPointer && m_context.cardUnderPointer()) {
        m_pending = m_context.delays->after(1, [this] { check(); });
        return;
    }
    emit close();
}

} // namespace vesk
