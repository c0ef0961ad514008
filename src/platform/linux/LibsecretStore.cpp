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

const char* const kBusName = "org.freedesktop.secrets";
// How long the bus itself may take to say who holds the service's name.
constexpr int kOwnerTimeoutMs = 5000;

// Takes the error's words and frees it.
QString taken(GError*& error)
{
    QString text = error && error->message ? QString::fromUtf8(error->message) : QStringLiteral("unknown error");
    g_clear_error(&error);
    return text;
}

// Whether a failed call met a locked collection or item (its unlock prompt dismissed):
// that is the keychain's answer, not a broken connection.
bool isLocked(const GError* error) { return g_error_matches(error, SECRET_ERROR, SECRET_ERROR_IS_LOCKED); }

struct Attributes {
    GHashTable* table;
    Attributes(const QByteArray& service, const QByteArray& account)
        : table(secret_attributes_build(schema(), "service", service.constData(), "account", account.constData(), nullptr))
    {
    }
    ~Attributes() { g_hash_table_unref(table); }
    Attributes(const Attributes&) = delete;
    Attributes& operator=(const Attributes&) = delete;
};

struct Items {
    GList* list = nullptr;
    ~Items() { g_list_free_full(list, g_object_unref); }
};

// What the keychain holds under the attributes without unlocking anything, nor asking
// the user: whether any such item is there, and whether one of them is locked.
struct Held {
    bool any = false;
    bool locked = false;
    QString error; // not empty: the keychain could not be asked
};

Held held(SecretService* service, GHashTable* attributes)
{
    GError* error = nullptr;
    Items items;
    items.list = secret_service_search_sync(service, schema(), attributes, SECRET_SEARCH_ALL, nullptr, &error);
    Held h;
    if (error) {
        h.error = taken(error);
        return h;
    }
    for (GList* it = items.list; it; it = it->next) {
        h.any = true;
        if (secret_item_get_locked(SECRET_ITEM(it->data)))
            h.locked = true;
    }
    return h;
}

} // namespace

// The store's own connection to the service, opened when there is none or the service
// changed hands, dropped after a call that failed.
struct LibsecretStore::Connection {
    std::mutex calls;
    // The main context the connection's own signals go to while a call runs on it (the
    // thread's, not the process's default one, which another library may run).
    GMainContext* context = g_main_context_new();
    SecretService* service = nullptr;
    QString owner; // the bus name of the service the connection was opened on

    ~Connection()
    {
        drop();
        g_main_context_unref(context);
    }

    void drop()
    {
        if (service)
            g_object_unref(service);
        service = nullptr;
        owner.clear();
    }

    // The connection, or none (and `error` set) when it cannot be opened.
    SecretService* open(QString& error)
    {
        if (service) {
            // The service changed hands since the connection was opened (the keyring was
            // started again, or another one took its name): its secret session is gone.
            GDBusConnection* bus = g_dbus_proxy_get_connection(G_DBUS_PROXY(service));
            GError* failure = nullptr;
            GVariant* reply = g_dbus_connection_call_sync(
                bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetNameOwner",
                g_variant_new("(s)", kBusName), G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NONE, kOwnerTimeoutMs,
                nullptr, &failure);
            QString now;
            if (reply) {
                const gchar* name = nullptr;
                g_variant_get(reply, "(&s)", &name);
                now = QString::fromUtf8(name);
                g_variant_unref(reply);
            }
            g_clear_error(&failure);
            if (now.isEmpty() || now != owner)
                drop();
        }
        if (!service) {
            GError* failure = nullptr;
            service = secret_service_open_sync(SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_OPEN_SESSION, nullptr,
                                               &failure);
            if (failure) {
                error = taken(failure);
                drop();
                return nullptr;
            }
            if (!service) {
                error = QStringLiteral("no Secret Service");
                return nullptr;
            }
            if (const gchar* name = g_dbus_proxy_get_name_owner(G_DBUS_PROXY(service)))
                owner = QString::fromUtf8(name);
        }
        return service;
    }

    // The answer to a call that failed with `error` (taken): a locked keychain says so;
    // anything else gives its words and drops the connection.
    template <typename Answer>
    Answer failed(GError*& error, Answer answer)
    {
        if (isLocked(error)) {
            g_clear_error(&error);
            answer.locked = true;
            return answer;
        }
        answer.error = taken(error);
        drop();
        return answer;
    }
};

// One call on the connection, which it keeps while it runs: the connection's main
// context is the thread's for its length, and what the connection's signals left there
// before is let go first.
class LibsecretStore::Call {
public:
    explicit Call(std::shared_ptr<Connection> connection)
        : m_connection(std::move(connection))
        , m_lock(m_connection->calls)
    {
        g_main_context_push_thread_default(m_connection->context);
        while (g_main_context_iteration(m_connection->context, FALSE)) {
        }
    }
    ~Call() { g_main_context_pop_thread_default(m_connection->context); }
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;
    Connection* operator->() const { return m_connection.get(); }

private:
    std::shared_ptr<Connection> m_connection;
    std::lock_guard<std::mutex> m_lock;
};

LibsecretStore::LibsecretStore()
    : m_connection(std::make_shared<Connection>())
{
}

LibsecretStore::~LibsecretStore() = default;

std::optional<QByteArray> LibsecretStore::read(const QString& service, const QString& account)
{
    Reading reading = lookup(service, account);
    if (reading.lookup != Lookup::found)
        return std::nullopt;
    return reading.secret;
}

SecretStore::Reading LibsecretStore::lookup(const QString& service, const QString& account)
{
    return fetch(service, account, Prompt::allowed);
}

bool LibsecretStore::write(const QString& service, const QString& account, const QByteArray& secret)
{
    return store(service, account, secret, Prompt::allowed).done;
}

