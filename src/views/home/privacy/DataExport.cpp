/*
 * Packs the data folder into a zip archive at a place the user picks. exportEverything asks for
 * the target, start hands folder and target to the writer, and done takes the result back through
 * the future watcher and publishes it. The default writer runs writeArchive on a thread pool
 * thread, which is why that function works on its two strings alone and touches no member. The
 * archive grows under a temporary name beside the target and takes the target's name as the last
 * step that can fail, so a failed export leaves an earlier archive there untouched.
 */
#include "views/home/privacy/DataExport.h"

#include "model/DayKey.h"
#include "model/FileHelpers.h"
#include "model/Runtime.h"
#include "platform/Opener.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <zip.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vesk {

namespace {

QString systemError(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

// Closes a descriptor on every way out.
struct Descriptor {
    // Negative means nothing to close; 0 is a valid descriptor.
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// The archive being written; discarded unless it was closed.
struct Archive {
    zip_t* zip = nullptr;
    ~Archive()
    {
        if (zip)
            zip_discard(zip);
    }
    QString error() const { return QString::fromUtf8(zip_strerror(zip)); }
};

// A file's whole content as it is at this moment, in memory that libzip frees.
struct Content {
    // Must come from malloc, since both this destructor and libzip give it back with free.
    void* data = nullptr;
    size_t size = 0;
    ~Content() { std::free(data); }
    void* release()
    {
        void* out = data;
        data = nullptr;
        return out;
    }
};

// The caller leaves out files that are gone or skipped and goes on, while failed ends the whole
// export with the error code set.
enum class Read { ok, gone, skipped, failed };

// Opens without following a link and without waiting on a pipe, then takes only a
// plain file: what is opened is what is checked, even if the name changed meanwhile.
Read readWhole(const QString& path, Content& content, struct stat& info, int& error)
{
    Descriptor file;
    file.fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file.fd < 0) {
        error = errno;
        if (error == ENOENT)
            return Read::gone;
        // O_NOFOLLOW on a link that appeared since the listing.
        if (error == ELOOP)
            return Read::skipped;
        return Read::failed;
    }
    if (::fstat(file.fd, &info) != 0) {
        error = errno;
        return Read::failed;
    }
    if (!S_ISREG(info.st_mode))
        return Read::skipped;
    // The extra byte lets an unchanged file end without growing the buffer: 10 bytes get a
    // capacity of 11, the first read takes 10, and the second still has room for 1 and returns 0.
    size_t capacity = size_t(info.st_size) + 1;
    content.data = std::malloc(capacity);
    if (!content.data) {
        error = ENOMEM;
        return Read::failed;
    }
    for (;;) {
        // Grown before reading, because a read with no room left would return 0 and pass for the
        // end of a file that has grown since fstat.
        if (content.size == capacity) {
            // A failed realloc leaves the old block alone, and content still owns and frees it.
            void* bigger = std::realloc(content.data, capacity * 2);
            if (!bigger) {
                error = ENOMEM;
                return Read::failed;
            }
            content.data = bigger;
            capacity *= 2;
        }
        const ssize_t got = ::read(file.fd, static_cast<char*>(content.data) + content.size, capacity - content.size);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return Read::failed;
        }
        if (got == 0)
            return Read::ok;
        content.size += size_t(got);
    }
}

void setAttributes(zip_t* zip, zip_int64_t index, const struct stat& info)
{
    zip_file_set_mtime(zip, zip_uint64_t(index), info.st_mtime, 0);
    // For Unix entries the upper 16 bits hold the file type and permissions: mode 0100644 is
    // 0x81A4 and is stored as 0x81A40000.
    zip_file_set_external_attributes(zip, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, zip_uint32_t(info.st_mode & 0xffff) << 16);
}

// Adds the folder at `path` as `name` ("<top>/.../") with everything below it.
bool addFolder(zip_t* zip, const QString& path, const QString& name, const struct stat& info, QString& error)
{
    // Each folder gets its own entry, so empty folders are kept too. The index returned is needed
    // to set its time and mode.
    const zip_int64_t index = zip_dir_add(zip, name.toUtf8().constData(), ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        error = QStringLiteral("cannot add ") + name + QStringLiteral(": ") + QString::fromUtf8(zip_strerror(zip));
        return false;
    }
    setAttributes(zip, index, info);

    const QStringList names = QDir(path).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : names) {
        const QString childPath = path + QLatin1Char('/') + entry;
        const QString childName = name + entry;
        struct stat child {};
        // lstat describes a link itself rather than its destination, so a link to a folder is not
        // entered and the recursion stays inside the data folder.
        if (::lstat(QFile::encodeName(childPath).constData(), &child) != 0) {
            // Something deleted since the listing is left out rather than failing the export.
            if (errno == ENOENT)
                continue;
            error = QStringLiteral("cannot read ") + childName + QStringLiteral(": ") + systemError(errno);
            return false;
        }
        if (S_ISDIR(child.st_mode)) {
            if (!addFolder(zip, childPath, childName + QLatin1Char('/'), child, error))
                return false;
            continue;
        }
        if (!S_ISREG(child.st_mode))
            continue; // links, pipes, sockets and devices
        Content content;
        struct stat opened {};
        int code = 0;
        switch (readWhole(childPath, content, opened, code)) {
        case Read::gone:
        case Read::skipped:
            continue;
        case Read::failed:
            error = QStringLiteral("cannot read ") + childName + QStringLiteral(": ") + systemError(code);
            return false;
        case Read::ok:
            break;
        }
        // libzip does not take ownership of a buffer of no bytes.
        if (content.size == 0)
            std::free(content.release());
        // The last argument tells libzip to free the buffer. It takes over only on success, so on
        // failure content must still hold the pointer. The bytes stay in memory until the archive
        // is closed, which is when libzip reads them.
        zip_source_t* source = zip_source_buffer(zip, content.data, content.size, 1);
        if (!source) {
            error = QStringLiteral("cannot add ") + childName + QStringLiteral(": ") + QString::fromUtf8(zip_strerror(zip));
            return false;
        }
        content.release(); // the source frees it now
        const zip_int64_t file = zip_file_add(zip, childName.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        if (file < 0) {
            // A source that was not added still belongs to the caller; after a successful add the
            // archive owns it and it must not be freed here.
            zip_source_free(source);
            error = QStringLiteral("cannot add ") + childName + QStringLiteral(": ") + QString::fromUtf8(zip_strerror(zip));
            return false;
        }
        // Uses the fstat result of the descriptor that was read, not the earlier lstat, so time
        // and mode belong to the file whose content was taken.
        setAttributes(zip, file, opened);
    }
    return true;
}

bool syncPath(const QString& path, int flags)
{
    Descriptor file;
    file.fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    return file.fd >= 0 && ::fsync(file.fd) == 0;
}

DataExport::Result failure(const QString& error) { return DataExport::Result{false, error}; }

} // namespace

