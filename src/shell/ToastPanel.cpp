#include "shell/ToastPanel.h"

#include "platform/DesktopSettings.h"
#include "shell/ToastWindow.h"
#include "shell/PanelPlacement.h"
#include "shell/ScreenInfo.h"
#include "design/Design.h"

#include <QPropertyAnimation>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace vesk {

namespace {

const QUrl kToastView(QStringLiteral("qrc:/vesk/design/qml/ToastView.qml"));

void animateOpacity(QWindow& window, double opacity, double seconds, std::function<void()> done)
{
    auto* animation = new QPropertyAnimation(&window, "opacity", &window);
    animation->setDuration(int(std::lround(seconds * 1000)));
    if (opacity >= 1)
        animation->setEasingCurve(Design::fadeCurve());
    else
        animation->setEasingCurve(QEasingCurve(QEasingCurve::OutCubic));
    animation->setEndValue(opacity);
    if (done)
        QObject::connect(animation, &QPropertyAnimation::finished, &window, std::move(done));
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

ToastPanel::ToastPanel(QQmlEngine& engine, Delays& delays, const ScreenInfo& screens, const DesktopSettings& settings,
    QObject* parent)
    : QObject(parent)
    , fade(animateOpacity)
    , m_engine(engine)
    , m_delays(delays)
    , m_screens(screens)
    , m_settings(settings)
{
}

ToastPanel::~ToastPanel()
{
    if (m_hideWork)
        m_delays.cancel(m_hideWork);
}

qsizetype ToastPanel::characterCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() >= 0)
        ++count;
    return count;
}

bool ToastPanel::releaseWindow()
{
    if (!m_panel || m_panel->isVisible())
        return false;
    // A hide step still pending finds no window and does nothing.
    ++m_generation;
    m_panel.reset();
    return true;
}

double ToastPanel::displaySeconds(const QString& title, const std::optional<QString>& detail, bool missed)
{
    if (missed) {
        const auto chars = characterCount(title) + (detail ? characterCount(*detail) : 0);
        return std::max(double(chars) / 12.0, 7.0);
    }
    return detail ? 5.0 : 3.5;
}

double ToastPanel::rowWidth(const QString& title, const std::optional<QString>& detail)
{
    return detail || characterCount(title) >= 44 ? 340.0 : 0.0;
}

void ToastPanel::showToast(const QString& title, const std::optional<QString>& detail, bool missed,
    const std::optional<QRectF>& anchor)
{
    if (beforeShowing)
        beforeShowing();
    const quint64 generation = ++m_generation;
    if (!m_panel)
        m_panel = std::make_unique<ToastWindow>(m_engine, m_settings.hasCompositor());
    ToastWindow& panel = *m_panel;
    // Only a missed toast catches the pointer (it stays while the pointer rests on it).
    panel.setCatchesPointer(missed);

    if (announce && m_settings.screenReaderOn())
        announce(detail ? title + QLatin1Char(' ') + *detail : title);

    const QVariantMap properties{{QStringLiteral("title"), title},
        {QStringLiteral("detail"), detail.value_or(QString())}, {QStringLiteral("missed"), missed},
        {QStringLiteral("rowWidth"), rowWidth(title, detail)}};
    if (!panel.rootObject())
        panel.host(kToastView, properties);
    else
        panel.update(properties);
    const QSizeF fitting = panel.fittingSize();
    const QSizeF size(std::ceil(fitting.width()), std::ceil(fitting.height()));
    if (!place(anchor, size))
        return;

    const bool reduceMotion = m_settings.reduceMotion();
    if (!panel.isVisible())
        panel.setOpacity(reduceMotion ? 1 : 0);
    panel.show();
    panel.raise();
    if (panel.opacity() < 1)
        fade(panel, 1.0, 0.18, nullptr);

    if (m_hideWork)
        m_delays.cancel(m_hideWork);
    m_hideWork = 0;
    scheduleHide(displaySeconds(title, detail, missed), generation, missed, !reduceMotion);
}

bool ToastPanel::place(const std::optional<QRectF>& anchor, QSizeF size)
{
    const QPointF probe = anchor ? anchor->center() : QPointF(-1e9, -1e9);
    std::optional<ScreenArea> screen;
    const auto screens = m_screens.screens();
    if (anchor)
        for (const auto& s : screens)
            if (s.frame.contains(probe)) {
                screen = s;
                break;
            }
    if (!screen) {
        const auto main = m_screens.mainScreen();
        if (!main || *main < 0 || *main >= screens.size())
            return false;
        screen = screens.at(*main);
    }
    const QRectF frame = placement::toastFrame(screen->visible, anchor, size);
    m_panel->setGeometry(QRect(int(std::lround(frame.x())), int(std::lround(frame.y())),
        int(std::ceil(frame.width())), int(std::ceil(frame.height()))));
    return true;
}

void ToastPanel::placeAgain(const std::optional<QRectF>& anchor)
{
    if (m_panel && m_panel->isVisible())
        place(anchor, QSizeF(m_panel->size()));
}

void ToastPanel::scheduleHide(double seconds, quint64 generation, bool missed, bool animate)
{
    m_hideWork = m_delays.after(seconds, [self = QPointer<ToastPanel>(this), generation, missed, animate] {
        if (self)
            self->hideStep(generation, missed, animate);
    });
}

void ToastPanel::hideStep(quint64 generation, bool missed, bool animate)
{
    m_hideWork = 0;
    if (generation != m_generation || !m_panel)
        return;
    if (missed && QRectF(m_panel->geometry()).contains(m_screens.pointer())) {
        scheduleHide(1.0, generation, missed, animate);
        return;
    }
    if (!animate) {
        m_panel->hide();
        m_panel->release();
        return;
    }
    fade(*m_panel, 0.0, 0.12, [self = QPointer<ToastPanel>(this), generation] {
        if (self && self->m_generation == generation && self->m_panel) {
            self->m_panel->hide();
            self->m_panel->release();
        }
    });
}

} // namespace vesk