bool LibsecretStore::remove(const QString& service, const QString& account)
{
    return erase(service, account, Prompt::allowed).done;
}

SecretStore::Reading LibsecretStore::fetch(const QString& service, const QString& account, Prompt prompt)
{
    Call call(m_connection);
    Reading unreadable = Reading::unreadable();
    SecretService* secrets = call->open(unreadable.error);
    if (!secrets)
        return unreadable;
    const Attributes attributes(service.toUtf8(), account.toUtf8());
    GError* error = nullptr;
    if (prompt == Prompt::never) {
        // Only what is unlocked already is read; a locked item stays as it is.
        Items items;
        items.list = secret_service_search_sync(secrets, schema(), attributes.table,
                                                SecretSearchFlags(SECRET_SEARCH_ALL | SECRET_SEARCH_LOAD_SECRETS),
                                                nullptr, &error);
        if (error)
            return call->failed(error, unreadable);
        bool locked = false;
        for (GList* it = items.list; it; it = it->next) {
            SecretItem* item = SECRET_ITEM(it->data);
            if (secret_item_get_locked(item)) {
                locked = true;
                continue;
            }
            if (SecretValue* value = secret_item_get_secret(item)) {
                gsize length = 0;
                const gchar* bytes = secret_value_get(value, &length);
                const QByteArray out(bytes, qsizetype(length));
                secret_value_unref(value);
                return Reading::of(out);
            }
        }
        if (locked) {
            unreadable.locked = true;
            return unreadable;
        }
        return {};
    }
    SecretValue* value = secret_service_lookup_sync(secrets, schema(), attributes.table, nullptr, &error);
    if (error) {
        if (value)
            secret_value_unref(value);
        return call->failed(error, unreadable);
    }
    if (!value) {
        // A locked item reads as no item when its unlock prompt was dismissed, or no
        // prompt could be shown: that is a keychain that could not be read, not a
        // secret that is not there.
        const Held h = held(secrets, attributes.table);
        if (!h.error.isEmpty()) {
            unreadable.error = h.error;
            call->drop();
            return unreadable;
        }
        if (h.locked) {
            unreadable.locked = true;
            return unreadable;
        }
        return {};
    }
    gsize length = 0;
    const gchar* bytes = secret_value_get(value, &length);
    const QByteArray out(bytes, qsizetype(length));
    secret_value_unref(value);
    return Reading::of(out);
}

SecretStore::Change LibsecretStore::store(const QString& service, const QString& account, const QByteArray& secret,
                                          Prompt prompt)
{
    // The Secret Service keeps texts; anything that is not UTF-8 is refused rather than mangled.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decode(secret); // decoding happens on conversion
    if (decode.hasError() || secret.contains('\0'))
        return Change{false, false, QStringLiteral("the secret is not text")};
    Call call(m_connection);
    Change refused;
    SecretService* secrets = call->open(refused.error);
    if (!secrets)
        return refused;
    GError* error = nullptr;
    if (prompt == Prompt::never) {
        // Writing into a locked collection (or making the default one) would ask the user.
        SecretCollection* collection =
            secret_collection_for_alias_sync(secrets, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error);
        if (error) {
            if (collection)
                g_object_unref(collection);
            return call->failed(error, refused);
        }
        const bool locked = !collection || secret_collection_get_locked(collection);
        if (collection)
            g_object_unref(collection);
        if (locked) {
            refused.locked = true;
            return refused;
        }
    }
    const QByteArray s = service.toUtf8();
    const Attributes attributes(s, account.toUtf8());
    SecretValue* value = secret_value_new(secret.constData(), secret.size(), "text/plain");
    // Storing under the same attributes replaces the existing item in place.
    const gboolean ok = secret_service_store_sync(secrets, schema(), attributes.table, SECRET_COLLECTION_DEFAULT,
                                                  s.constData(), value, nullptr, &error);
    secret_value_unref(value);
    if (error)
        return call->failed(error, refused);
    if (!ok) {
        // No error and nothing stored: the collection's unlock prompt was dismissed.
        refused.locked = true;
        return refused;
    }
    return Change{true, false, {}};
}

SecretStore::Change LibsecretStore::erase(const QString& service, const QString& account, Prompt prompt)
{
    Call call(m_connection);
    Change refused;
    SecretService* secrets = call->open(refused.error);
    if (!secrets)
        return refused;
    const Attributes attributes(service.toUtf8(), account.toUtf8());
    GError* error = nullptr;
    if (prompt == Prompt::allowed) {
        // A locked item is unlocked first (the user is asked), so that it can go.
        Items items;
        items.list = secret_service_search_sync(secrets, schema(), attributes.table, SECRET_SEARCH_ALL, nullptr, &error);
        if (error)
            return call->failed(error, refused);
        GList* locked = nullptr;
        for (GList* it = items.list; it; it = it->next)
            if (secret_item_get_locked(SECRET_ITEM(it->data)))
                locked = g_list_append(locked, it->data);
        if (locked) {
            secret_service_unlock_sync(secrets, locked, nullptr, nullptr, &error);
            g_list_free(locked);
            if (error)
                return call->failed(error, refused);
        }
    }
    // Clearing removes the unlocked items only.
    secret_service_clear_sync(secrets, schema(), attributes.table, nullptr, &error);
    if (error)
        return call->failed(error, refused);
    // A locked item whose unlock was refused stays, and the clear still reports no
    // error: removed means nothing is left.
    const Held h = held(secrets, attributes.table);
    if (!h.error.isEmpty()) {
        refused.error = h.error;
        call->drop();
        return refused;
    }
    if (h.any) {
        refused.locked = h.locked;
        return refused;
    }
    return Change{true, false, {}};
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