DataExport::DataExport(Runtime& runtime, Opener* opener, ChooseTarget chooseTarget, QObject* parent)
    : QObject(parent)
    , m_runtime(runtime)
    , m_opener(opener)
    , m_chooseTarget(std::move(chooseTarget))
    , m_writer([](const QString& folder, const QString& target) {
        return QtConcurrent::run(&DataExport::writeArchive, folder, target);
    })
{
}

DataExport::~DataExport() = default;

QString DataExport::proposedName(const QDateTime& now)
{
    return QStringLiteral("Vesk data ") + dayKey(now) + QStringLiteral(".zip");
}

DataExport::Result DataExport::writeArchive(const QString& folder, const QString& target)
{
    const QString cleanFolder = QDir::cleanPath(QDir(folder).absolutePath());
    const QString home = QFileInfo(cleanFolder).canonicalFilePath();
    struct stat top {};
    if (home.isEmpty() || ::stat(QFile::encodeName(home).constData(), &top) != 0 || !S_ISDIR(top.st_mode))
        return failure(QStringLiteral("the data folder is not there"));

    // Only the target's folder is resolved through links, because the target itself need not exist
    // yet.
    const QFileInfo chosen(QDir::cleanPath(QDir(target).absolutePath()));
    const QString place = QFileInfo(chosen.absolutePath()).canonicalFilePath();
    if (chosen.fileName().isEmpty() || place.isEmpty())
        return failure(QStringLiteral("the folder for the archive is not there"));
    // The checks below compare with a slash appended to the folder, so for /a/data they refuse
    // /a/data/x.zip but accept /a/data-old/x.zip.
    const QString resolved = place + QLatin1Char('/') + chosen.fileName();
    // An archive inside the folder would end up inside itself and among the program's files.
    if (resolved == home || resolved.startsWith(home + QLatin1Char('/')) || place == home ||
        place.startsWith(home + QLatin1Char('/')))
        return failure(QStringLiteral("the archive cannot be saved inside the data folder"));

    // A new, unique file next to the target; it replaces the target only once complete.
    QByteArray pattern = QFile::encodeName(place + QStringLiteral("/.") + chosen.fileName() + QStringLiteral(".XXXXXX"));
    Descriptor reserved;
    // mkstemp creates the file and writes its real name over the X characters, so from here on
    // pattern holds the temporary path.
    reserved.fd = ::mkstemp(pattern.data());
    if (reserved.fd < 0)
        return failure(QStringLiteral("cannot write in ") + place + QStringLiteral(": ") + systemError(errno));
    const QString temporary = QFile::decodeName(pattern);
    const auto removeTemporary = [&pattern] { ::unlink(pattern.constData()); };

    Archive archive;
    int code = 0;
    // The reserved file is still empty; truncating makes libzip start a new archive instead of
    // reading it as an existing one.
    archive.zip = zip_open(pattern.constData(), ZIP_TRUNCATE, &code);
    if (!archive.zip) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString text = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        removeTemporary();
        return failure(QStringLiteral("cannot write the archive: ") + text);
    }
    QString error;
    // Named after the folder as it was given, not as resolved: if /u/data links to /mnt/x, the
    // entries begin with "data/".
    const QString topName = QFileInfo(cleanFolder).fileName() + QLatin1Char('/');
    if (!addFolder(archive.zip, home, topName, top, error)) {
        removeTemporary();
        return failure(error);
    }
    // Compresses and writes everything that was taken.
    if (zip_close(archive.zip) != 0) {
        // A failed close leaves the handle open, so its error can still be read and the destructor
        // discards it.
        error = QStringLiteral("cannot write the archive: ") + archive.error();
        removeTemporary();
        return failure(error);
    }
    // A successful close has freed the handle; left set, the destructor would discard it a second
    // time.
    archive.zip = nullptr;

    // Reaches the disk before the rename, so that a crash cannot leave the target's name on
    // half-written content. It is opened again by name because libzip may have put a new file
    // there when closing.
    if (!syncPath(temporary, O_RDONLY)) {
        // Kept at once, since unlink may overwrite errno.
        const int saved = errno;
        removeTemporary();
        return failure(QStringLiteral("cannot write the archive: ") + systemError(saved));
    }
    if (::rename(pattern.constData(), QFile::encodeName(resolved).constData()) != 0) {
        const int saved = errno;
        removeTemporary();
        return failure(QStringLiteral("cannot replace ") + chosen.fileName() + QStringLiteral(": ") + systemError(saved));
    }
    // Makes the rename itself durable. The result is ignored because the complete archive already
    // stands at the target.
    syncPath(place, O_RDONLY | O_DIRECTORY);
    return Result{true, {}};
}

