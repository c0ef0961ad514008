/*
 * Runs a table of typed addresses through openAddress() and checks on a fake opener that web
 * addresses open, with https added where no scheme is given, and that the other rows open nothing.
 */
#include "platform/fake/FakeOpener.h"
#include "seeing/OpenAddress.h"

#include <gtest/gtest.h>

using namespace vesk;

TEST(OpenAddress, OpensOnlyWebAddresses)
{
    // A colon alone does not make a scheme: example.com:8443 is a host with a port, while mailto:
    // is refused.
    const struct {
        const char* address;
        const char* opened; // nullptr: nothing is opened
    } cases[] = {
        {"example.com/path?q=1", "https://example.com/path?q=1"},
        {"www.example.com", "https://www.example.com"},
        {"https://example.com/a", "https://example.com/a"},
        {"http://localhost:8080/x", "http://localhost:8080/x"},
        {"HTTPS://Example.com", "https://example.com"},
        {"example.com:8443/admin", "https://example.com:8443/admin"},
        {"  example.org  ", "https://example.org"},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
        {"mailto:someone@example.com", nullptr},
        {"ftp://example.com/file", nullptr},
        {"x-apple.systempreferences:com.apple.preference.security", nullptr},
        {"smb://server/share", nullptr},
        {"", nullptr},
        {"   ", nullptr},
        {"http://", nullptr},
        {"exa mple.com", nullptr},
    };
    for (const auto& c : cases) {
        // A new opener for each row keeps the count below to that one address.
        FakeOpener opener;
        openAddress(opener, QString::fromUtf8(c.address));
        if (c.opened) {
            // Stops the test here if nothing was opened, since opened[0] would then be out of
            // range.
            ASSERT_EQ(opener.opened.size(), 1) << c.address;
            EXPECT_EQ(opener.opened[0].toString(), QString::fromUtf8(c.opened)) << c.address;
        } else {
            EXPECT_TRUE(opener.opened.isEmpty()) << c.address;
        }
    }
}
