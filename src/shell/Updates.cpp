#include "shell/Updates.h"

#include "model/FileHelpers.h"
#include "model/Runtime.h"

namespace vesk {

namespace {

constexpr qint64 kCheckEverySeconds = 600;

} // namespace

Updates::Updates(Runtime& runtime, QString feed, std::function<std::unique_ptr<Updater>()> make, QObject* parent)
    : QObject(parent)
    , m_runtime(runtime)
    , m_feed(std::move(feed))
    , m_make(std::move(make))
{
}

Updates::~Updates() = default;

bool Updates::canUpdate() const
{
    if (m_runtime.isTestCopy())
        return false;
    // Updates travel over https only.
    return m_feed.startsWith(QLatin1String("https://")) && m_feed.size() > 8;
}

void Updates::startUpdater()
{
    if (!canUpdate() || m_updater || !m_make)
        return;
    m_updater = m_make();
}

void Updates::checkUpdatesIfDue()
{
    if (!m_updater || !m_updater->canCheck())
        return;
    const auto last = m_updater->lastCheck();
    if (!last || last->secsTo(m_runtime.now()) >= kCheckEverySeconds)
        m_updater->checkInBackground();
}

void Updates::checkNow()
{
    if (m_updater)
        m_updater->checkByUser();
}

void Updates::pillTapped()
{
    switch (m_pill) {
    case Pill::ready:
        debugLog(m_runtime, QStringLiteral("update: restart from the pill"));
        if (m_installNow)
            m_installNow();
        break;
    case Pill::available:
        if (m_updater)
            m_updater->checkByUser();
        break;
    case Pill::none: break;
    }
}

QString Updates::pillName() const
{
    switch (m_pill) {
    case Pill::ready: return QStringLiteral("ready");
    case Pill::available: return QStringLiteral("available");
    case Pill::none: break;
    }
    return QStringLiteral("none");
}

void Updates::setPill(Pill pill, const QString& version)
{
    if (pill == m_pill && version == m_version)
        return;
    m_pill = pill;
    m_version = pill == Pill::none ? QString() : version;
    emit pillChanged();
}

void Updates::updateReady(const QString& version, std::function<void()> installNow)
{
    m_installNow = std::move(installNow);
    setPill(Pill::ready, version);
    debugLog(m_runtime, QStringLiteral("update: ") + version + QStringLiteral(" ready"));
}

void Updates::willShowUpdate(bool handlesShowing, const QString& version)
{
    // A ready or available pill stays as it is.
    if (!handlesShowing && m_pill == Pill::none)
        setPill(Pill::available, version);
}

void Updates::updateAttended()
{
    if (m_pill == Pill::available)
        setPill(Pill::none, QString());
}

} // namespace vesk
