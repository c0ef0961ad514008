#pragma once

#include "shell/design/Icon.h"

#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

namespace vesk {

// A segmented control: a few options side by side in a track, the chosen one on a
// raised plate that slides to the next choice. What is chosen is always the caller's
// value, read and written through `Binding`; the control keeps nothing of its own.
class SlidingChoice final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString label READ label CONSTANT)
    Q_PROPERTY(QVariantList options READ optionRows CONSTANT)
    Q_PROPERTY(int chosenIndex READ chosenIndex NOTIFY changed)
    Q_PROPERTY(bool animated READ animated NOTIFY changed)

public:
    struct Option {
        QString id;
        QString word;
        Icon glyph;
    };
    // The caller's optional text: none, or the id of the chosen option.
    struct Binding {
        std::function<std::optional<QString>()> get;
        std::function<void(const QString&)> set;
    };

    SlidingChoice(QList<Option> options, QString label, Binding selection, QObject* parent = nullptr);

    // The options of the Appearance setting.
    static QList<Option> appearanceOptions();

    QString label() const { return m_label; }
    const QList<Option>& options() const { return m_options; }
    std::optional<QString> selection() const;
    // The position of the chosen option, or -1 when nothing (or an unknown id) is chosen.
    int chosenIndex() const;
    // Rows of {id, word, glyph} in display order.
    QVariantList optionRows() const;
    // Whether the last change of the choice came from the control itself (and so slides
    // the plate); a change made elsewhere moves it as that change was made.
    bool animated() const { return m_animated; }

    // Chooses the option with this id. Choosing the chosen option writes its id again;
    // nothing ever writes none.
    Q_INVOKABLE void select(const QString& id);
    // The caller's value changed elsewhere (for example from stored settings).
    Q_INVOKABLE void refresh();

signals:
    void changed();

private:
    QList<Option> m_options;
    QString m_label;
    Binding m_selection;
    bool m_animated = false;
};

} // namespace vesk
