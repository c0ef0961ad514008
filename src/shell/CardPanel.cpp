#include "shell/CardPanel.h"

#include "model/FileHelpers.h"
#include "model/Runtime.h"
#include "shell/CommandBarPanel.h"
#include "shell/ScreenInfo.h"
#include "shell/design/Design.h"
#include "views/threads/ViewEnvironment.h"

#include <QKeyEvent>
#include <QPropertyAnimation>
#include <QQuickItem>
#include <QTimer>

#include <cmath>

namespace vesk {

namespace {

bool isTextItem(const QQuickItem* item)
{
    return item && (item->inherits("QQuickTextEdit") || item->inherits("QQuickTextInput"));
}

} // namespace

CardPanel::CardPanel(Runtime& runtime, QQmlEngine& engine, const ScreenInfo& screens, bool translucent, QObject* parent)
    : QObject(parent)
    , m_runtime(runtime)
    , m_engine(engine)
    , m_screens(screens)
    , m_translucent(translucent)
{
}

CardPanel::~CardPanel() = default;

CommandBarPanel& CardPanel::ensurePanel()
{
    if (!m_panel) {
        m_panel = std::make_unique<CommandBarPanel>(m_engine, m_translucent);
        ViewEnvironment::of(*m_panel).setInCard(true);
        connect(m_panel.get(), &QWindow::activeChanged, this, [this] {
            if (m_panel && !m_panel->isActive())
                resignedKey();
        });
        connect(m_panel.get(), &CommandBarPanel::firstClick, this, [this] {
            // A card shown without the keyboard takes it once the user clicks into it.
            if (m_panel && (m_panel->flags() & Qt::WindowDoesNotAcceptFocus)) {
                m_panel->setFlag(Qt::WindowDoesNotAcceptFocus, false);
                m_panel->requestActivate();
            }
        });
    }
    return *m_panel;
}

void CardPanel::placeCard(QWindow& window, const Anchor& anchor, double width, const ScreenInfo& screens)
{
    const auto screen = placement::screenFor(screens.screens(), screens.mainScreen(), screens.pointer());
    if (!screen)
        return;
    QSizeF fitting;
    if (auto* view = qobject_cast<PanelWindow*>(&window))
        fitting = view->fittingSize();
    // Windows take whole pixels: round the size up before placing it.
    fitting = QSizeF(std::ceil(fitting.width()), std::ceil(fitting.height()));
    const QRectF frame = placement::cardFrame(screen->visible, anchor, fitting, QSizeF(window.size()), width);
    window.setGeometry(QRect(int(std::lround(frame.x())), int(std::lround(frame.y())), int(std::ceil(frame.width())),
        int(std::ceil(frame.height()))));
}

void CardPanel::fadeIn(QWindow& panel, double seconds, bool instant)
{
    if (instant || seconds <= 0) {
        panel.setOpacity(1);
        return;
    }
    auto* animation = new QPropertyAnimation(&panel, "opacity", &panel);
    animation->setDuration(int(seconds * 1000));
    animation->setEasingCurve(Design::fadeCurve());
    animation->setEndValue(1.0);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void CardPanel::showCard(const QUrl& source, const QVariantMap& properties, double width, bool takesFocus,
    bool closesOnBlur, double fadeSeconds, bool reduceMotion)
{
    CommandBarPanel& p = ensurePanel();
    m_closesOnBlur = closesOnBlur;
    if (!p.rootObject() || p.source() != source)
        p.host(source, properties);
    else
        p.update(properties);
    placeCard(p, anchor, width, m_screens);
    const bool wasVisible = p.isVisible();
    p.setFlag(Qt::WindowDoesNotAcceptFocus, !takesFocus);
    if (!wasVisible)
        p.setOpacity(reduceMotion ? 1 : 0);
    p.show();
    p.raise();
    if (takesFocus)
        p.requestActivate();
    if (!wasVisible)
        fadeIn(p, fadeSeconds, reduceMotion);
    show();
    // Once the content has been laid out, place it again with its real size.
    QTimer::singleShot(0, this, [self = QPointer<CardPanel>(this), width] {
        if (self && self->m_panel && self->m_panel->isVisible())
            placeCard(*self->m_panel, self->anchor, width, self->m_screens);
    });
}

void CardPanel::show()
{
    if (m_keyMonitor || !m_panel)
        return;
    m_panel->installEventFilter(this);
    m_keyMonitor = true;
}

void CardPanel::removeKeyMonitor()
{
    if (!m_keyMonitor)
        return;
    if (m_panel)
        m_panel->removeEventFilter(this);
    m_keyMonitor = false;
}

bool CardPanel::isShowing() const
{
    return m_panel && m_panel->isVisible();
}

void CardPanel::closeCard()
{
    const bool open = isShowing();
    debugLog(m_runtime, QStringLiteral("card %1 close requested, open=%2").arg(tag, open ? u"true" : u"false"));
    if (!open)
        return;
    onReturn = nullptr;
    beforeEscape = nullptr;
    removeKeyMonitor();
    m_closesOnBlur = false;
    m_panel->hide();
    m_panel->release();
    auto done = std::move(onClose);
    onClose = nullptr;
    if (done)
        done();
}

bool CardPanel::isInUse() const
{
    if (!m_panel)
        return false;
    if (m_panel->isVisible() && QRectF(m_panel->geometry()).contains(m_screens.pointer()))
        return true;
    return m_panel->isActive();
}

CardPanel::KeyOutcome CardPanel::keyOutcome(int key, bool hasOnReturn, bool textFocused, const QString& tag,
    const std::function<bool()>& beforeEscape)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return hasOnReturn && !textFocused ? KeyOutcome::runReturn : KeyOutcome::passThrough;
    if (key == Qt::Key_Escape) {
        if (tag != QLatin1String("note") && textFocused)
            return KeyOutcome::passThrough;
        if (beforeEscape && beforeEscape())
            return KeyOutcome::keep;
        return KeyOutcome::close;
    }
    return KeyOutcome::passThrough;
}

bool CardPanel::handleKey(int key, bool textFocused)
{
    if (!isShowing())
        return false;
    switch (keyOutcome(key, bool(onReturn), textFocused, tag, beforeEscape)) {
    case KeyOutcome::passThrough:
        return false;
    case KeyOutcome::runReturn:
        if (auto action = onReturn)
            action();
        return true;
    case KeyOutcome::keep:
        return true;
    case KeyOutcome::close:
        closeCard();
        return true;
    }
    return false;
}

bool CardPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (m_panel && watched == m_panel.get() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        return handleKey(key->key(), isTextItem(m_panel->activeFocusItem()));
    }
    return QObject::eventFilter(watched, event);
}

void CardPanel::resignedKey()
{
    if (!m_closesOnBlur)
        return;
    // Close after the focus change has been handled, not inside it.
    QTimer::singleShot(0, this, [self = QPointer<CardPanel>(this)] {
        if (!self || !self->isShowing())
            return;
        self->blurClosedAt = self->m_runtime.now();
        self->closeCard();
    });
}

} // namespace vesk
