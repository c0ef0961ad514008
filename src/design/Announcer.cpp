#include "design/Announcer.h"

#include "design/AssistiveEvents.h"
#include "platform/Delays.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QGuiApplication>
#include <QTimer>

#include <algorithm>

namespace vesk {

namespace {

// How many elements of sentences said are kept: a screen reader may come to a showing
// event a while after it, and reads the element's name then.
constexpr int kKeptElements = 8;

// One sentence, as assistive tools meet it.
class Announcement final : public QObject {
    Q_OBJECT
public:
    Announcement(const QString& text, QObject* parent)
        : QObject(parent)
        , m_text(text)
    {
    }
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

class AnnouncementAccessible final : public QAccessibleObject {
public:
    explicit AnnouncementAccessible(Announcement* announcement)
        : QAccessibleObject(announcement)
    {
    }

    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(qApp); }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? static_cast<Announcement*>(object())->text() : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    // Enabled and showing: a screen reader passes over an element without states.
    QAccessible::State state() const override { return {}; }
};

QAccessibleInterface* announcementFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String(Announcement::staticMetaObject.className()))
        if (auto* announcement = qobject_cast<Announcement*>(object))
            return new AnnouncementAccessible(announcement);
    return nullptr;
}

} // namespace

Announcer::Announcer(QObject* parent)
    : QObject(parent)
{
    installAccessibleFactory();
}

Announcer::~Announcer() = default;

void Announcer::installAccessibleFactory()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(&announcementFactory);
}

void Announcer::setDelays(Delays* delays)
{
    m_delays = delays;
}

double Announcer::speakingSeconds(const QString& text)
{
    // "notification" and the words at a screen reader's usual pace (about 14 characters
    // a second), never held back for long.
    return std::min(6.0, 0.8 + 0.07 * double(text.size()));
}

QList<QObject*> Announcer::shownElements() const
{
    QList<QObject*> out;
    for (const QPointer<QObject>& element : m_elements)
        if (element)
            out.append(element);
    return out;
}

void Announcer::say(const QString& text)
{
    if (text.isEmpty())
        return;
    m_text = text;
    emit said(text);
    m_waiting.append(text);
    if (!m_speaking) {
        m_speaking = true;
        after(kSettleSeconds);
    }
}

void Announcer::showNext()
{
    if (m_waiting.isEmpty()) {
        m_speaking = false;
        return;
    }
    m_speaking = true;
    const QString text = m_waiting.takeFirst();
    auto* element = new Announcement(text, this);
    m_elements.append(element);
    while (m_elements.size() > kKeptElements)
        delete m_elements.takeFirst().data();
    emit shown(text);
    QAccessibleEvent showing(element, QAccessible::ObjectShow);
    AssistiveEvents::send(showing);
    after(speakingSeconds(text));
}

void Announcer::after(double seconds)
{
    QPointer<Announcer> self(this);
    auto next = [self] {
        if (self)
            self->showNext();
    };
    if (m_delays)
        m_delays->after(seconds, std::move(next));
    else
        QTimer::singleShot(int(seconds * 1000), this, std::move(next));
}

} // namespace vesk

#include "Announcer.moc"
