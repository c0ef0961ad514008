/*
 * Reads the chosen option through the caller's getter each time it is asked and passes a new
 * choice to the caller's setter. The object itself holds the option list, the label and a flag
 * that tells whether the plate should slide. Both select and refresh set that flag before they
 * emit changed, so whoever reads it on the signal gets the new value.
 */
#include "views/threads/SlidingChoice.h"

#include <QVariantMap>

#include <algorithm>

namespace vesk {

SlidingChoice::SlidingChoice(QList<Option> options, QString label, Binding selection, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_label(std::move(label))
    , m_selection(std::move(selection))
{
}

QList<SlidingChoice::Option> SlidingChoice::appearanceOptions()
{
    return {
        {QStringLiteral("system"), QStringLiteral("System"), QStringLiteral("mac")},
        {QStringLiteral("light"), QStringLiteral("Light"), QStringLiteral("sun")},
        {QStringLiteral("dark"), QStringLiteral("Dark"), QStringLiteral("moon")},
    };
}

std::optional<QString> SlidingChoice::selection() const
{
    // Without a getter nothing counts as chosen, and chosenIndex then gives -1.
    return m_selection.get ? m_selection.get() : std::nullopt;
}

int SlidingChoice::chosenIndex() const
{
    const auto chosen = selection();
    if (!chosen)
        return -1;
    for (qsizetype i = 0; i < m_options.size(); ++i)
        if (m_options.at(i).id == *chosen)
            return int(i);
    return -1;
}

QVariantList SlidingChoice::optionRows() const
{
    QVariantList rows;
    for (const Option& o : m_options)
        rows.append(QVariantMap{{QStringLiteral("id"), o.id}, {QStringLiteral("word"), o.word},
            {QStringLiteral("glyph"), o.glyph}});
    return rows;
}

void SlidingChoice::select(const QString& id)
{
    const bool known = std::any_of(m_options.begin(), m_options.end(), [&](const Option& o) { return o.id == id; });
    if (!known)
        return;
    // The value is written before changed is emitted, because the signal makes chosenIndex read it
    // back through the getter.
    if (m_selection.set)
        m_selection.set(id);
    m_animated = true;
    emit changed();
}

void SlidingChoice::refresh()
{
    m_animated = false;
    emit changed();
}

} // namespace vesk
