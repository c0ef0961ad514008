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
    if (!value)
        return {};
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
    return true;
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
