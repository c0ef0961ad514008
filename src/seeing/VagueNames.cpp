#include "seeing/VagueNames.h"

#include "sorting/PlaceKeys.h"
#include "sorting/Words.h"

#include <algorithm>

namespace vesk {

const QSet<QString>& fillerWords()
{
    static const QSet<QString> s = [] {
        QSet<QString> out;
        for (const char* w : {"app", "apps", "the", "a", "an", "and", "for", "of", "my", "our", "new", "things"})
            out.insert(QString::fromLatin1(w));
        return out;
    }();
    return s;
}

const QSet<QString>& genericAreaWords()
{
    static const QSet<QString> s = [] {
        QSet<QString> out;
        for (const char* w :
             {"marketing", "research", "admin", "administration", "planning", "plan", "project", "projects",
              "work", "stuff", "ideas", "idea", "misc", "miscellaneous", "design", "development", "dev",
              "general", "notes", "tasks", "todo", "todos", "other", "business", "sales", "operations", "ops",
              "finance", "finances", "content", "social", "media", "learning", "reading", "browsing",
              "communication", "meetings", "growth", "branding", "engineering", "coding", "writing", "outreach"})
            out.insert(QString::fromLatin1(w));
        return out;
    }();
    return s;
}

bool isVagueName(const QString& name)
{
    QList<QString> words = splitWords(name.toLower());
    words.removeIf([](const QString& w) { return fillerWords().contains(w); });
    if (words.isEmpty())
        return true;
    if (!genericAreaWords().contains(words.last()))
        return false;
    const auto own = std::count_if(words.cbegin(), words.cend(),
                                   [](const QString& w) { return !genericAreaWords().contains(w); });
    return own <= 1;
}

QString replaceVagueName(const QString& name, const Sighting& sighting)
{
    if (!isVagueName(name))
        return name;
    const QString made = threadNameFromTitle(sighting).trimmed();
    return made.isEmpty() ? name : made;
}

} // namespace vesk
