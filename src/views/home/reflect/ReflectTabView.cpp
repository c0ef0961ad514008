#include "views/home/reflect/ReflectTabView.h"

#include "model/AppState.h"
#include "model/DayLog.h"
#include "model/Runtime.h"
#include "model/ThreadStore.h"
#include "views/home/reflect/ReflectDay.h"
#include "model/ReflectReading.h"
#include "views/home/reflect/WeekBox.h"
#include "views/threads/OpenThreadID.h"

#include <QPointer>

namespace vesk {

ReflectTabView::ReflectTabView(Runtime& runtime, ThreadStore& threads, AppState& state, DayLog* dayLog,
    OpenPlace openPlace, QObject* parent)
    : ReflectTabView(
        runtime,
        [&runtime, threads = QPointer<ThreadStore>(&threads), appState = QPointer<AppState>(&state),
            log = QPointer<DayLog>(dayLog)] {
            if (!threads || !appState)
                return ReflectData{};
            // Today's entries as the day log holds them (what it wrote last), rather than
            // its file read and decoded again.
            std::optional<QList<DayEntry>> today;
            if (log) {
                if (const auto file = log->todayFile())
                    today = file->entries;
            }
            return readReflectData(runtime, threads->threads(), *appState, today);
        },
        std::move(openPlace), parent)
{
}

ReflectTabView::ReflectTabView(Runtime& runtime, Build build, OpenPlace openPlace, QObject* parent)
    : QAbstractListModel(parent)
    , m_runtime(runtime)
    , m_build(std::move(build))
    , m_openPlace(std::move(openPlace))
    , m_unfolded(new OpenThreadID(this))
{
}

int ReflectTabView::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_days.size()); }

QHash<int, QByteArray> ReflectTabView::roleNames() const { return {{DayRole, "day"}, {NameRole, "name"}}; }

QVariant ReflectTabView::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_days.size())
        return {};
    ReflectDay* day = m_days.at(index.row());
    if (role == DayRole)
        return QVariant::fromValue<QObject*>(day);
    if (role == NameRole)
        return day->name();
    return {};
}

ReflectDay* ReflectTabView::day(int index) const
{
    return index >= 0 && index < m_days.size() ? m_days.at(index) : nullptr;
}

void ReflectTabView::reload()
{
    ReflectData data = m_build ? m_build() : ReflectData{};

    beginResetModel();
    for (ReflectDay* d : std::as_const(m_days))
        d->deleteLater();
    m_days.clear();
    if (m_weekBox)
        m_weekBox->deleteLater();
    m_weekBox = data.week ? new WeekBox(*data.week, this) : nullptr;

    const QPointer<ReflectTabView> self(this);
    const OpenPlace openPlace = m_openPlace;
    for (const ReflectData::Day& d : std::as_const(data.days)) {
        ReflectDay::Context context{*m_unfolded, m_runtime.clock(),
            [openPlace](const WorkThread::Location& place) {
                if (openPlace)
                    openPlace(place);
            },
            [self](const QString& day) { return self && self->m_fullDays.contains(day); },
            [self](const QString& day, bool full) {
                if (!self)
                    return;
                if (full)
                    self->m_fullDays.insert(day);
                else
                    self->m_fullDays.remove(day);
            }};
        m_days.append(new ReflectDay(d, std::move(context), this));
    }
    m_data = std::move(data);
    endResetModel();
    emit changed();
}

} // namespace vesk
