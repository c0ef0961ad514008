/*
 * Puts a teaching panel over another application's window and turns pointer events there into
 * hover and pick calls on the model. With a compositor the panel covers that whole window and the
 * event filter leaves the pointer to it; without one, a small card grabs the pointer and a
 * separate ring surrounds the outlined element. open() builds and shows the panel, signals then
 * move the card and ring, and close() ends it for good, since nothing here clears m_closed.
 */
#include "views/setup/TeachOverlay.h"

#include "seeing/TeachModel.h"
#include "views/PanelWindow.h"
#include "design/Theme.h"
#include "views/setup/TeachRing.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickItem>
#include <QTimer>

namespace vesk {

TeachOverlay::TeachOverlay(QQmlEngine& engine, TeachModel& model, bool compositor)
    : m_engine(engine)
    , m_model(&model)
    , m_compositor(compositor)
{
}

TeachOverlay::~TeachOverlay()
{
    close();
}

// The model's window divided by its scale: at 1.5, a window at (300, 150) sized 1800 by 1200 gives
// (200, 100) sized 1200 by 800. Card, ring and pointer positions all build on this rectangle and
// must stay in its units.
QRectF TeachOverlay::area() const
{
    if (!m_model)
        return {};
    const double scale = m_model->scale();
    return QRectF(m_model->window().topLeft() / scale, m_model->window().size() / scale);
}

bool TeachOverlay::open()
{
    if (!m_model)
        return false;
    m_window = std::make_unique<PanelWindow>(m_engine, m_compositor);
    m_window->installEventFilter(this);
    const QVariantMap properties{{QStringLiteral("model"), QVariant::fromValue<QObject*>(m_model.data())}};
    if (m_compositor) {
        if (!m_window->host(QUrl(QStringLiteral("qrc:/vesk/views/setup/TeachView.qml")), properties))
            return false;
        m_window->setGeometry(area().toAlignedRect());
    } else {
        if (!m_window->host(QUrl(QStringLiteral("qrc:/vesk/views/setup/TeachCard.qml")), properties))
            return false;
        // The card is anchored by its bottom edge, so a change of height has to move its top.
        if (QQuickItem* card = m_window->rootObject())
            connect(card, &QQuickItem::heightChanged, this, &TeachOverlay::placeCard);
        placeCard();
        m_ring = std::make_unique<TeachRing>();
        connect(m_model, &TeachModel::outlineChanged, this, &TeachOverlay::placeRing);
        connect(m_model, &TeachModel::readableChanged, this, &TeachOverlay::placeRing);
        if (Theme* theme = Theme::instance())
            connect(theme, &Theme::changed, this, &TeachOverlay::placeRing);
    }
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
    if (!m_compositor)
        grabPointer(0);
    return true;
}

void TeachOverlay::grabPointer(int attempt)
{
    // The grab holds only once the window is on screen, which the window manager may
    // take a moment for.
    if (m_closed || !m_window || attempt >= kGrabAttempts)
        return;
    if (m_window->isExposed() && m_window->setMouseGrabEnabled(true))
        return;
    // Having this overlay as context cancels a waiting retry when it is destroyed.
    QTimer::singleShot(kGrabRetryMs, this, [this, attempt] { grabPointer(attempt + 1); });
}

void TeachOverlay::placeCard()
{
    QQuickItem* card = m_window ? m_window->rootObject() : nullptr;
    if (!card)
        return;
    const QRectF a = area();
    const QSizeF size(380, card->height());
    // Centred, 28 above the bottom edge: in an area from (200, 100) to (1400, 900), a card 160
    // high lands at (610, 712).
    const QPointF at(a.center().x() - size.width() / 2, a.bottom() - 28 - size.height());
    m_window->setGeometry(QRectF(at, size).toAlignedRect());
}

void TeachOverlay::placeRing()
{
    if (!m_ring || !m_model)
        return;
    if (!m_model->hasOutline() || m_closed) {
        m_ring->hide();
        return;
    }
    // The outline is relative to the window's corner; the ring needs screen coordinates.
    const QRectF element = m_model->outline()->translated(area().topLeft());
    QColor colour = m_model->readable() ? QColor(0x16, 0x26, 0x3f) : QColor(0x56, 0x64, 0x79);
    if (Theme* theme = Theme::instance())
        colour = m_model->readable() ? theme->textPrimary() : theme->textTertiary();
    m_ring->surround(element, colour);
    m_ring->show();
    m_ring->raise();
    if (m_window)
        m_window->raise(); // the card stays above the ring
}

bool TeachOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window.get() || !m_model)
        return false;
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // The handler may call close(), which keeps m_window alive, so returning through this
        // filter still works.
        if (onEscape)
            onEscape();
        return true;
    }
    if (m_compositor)
        return false;
    // Without a compositor the card holds the pointer: what happens outside it is
    // pointing at the application's window.
    const auto type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease
        && type != QEvent::MouseButtonDblClick)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPointF local = mouse->position();
    // Events over the card go on to its own controls.
    if (QRectF(QPointF(0, 0), m_window->size()).contains(local))
        return false;
    const QPointF point = mouse->globalPosition() - area().topLeft();
    // Only a left release while pointing picks; presses and double clicks outside the card are
    // swallowed without effect.
    if (type == QEvent::MouseMove)
        m_model->hover(point);
    else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton
             && m_model->stage() == TeachModel::Stage::pointing)
        m_model->pick(point);
    return true;
}

void TeachOverlay::close()
{
    if (m_closed)
        return;
    // Set before hiding, so a waiting grab retry or a late model signal can't take the pointer or
    // show the ring again.
    m_closed = true;
    if (m_ring)
        m_ring->hide();
    if (m_window) {
        m_window->setMouseGrabEnabled(false);
        m_window->removeEventFilter(this);
        // Hidden only: its content may be the caller (a button of the card); it goes
        // with the overlay, which the teacher drops after this turn of the event loop.
        m_window->hide();
    }
}

} // namespace vesk
