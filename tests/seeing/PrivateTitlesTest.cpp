#include "seeing/PrivateTitles.h"

#include <gtest/gtest.h>

using namespace vesk;

TEST(PrivateWindowMode, ComesFromTheBrowsersOwnMarkerInTheWindowName)
{
    struct Case {
        const char* title;
        const char* mode;
    };
    const Case cases[] = {
        // the Chromium family: a word in the final brackets
        {"News - Chromium (Incognito)", "incognito"},
        {"Nachrichten - Chromium (Inkognito)", "incognito"},
        {"Start - Microsoft Edge (InPrivate)", "private"},
        {"Incognito mode explained - Chromium", ""},
        {"(Incognito) tips - Chromium", ""},
        {"Results (3)", ""},
        // the Firefox family: the browser's name in its private form, after the page's
        // title or alone, in the languages it ships, whatever the browser is called
        {"Quarterly plan \u2014 Mozilla Firefox Private Browsing", "private"},
        {"Mozilla Firefox Private Browsing", "private"},
        {"Seite \u2014 Mozilla Firefox Privater Modus", "private"},
        {"Plan \u2014 LibreWolf Private Browsing", "private"},
        {"Page \u2014 Navigation priv\u00e9e de Mozilla Firefox", "private"},
        {"Navigation priv\u00e9e de Mozilla Firefox", "private"},
        {"Sivu \u2014 Mozilla Firefox \u2014 Yksityinen selaus", "private"},
        {"Str\u00e1nka \u2014 Anonymn\u00ed prohl\u00ed\u017een\u00ed Mozilla Firefoxu", "private"},
        {"\u0421\u0430\u04b3\u0438\u0444\u0430 \u2014 \u0422\u0430\u043c\u043e\u0448\u043e\u0431\u0438\u043d\u0438\u0438 "
         "\u0445\u0443\u0441\u0443\u0441\u0438\u0438 \u00abMozilla Firefox\u00bb",
         "private"},
        {"Pagina \u2014 Mozilla Firefox-priv\u00e9navigatie", "private"},
        // a page that merely talks about private browsing, in an ordinary window
        {"Quarterly plan \u2014 Mozilla Firefox", ""},
        {"Private Browsing tips \u2014 Mozilla Firefox", ""},
        {"Navigation priv\u00e9e de A \u00e0 Z \u2014 Mozilla Firefox", ""},
        {"Private Browsing", ""},
        {" Private Browsing", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(privateWindowMode(QString::fromUtf8(c.title)), QString::fromUtf8(c.mode)) << c.title;
}
