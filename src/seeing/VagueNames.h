#pragma once

#include "model/Sighting.h"

#include <QSet>
#include <QString>

namespace vesk {

// Words dropped before a proposed thread name is judged.
const QSet<QString>& fillerWords();
// Words that name an area of work rather than a piece of it.
const QSet<QString>& genericAreaWords();

// True when a name says nothing once filler words are gone, or ends in an area
// word and carries at most one word of its own ("Acme marketing").
bool isVagueName(const QString& name);
// A vague name replaced by one made from the window's title; otherwise the name unchanged.
QString replaceVagueName(const QString& name, const Sighting& sighting);

} // namespace vesk
