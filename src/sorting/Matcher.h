#pragma once

#include "model/Sighting.h"
#include "model/WorkThread.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace vesk {

// Sorts one place. For now only the pure word and page tests with their tables;
// the sorting pipeline joins this class later. All of these keep no state, never
// fail and may run on any thread.
class Matcher {
public:
    // True at the first occurrence of the (lower-cased, trimmed) word in the text
    // that has neither a letter nor a number right before or after it. The text is
    // searched as given, so callers pass lower-cased text.
    static bool containsWord(const QString& word, const QString& text);

    static bool isNewsSite(const QString& address);
    // Social and video feed pages: a listed host's home page and its feed paths.
    static bool isFeedPage(const QString& address);
    static bool isSearchPage(const QString& address);
    static bool isBankHost(const QString& host);
    // Sign-in, security, credential and banking pages.
    static bool isSensitivePage(const std::optional<QString>& address, const std::optional<QString>& title);

    // The hints that can identify a thread, in order and unchanged.
    static QList<QString> meaningfulHints(const QList<QString>& hints);
    // Whether the window's title or address names the thread by one of its words.
    static bool mentionsThread(const Sighting& sighting, const WorkThread& thread);
    // Whether a place just before went to the thread while the window itself does not mention it.
    static bool leanedOnRecent(const Sighting& sighting, const WorkThread& thread, const QList<QString>& recent);

    // Texts that name applications and sites; as a hint they say nothing about a thread.
    static const QSet<QString>& appNames();
    // Words that never identify a thread.
    static const QSet<QString>& stopWords();
    static const QSet<QString>& newsHosts();
    // Host (without "www." and "m.") to the paths that are feed pages; "" is the home page.
    static const QHash<QString, QSet<QString>>& feedPaths();
    static const QList<QString>& loginHostPrefixes();
    static const QSet<QString>& sensitivePathWords();
    static const QSet<QString>& sensitiveSettingsWords();
    static const QList<QString>& sensitiveTitlePhrases();
    static const QSet<QString>& bankHosts();
};

} // namespace vesk
