#pragma once

#include <cmath>

#include "model/Json.h"

#include <QString>
#include <optional>

namespace vesk {

// The result of sorting one place, shared by the day log, the remembered answers,
// the cards and the views.
struct Match {
    // Stored as its text; "new" is a keyword, hence new_.
    enum class Kind { thread, new_, notWork, unknown };
    // How sure the program is.
    enum class Label { seen, guessed, confirmed };

    Kind kind = Kind::unknown;
    std::optional<QString> threadID;
    Label label = Label::seen;
    double confidence = 0;

    // The confidence as it is written: a value that is not a finite number would be
    // written as null and make the whole file that holds it unreadable, so it counts as 0.
    double storedConfidence() const { return std::isfinite(confidence) ? confidence : 0.0; }
    std::optional<QString> newName;
    QString how;
    std::optional<QString> closedID;
    std::optional<bool> leaned;

    bool operator==(const Match&) const = default;

    static QString kindText(Kind kind);
    static QString labelText(Label label);
    // Nothing for a text that is not one of the listed values.
    static std::optional<Kind> kindFromText(const QString& text);
    static std::optional<Label> labelFromText(const QString& text);

    // Members in declaration order; absent optionals are left out, never null.
    OrderedJson toJson() const;
    // Throws DecodeError when "kind", "label", "confidence" or "how" is missing or
    // mistyped, or when a kind or label text is unknown.
    template <class J>
    static Match fromJson(const J& j);
};

template <class J>
Match Match::fromJson(const J& j)
{
    Match m;
    const QString kind = json::text(j, "kind");
    const auto k = kindFromText(kind);
    if (!k)
        throw DecodeError("unknown match kind: " + kind.toStdString());
    m.kind = *k;
    m.threadID = json::optText(j, "threadID");
    const QString label = json::text(j, "label");
    const auto l = labelFromText(label);
    if (!l)
        throw DecodeError("unknown match label: " + label.toStdString());
    m.label = *l;
    m.confidence = json::toDouble(json::required(j, "confidence"));
    m.newName = json::optText(j, "newName");
    m.how = json::text(j, "how");
    m.closedID = json::optText(j, "closedID");
    m.leaned = json::optBool(j, "leaned");
    return m;
}

} // namespace vesk
