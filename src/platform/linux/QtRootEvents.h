#pragma once

#include "platform/ToolkitEvents.h"

#include <QObject>

#include <cstdint>
#include <optional>

struct xcb_connection_t;

namespace vesk {

class X11Workspace;

// Qt's connection stops selecting property changes on the root window while quiet; the
// workspace's watch, which hears them anyway, passes on the two Qt acts on (the work
// area, read for the screens' available geometry, and the manager's supported features)
// as events sent to a window of Qt's own connection, so only Qt receives them. Listening
// again, Qt gets the last change it missed first: its idea of the server time, which it
// stamps on the windows it shows and activates, is then what it would have been. On
// another platform than xcb, or without the workspace's watch, Qt keeps listening.
class QtRootEvents final : public QObject, public ToolkitEvents {
    Q_OBJECT
public:
    explicit QtRootEvents(X11Workspace& workspace, QObject* parent = nullptr);
    ~QtRootEvents() override;

    void quiet() override;
    void listen() override;
    bool isQuiet() const { return m_quiet; }

private:
    // Sends Qt a property change of the root window as the server would have.
    void pass(std::uint32_t atom, std::uint32_t time);
    void selectPropertyChanges(bool on);

    X11Workspace& m_workspace;
    xcb_connection_t* m_qt = nullptr; // Qt's connection; none off xcb
    std::uint32_t m_root = 0;
    std::uint32_t m_mailbox = 0; // an input-only window of Qt's connection, made when first needed
    bool m_quiet = false;
};

} // namespace vesk
