#include "platform/linux/LibsecretStore.h"

#include <QStringDecoder>

// glib names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

namespace vesk {

namespace {

const SecretSchema* schema()
{
    // DONT_MATCH_NAME: items are matched on their attributes only, as other clients
    // (secret-tool) write them.
    static const SecretSchema s = {
        "com.quendelworks.halvorn.Secret",
        SECRET_SCHEMA_DONT_MATCH_NAME,
        {
            {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };
    return &s;
}

// What the keychain holds under the attributes without unlocking anything, nor asking
// the user: whether any such item is there, and whether one of them is locked.
struct Held {
    bool any = false;
    bool locked = false;
    bool known = false; // false: the keychain could not be asked
};

Held held(const QByteArray& service, const QByteArray& account)
{
    GHashTable* attributes = secret_attributes_build(schema(), "service", service.constData(), "account",
                                                     account.constData(), nullptr);
    GError* error = nullptr;
    GList* items = secret_service_search_sync(nullptr, schema(), attributes, SECRET_SEARCH_ALL, nullptr, &error);
    g_hash_table_unref(attributes);
    Held h;
    if (error) {
        g_error_free(error);
        g_list_free_full(items, g_object_unref);
        return h;
    }
    h.known = true;
    for (GList* it = items; it; it = it->next) {
        h.any = true;
        if (secret_item_get_locked(SECRET_ITEM(it->data)))
            h.locked = true;
    }
    g_list_free_full(items, g_object_unref);
    return h;
}

} // namespace

std::optional<QByteArray> LibsecretStore::read(const QString& service, const QString& account)
{
    Reading reading = lookup(service, account);
    if (reading.lookup != Lookup::found)
        return std::nullopt;
    return reading.secret;
}

SecretStore::Reading LibsecretStore::lookup(const QString& service, const QString& account)
{
    const QByteArray s = service.toUtf8(), a = account.toUtf8();
    GError* error = nullptr;
    gchar* value = secret_password_lookup_sync(schema(), nullptr, &error, "service", s.constData(), "account",
                                               a.constData(), nullptr);
    if (error) {
        g_error_free(error);
        if (value)
            secret_password_free(value);
        return {Lookup::unreadable, {}};
    }
    if (!value) {
        // A locked item reads as no item when its unlock prompt was dismissed, or no
        // prompt could be shown: that is a keychain that could not be read, not a
        // secret that is not there.
        const Held h = held(s, a);
        if (!h.known || h.locked)
            return {Lookup::unreadable, {}};
        return {};
    }
    QByteArray out(value);
    secret_password_free(value);
    return {Lookup::found, out};
}

bool LibsecretStore::write(const QString& service, const QString& account, const QByteArray& secret)
{
    // The Secret Service keeps texts; anything that is not UTF-8 is refused rather than mangled.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decode(secret); // decoding happens on conversion
    if (decode.hasError() || secret.contains('\0'))
        return false;
    const QByteArray s = service.toUtf8(), a = account.toUtf8();
    GError* error = nullptr;
    // Storing under the same attributes replaces the existing item in place.
    const gboolean ok = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, s.constData(),
                                                   secret.constData(), nullptr, &error, "service", s.constData(),
                                                   "account", a.constData(), nullptr);
    if (error) {
        g_error_free(error);
        return false;
    }
    return ok;
}

bool LibsecretStore::remove(const QString& service, const QString& account)
{
    const QByteArray s = service.toUtf8(), a = account.toUtf8();
    GError* error = nullptr;
    secret_password_clear_sync(schema(), nullptr, &error, "service", s.constData(), "account", a.constData(),
                               nullptr);
    if (error) {
        g_error_free(error);
        return false;
    }
    // A locked item whose unlock was refused stays, and the clear still reports no
    // error: removed means nothing is left.
    const Held h = held(s, a);
    return h.known && !h.any;
}

bool LibsecretStore::isAvailable()
{
    GError* error = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
    if (error)
        g_error_free(error);
    if (!service)
        return false;
    g_object_unref(service);
    return true;
}

} // namespace vesk
