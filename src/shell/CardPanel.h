#pragma once

#include "shell/PanelPlacement.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>

class QQmlEngine;
class QWindow;

namespace vesk {

class CommandBarPanel;
class Runtime;
class ScreenInfo;

// Shows one card at a time in a floating panel: places it on the screen under the
// pointer, answers Return, Enter and Escape while it shows, closes it when asked or
// when the panel loses the keyboard (for cards that ask for that), and reports each
// close once through `onClose`.
class CardPanel final : public QObject {
    Q_OBJECT
public:
    using Anchor = placement::CardAnchor;

    CardPanel(Runtime& runtime, QQmlEngine& engine, const ScreenInfo& screens, bool translucent,
        QObject* parent = nullptr);
    ~CardPanel() override;

    // The card's window; made on first use and then kept.
    CommandBarPanel& ensurePanel();
    CommandBarPanel* panel() const { return m_panel.get(); }

    std::function<void()> onClose;
    Anchor anchor;
    QString tag;
    QDateTime blurClosedAt; // invalid = the distant past
    std::function<void()> onReturn;
    std::function<bool()> beforeEscape;

    // Places a window by an anchor on the screen under the pointer; leaves it where it
    // is when there is no screen.
    static void placeCard(QWindow& window, const Anchor& anchor, double width, const ScreenInfo& screens);
    // Fades the panel in over `seconds` with the fade curve (at once when `instant`).
    static void fadeIn(QWindow& panel, double seconds, bool instant);

    // Hosts a card, places it, shows it (taking the keyboard only when `takesFocus`)
    // and starts listening for keys. When `closesOnBlur`, losing the keyboard closes it.
    void showCard(const QUrl& source, const QVariantMap& properties, double width, bool takesFocus, bool closesOnBlur,
        double fadeSeconds, bool reduceMotion);
    // Starts listening for keys; a second call while listening does nothing.
    void show();
    void closeCard();
    // The pointer is over the visible panel, or the panel has the keyboard.
    bool isInUse() const;
    bool isHeld() const { return isInUse(); }
    bool isShowing() const;
    void removeKeyMonitor();
    bool hasKeyMonitor() const { return m_keyMonitor; }

    // What a key does to a showing card.
    enum class KeyOutcome { passThrough, runReturn, keep, close };
    static KeyOutcome keyOutcome(int key, bool hasOnReturn, bool textFocused, const QString& tag,
        const std::function<bool()>& beforeEscape);
    // Handles a key press meant for the panel; returns whether it was swallowed.
    bool handleKey(int key, bool textFocused);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void resignedKey();

    Runtime& m_runtime;
    QQmlEngine& m_engine;
    const ScreenInfo& m_screens;
    bool m_translucent;
    std::unique_ptr<CommandBarPanel> m_panel;
    bool m_keyMonitor = false;
    bool m_closesOnBlur = false;
};

} // namespace vesk
