#include "shell/HomeWindow.h"

#include "design/FieldEcho.h"
#include "design/KeyboardKeeper.h"
#include "model/Runtime.h"
#include "views/PanelWindow.h"

#include <QEvent>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>

#include <algorithm>
#include <cmath>

namespace vesk {

namespace {

constexpr int kCreatedWidth = 900;
constexpr int kCreatedHeight = 580;
constexpr int kHomeMaxWidth = 1260;
constexpr int kHomeMaxHeight = 790;
// The free area assumed when no screen is known.
const QRectF kNoScreen(0, 0, 1440, 900);

QRect centredIn(const QSize& size, const QRectF& area)
{
    const int x = int(std::lround(area.x() + (area.width() - size.width()) / 2.0));
    const int y = int(std::lround(area.y() + (area.height() - size.height()) / 2.0));
    return QRect(QPoint(x, y), size);
}

} // namespace

HomeWindow::HomeWindow(Runtime& runtime, QQmlEngine& engine, const ScreenInfo& screens,
                       std::optional<QString> frameName, QObject* parent)
    : QObject(parent)
    , m_runtime(runtime)
    , m_engine(engine)
    , m_screens(screens)
    , m_frameName(std::move(frameName))
{
}

HomeWindow::~HomeWindow()
{
    if (m_window) {
        m_window->removeEventFilter(this);
        disconnect(m_window, nullptr, this, nullptr);
    }
    delete m_root;
    delete m_window;
}

QRect HomeWindow::defaultFrame(const std::optional<QRectF>& visible)
{
    const QRectF area = visible.value_or(kNoScreen);
    const int width = std::min(kHomeMaxWidth, int(std::lround(area.width() * 0.8)));
    const int height = std::min(kHomeMaxHeight, int(std::lround(area.height() * 0.8)));
    return centredIn(QSize(width, height), area);
}

bool HomeWindow::meetsAScreen(const QRect& frame, const QList<ScreenArea>& screens)
{
    if (!frame.isValid())
        return false;
    return std::any_of(screens.cbegin(), screens.cend(),
                       [&](const ScreenArea& s) { return s.frame.intersects(QRectF(frame)); });
}

QSize HomeWindow::setupSize(const QSizeF& fitting)
{
    return QSize(std::max(kMinimumWidth, int(std::ceil(fitting.width()))),
                 std::max(kMinimumHeight, int(std::ceil(fitting.height()))));
}

QRect HomeWindow::keptOnScreen(const QRect& frame, const QRectF& visible)
{
    QRect out = frame;
    const int top = int(std::lround(visible.top()));
    const int bottom = int(std::lround(visible.y() + visible.height()));
    if (out.y() < top)
        out.moveTop(top);
    if (out.y() + out.height() > bottom)
        out.moveTop(std::max(bottom - out.height(), top));
    return out;
}

std::optional<ScreenArea> HomeWindow::mainArea() const
{
    const QList<ScreenArea> all = m_screens.screens();
    if (all.isEmpty())
        return std::nullopt;
    const auto main = m_screens.mainScreen();
    if (main && *main >= 0 && *main < all.size())
        return all.at(*main);
    return all.first();
}

QString HomeWindow::settingsKey() const
{
    return QStringLiteral("windowFrames/") + m_frameName.value_or(QString());
}

std::optional<QRect> HomeWindow::savedFrame() const
{
    const QVariant value = m_runtime.sharedDefaults().value(settingsKey());
    if (!value.canConvert<QRect>())
        return std::nullopt;
    const QRect frame = value.toRect();
    // A frame on a screen that is gone would open the window where nobody sees it.
    if (frame.width() < kMinimumWidth || frame.height() < kMinimumHeight || !meetsAScreen(frame, m_screens.screens()))
        return std::nullopt;
    return frame;
}

void HomeWindow::saveFrame()
{
    if (!m_frameName || !m_placed || m_placing || !m_window || !m_window->isVisible())
        return;
    m_runtime.sharedDefaults().setValue(settingsKey(), m_window->geometry());
}

void HomeWindow::ensureWindow()
{
    if (m_window)
        return;
    auto* window = new QQuickWindow;
    KeyboardKeeper::watch(window);
    FieldEcho::watch(window);
    window->setTitle(QStringLiteral("Vesk"));
    window->setMinimumSize(QSize(kMinimumWidth, kMinimumHeight));
    window->resize(kCreatedWidth, kCreatedHeight);
    const auto area = mainArea();
    window->setGeometry(centredIn(window->size(), area ? area->visible : kNoScreen));
    window->installEventFilter(this);
    if (m_frameName) {
        for (auto signal : {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
            connect(window, signal, this, &HomeWindow::saveFrame);
    } else {
        connect(window, &QWindow::heightChanged, this, &HomeWindow::windowDidResize);
    }
    // The view always fills the window.
    connect(window, &QWindow::widthChanged, this, [this] {
        if (m_root && m_window)
            m_root->setWidth(m_window->width());
    });
    connect(window, &QWindow::heightChanged, this, [this] {
        if (m_root && m_window)
            m_root->setHeight(m_window->height());
    });
    m_window = window;
}

void HomeWindow::releaseRoot()
{
    if (!m_root)
        return;
    QQuickItem* old = m_root;
    m_root = nullptr;
    PanelWindow::dropLater(old);
}

void HomeWindow::followRoot()
{
    if (!m_root || !m_window || m_frameName)
        return;
    const QSize size = setupSize(QSizeF(m_root->implicitWidth(), m_root->implicitHeight()));
    if (size != m_window->size())
        m_window->resize(size);
}

bool HomeWindow::present(const Content& content)
{
    if (beforeShowing)
        beforeShowing();
    ensureWindow();
    releaseRoot();
    QQmlComponent component(&m_engine, content.view);
    auto* context = new QQmlContext(m_engine.rootContext());
    QObject* made = component.createWithInitialProperties(content.properties, context);
    auto* root = qobject_cast<QQuickItem*>(made);
    if (!root) {
        if (!component.errors().isEmpty())
            qWarning("window view %s: %s", qPrintable(content.view.toString()), qPrintable(component.errorString()));
        delete made;
        delete context;
        return false;
    }
    context->setParent(root);
    QQmlEngine::setObjectOwnership(root, QQmlEngine::CppOwnership);
    root->setParentItem(m_window->contentItem());
    root->setParent(m_window);
    m_root = root;

    if (m_frameName) {
        if (!m_placed) {
            // Placed once per run; afterwards the user's frame stays as it is.
            m_placed = true;
            m_placing = true;
            const auto area = mainArea();
            const QRect frame = savedFrame().value_or(
                defaultFrame(area ? std::optional<QRectF>(area->visible) : std::nullopt));
            m_window->setGeometry(frame);
            m_placing = false;
        }
        m_window->setMaximumSize(QSize(kMaximumSide, kMaximumSide));
    } else {
        const QSize size = setupSize(QSizeF(root->implicitWidth(), root->implicitHeight()));
        const auto area = mainArea();
        m_window->setGeometry(centredIn(size, area ? area->visible : kNoScreen));
        // The window grows and shrinks with the setup steps. A step's parts settle
        // within one turn (the band goes, the new page is measured): the window takes
        // the last size once, after them, not every size on the way.
        connect(root, &QQuickItem::implicitWidthChanged, this, &HomeWindow::followRoot, Qt::QueuedConnection);
        connect(root, &QQuickItem::implicitHeightChanged, this, &HomeWindow::followRoot, Qt::QueuedConnection);
    }
    root->setSize(QSizeF(m_window->size()));

    m_window->show();
    m_window->raise();
    m_window->requestActivate();
    saveFrame();
    return true;
}

void HomeWindow::orderOut()
{
    if (m_window)
        m_window->hide();
}

bool HomeWindow::releaseWindow()
{
    if (!m_window || m_window->isVisible())
        return false;
    m_window->removeEventFilter(this);
    disconnect(m_window, nullptr, this, nullptr);
    delete m_root.data();
    delete m_window.data();
    // The next window is placed again, from the frame saved while this one showed.
    m_placed = false;
    return true;
}

void HomeWindow::windowDidResize()
{
    if (m_frameName || !m_window)
        return;
    const QList<ScreenArea> all = m_screens.screens();
    std::optional<ScreenArea> area;
    const QRect frame = m_window->geometry();
    for (const ScreenArea& s : all)
        if (s.frame.contains(QRectF(frame).center()))
            area = s;
    if (!area)
        area = mainArea();
    if (!area)
        return;
    const QRect kept = keptOnScreen(frame, area->visible);
    if (kept != frame)
        m_window->setGeometry(kept);
}

bool HomeWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Close) {
        // Closing only hides: the window, and with it its frame, stays for the next
        // showing. The view's QML goes.
        saveFrame();
        if (onClose)
            onClose();
        m_window->hide();
        releaseRoot();
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vesk
