#include "views/cards/FeelingPicker.h"

namespace vesk {

const QList<FeelingPicker::Word>& FeelingPicker::eveningWords()
{
    static const QList<Word> words{
        {QStringLiteral("heavy"), QStringLiteral("heavy")},
        {QStringLiteral("okay"), QStringLiteral("fine")},
        {QStringLiteral("light"), QStringLiteral("light")},
    };
    return words;
}

std::optional<QString> FeelingPicker::toggle(const std::optional<QString>& selection, const QString& key)
{
    if (selection && *selection == key)
        return std::nullopt;
    return key;
}

QList<FeelingPicker::Option> FeelingPicker::options(const std::optional<QString>& selection, const QList<Word>& words)
{
    QList<Option> out;
    out.reserve(words.size());
    for (const Word& w : words)
        out.append({w.key, w.shown, selection && *selection == w.key, QStringLiteral("How did today feel? ") + w.shown});
    return out;
}

} // namespace vesk
