#include "platform/linux/QtRootEvents.h"

#include "platform/linux/X11Desktop.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace vesk {

QtRootEvents::QtRootEvents(X11Workspace& workspace, QObject* parent) : QObject(parent), m_workspace(workspace)
{
    const auto* native = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!native || !native->connection())
        return;
    m_qt = native->connection();
    // Qt's default screen is the first one the connection names.
    const xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_qt));
    if (it.rem)
        m_root = it.data->root;
    connect(&m_workspace, &X11Workspace::desktopChanged, this,
            [this](const QList<std::uint32_t>& atoms, std::uint32_t time) {
                if (!m_quiet)
                    return;
                for (const std::uint32_t atom : atoms)
                    pass(atom, time);
            });
}

QtRootEvents::~QtRootEvents()
{
    if (!m_qt)
        return;
    if (m_quiet)
        selectPropertyChanges(true);
    if (m_mailbox)
        xcb_destroy_window(m_qt, m_mailbox);
    xcb_flush(m_qt);
}

void QtRootEvents::quiet()
{
    // Without the watch nobody would hear the work area change.
    if (m_quiet || !m_qt || m_root == 0 || !m_workspace.watchingActivation())
        return;
    selectPropertyChanges(false);
    m_quiet = true;
}

void QtRootEvents::listen()
{
    if (!m_quiet)
        return;
    m_quiet = false;
    selectPropertyChanges(true);
    if (const auto last = m_workspace.lastRootChange())
        pass(last->first, last->second);
}

void QtRootEvents::selectPropertyChanges(bool on)
{
    // The mask is the connection's own; the other events Qt asked for on the root (the
    // tray manager's arrival among them) stay as they are.
    struct Free {
        void operator()(void* p) const { std::free(p); }
    };
    const std::unique_ptr<xcb_get_window_attributes_reply_t, Free> attributes(
        xcb_get_window_attributes_reply(m_qt, xcb_get_window_attributes(m_qt, m_root), nullptr));
    if (!attributes)
        return;
    std::uint32_t mask = attributes->your_event_mask;
    mask = on ? mask | XCB_EVENT_MASK_PROPERTY_CHANGE : mask & ~std::uint32_t{XCB_EVENT_MASK_PROPERTY_CHANGE};
    xcb_change_window_attributes(m_qt, m_root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_qt);
}

void QtRootEvents::pass(std::uint32_t atom, std::uint32_t time)
{
    if (!m_mailbox) {
        m_mailbox = xcb_generate_id(m_qt);
        xcb_create_window(m_qt, 0, m_mailbox, m_root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
    }
    // An event sent with no mask goes to the window's maker alone: Qt, which reads the
    // root named in it, not the window it came to.
    xcb_property_notify_event_t change;
    std::memset(&change, 0, sizeof change);
    change.response_type = XCB_PROPERTY_NOTIFY;
    change.window = m_root;
    change.atom = atom;
    change.time = time;
    change.state = XCB_PROPERTY_NEW_VALUE;
    char wire[32] = {}; // every event is 32 bytes on the wire
    static_assert(sizeof change <= sizeof wire);
    std::memcpy(wire, &change, sizeof change);
    xcb_send_event(m_qt, 0, m_mailbox, XCB_EVENT_MASK_NO_EVENT, wire);
    xcb_flush(m_qt);
}

} // namespace vesk
