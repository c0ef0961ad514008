#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace vesk {

// The row of feeling words beside the question of the evening card. It keeps nothing:
// the selection is the caller's, and a tap only says what the selection becomes.
struct FeelingPicker {
    // One option: the word stored and the word shown.
    struct Word {
        QString key;
        QString shown;
    };
    // One option as drawn.
    struct Option {
        QString key;
        QString shown;
        bool selected = false;
        QString accessibleName;
        bool operator==(const Option&) const = default;
    };

    // ("heavy", "heavy"), ("okay", "fine"), ("light", "light").
    static const QList<Word>& eveningWords();
    // The selection after a tap on the option `key`: none when it was the selection,
    // else `key`.
    static std::optional<QString> toggle(const std::optional<QString>& selection, const QString& key);
    // The options in order; an option is selected when the selection is its key. The
    // accessible name is "How did today feel? " and the shown word, on the last workday
    // of the week too (the question beside the picker may ask about the week).
    static QList<Option> options(const std::optional<QString>& selection, const QList<Word>& words);
};

} // namespace vesk