void DataExport::exportEverything()
{
    // m_asking covers the time the chooser is open and m_running the writing, so a second request
    // during either is dropped.
    if (m_running || m_asking || !m_chooseTarget)
        return;
    m_asking = true;
    // The answer may come after this object is gone, hence the guarded pointer. The chooser has to
    // call back on cancel as well, with nothing or an empty path, or m_asking stays set and later
    // requests are ignored.
    m_chooseTarget(proposedName(m_runtime.now()), [self = QPointer<DataExport>(this)](const std::optional<QString>& target) {
        if (!self)
            return;
        self->m_asking = false;
        if (target && !target->isEmpty())
            self->start(*target);
    });
}

void DataExport::start(const QString& target)
{
    if (m_running)
        return;
    m_running = true;
    setProblem({});
    emit runningChanged();
    // The previous run's connection holds its own target; if it stayed, done would run again for
    // the old path when this export finishes.
    disconnect(&m_watcher, nullptr, this, nullptr);
    // Connected before the future is set, so that even a writer that finishes at once is noticed.
    connect(&m_watcher, &QFutureWatcher<Result>::finished, this, [this, target] { done(target); });
    m_watcher.setFuture(m_writer(m_runtime.dataDirectory(), target));
}

void DataExport::done(const QString& target)
{
    // A future that was cancelled may carry no result, and asking it for one would be invalid, so
    // that case becomes an ordinary failure.
    const QFuture<Result> future = m_watcher.future();
    const Result result = future.resultCount() > 0 ? future.result()
                                                   : Result{false, QStringLiteral("the export was stopped")};
    // Cleared before the signals go out, so a listener already sees the export as over and may
    // start another.
    m_running = false;
    if (result.ok) {
        if (m_opener)
            m_opener->revealFile(target);
    } else {
        debugLog(m_runtime, QStringLiteral("export failed: ") + result.error);
        setProblem(QStringLiteral("Export failed: ") + result.error + QLatin1Char('.'));
    }
    emit runningChanged();
    emit finished(result.ok);
}

void DataExport::setProblem(const QString& problem)
{
    if (problem == m_problem)
        return;
    m_problem = problem;
    emit problemChanged();
}

} // namespace vesk
