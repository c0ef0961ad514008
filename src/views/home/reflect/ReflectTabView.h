#pragma once

#include "model/ReflectData.h"

#include <QAbstractListModel>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace vesk {

class AppState;
class DayLog;
class OpenThreadID;
class ReflectDay;
class Runtime;
class ThreadStore;
class WeekBox;

// The "Your days" page: the week box, then one section per day of the last two weeks
// that has something to show. The look back is built when the page appears
// (`reload`) and stays as it was while the page is shown, whatever the stores do;
// which line is unfolded and which days show all their lines live as long as the
// page. Days are a list model (role `day`).
class ReflectTabView final : public QAbstractListModel {
    Q_OBJECT
    Q_MOC_INCLUDE("views/home/reflect/WeekBox.h")
    Q_MOC_INCLUDE("views/threads/OpenThreadID.h")
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(vesk::WeekBox* weekBox READ weekBox NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(vesk::OpenThreadID* unfolded READ unfolded CONSTANT)

public:
    enum Role { DayRole = Qt::UserRole + 1, NameRole };

    using OpenPlace = std::function<void(const WorkThread::Location&)>;
    // Builds the look back; the page's own reads the data folder.
    using Build = std::function<ReflectData()>;

    // Today's entries come from the day log when one is given and holds today, else
    // from today's file.
    ReflectTabView(Runtime& runtime, ThreadStore& threads, AppState& state, DayLog* dayLog, OpenPlace openPlace,
        QObject* parent = nullptr);
    ReflectTabView(Runtime& runtime, Build build, OpenPlace openPlace, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Builds the look back anew; nothing else rebuilds it.
    Q_INVOKABLE void reload();

    bool loaded() const { return m_data.has_value(); }
    const std::optional<ReflectData>& data() const { return m_data; }
    // None while there is no week summary (the text stands in for it).
    WeekBox* weekBox() const { return m_weekBox; }
    static QString emptyText() { return QStringLiteral("Not much to look back on yet. Give it a few days."); }
    int count() const { return int(m_days.size()); }
    ReflectDay* day(int index) const;
    OpenThreadID* unfolded() const { return m_unfolded; }
    const QSet<QString>& fullDays() const { return m_fullDays; }

signals:
    void changed();

private:
    Runtime& m_runtime;
    Build m_build;
    OpenPlace m_openPlace;
    OpenThreadID* m_unfolded;
    std::optional<ReflectData> m_data;
    WeekBox* m_weekBox = nullptr;
    QList<ReflectDay*> m_days;
    QSet<QString> m_fullDays;
};

} // namespace vesk
