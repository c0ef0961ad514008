#include "views/threads/LookingSwitch.h"

namespace vesk {

LookingSwitch::LookingSwitch(std::function<void()> toggle, QObject* parent)
    : QObject(parent)
    , m_toggle(std::move(toggle))
{
}

namespace {
template <class T>
bool assign(T& field, T value)
{
    if (field == value)
        return false;
    field = std::move(value);
    return true;
}
} // namespace

void LookingSwitch::setOn(bool on)
{
    if (assign(m_on, on))
        emit changed();
}

void LookingSwitch::setSmall(bool small)
{
    if (assign(m_small, small))
        emit changed();
}

void LookingSwitch::setLabelled(bool labelled)
{
    if (assign(m_labelled, labelled))
        emit changed();
}

void LookingSwitch::setLabelAfter(bool after)
{
    if (assign(m_labelAfter, after))
        emit changed();
}

void LookingSwitch::setSpread(bool spread)
{
    if (assign(m_spread, spread))
        emit changed();
}

void LookingSwitch::setOffHours(std::optional<OffHours> offHours)
{
    m_offHours = std::move(offHours);
    emit changed();
}

void LookingSwitch::setPausedLabel(std::optional<QString> label)
{
    if (assign(m_pausedLabel, std::move(label)))
        emit changed();
}

QString LookingSwitch::labelText(bool on, const std::optional<OffHours>& offHours, const std::optional<QString>& pausedLabel)
{
    if (on)
        return QStringLiteral("Vesk is on");
    if (offHours)
        return offHours->label;
    return pausedLabel.value_or(QStringLiteral("Paused"));
}

QString LookingSwitch::tooltipText(bool on, const std::optional<OffHours>& offHours)
{
    if (on)
        return QStringLiteral("Vesk is on and remembers where you work. Click to pause.");
    if (offHours)
        return offHours->help;
    return QStringLiteral("Paused. Click to turn Vesk on again.");
}

void LookingSwitch::flip()
{
    if (m_toggle)
        m_toggle();
}

} // namespace vesk
