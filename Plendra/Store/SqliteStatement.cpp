/*
 * Wraps SQLite's prepared statements and connection so that their handles are released with the
 * objects that own them. A statement is prepared from a connection, bound, stepped until it is
 * done, and then reset or rewound for another run. Values cross in both directions as StoreValue,
 * whose alternatives match SQLite's storage classes. Failures show in return values, and the
 * connection's error calls give the details.
 */
#include "Store/SqliteStatement.h"

#include <cstring>
#include <utility>

namespace Plendra {

SqliteStatement::SqliteStatement(sqlite3* db, const std::string& sql) {
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &m_statement, nullptr) !=
        SQLITE_OK) {
        // A failed prepare leaves a null statement, which step() answers with SQLITE_MISUSE, so
        // run() returns false.
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
    }
}

// Finalizing null does nothing, so a moved-from statement can be destroyed.
SqliteStatement::~SqliteStatement() { sqlite3_finalize(m_statement); }

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : m_statement(std::exchange(other.m_statement, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    // Without this test a self-move would finalize the statement and then keep the dangling
    // pointer.
    if (this != &other) {
        sqlite3_finalize(m_statement);
        m_statement = std::exchange(other.m_statement, nullptr);
    }
    return *this;
}

void SqliteStatement::reset() {
    // sqlite3_reset keeps the bound values, so they are cleared separately; a parameter not bound
    // again is then NULL.
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

// Keeps the bindings, so the same values can be run or read again.
void SqliteStatement::rewind() { sqlite3_reset(m_statement); }

namespace {

// `keep` tells SQLite whether to copy text and blob bytes; numbers are stored by value either way.
void bindValue(sqlite3_stmt* statement, int index, const StoreValue& value, void (*keep)(void*)) {
    if (auto* i = std::get_if<int64_t>(&value)) {
        sqlite3_bind_int64(statement, index, *i);
    } else if (auto* d = std::get_if<double>(&value)) {
        sqlite3_bind_double(statement, index, *d);
    } else if (auto* s = std::get_if<std::string>(&value)) {
        sqlite3_bind_text(statement, index, s->data(), static_cast<int>(s->size()), keep);
    } else if (auto* b = std::get_if<StoreBytes>(&value)) {
        sqlite3_bind_blob(statement, index, b->data(), static_cast<int>(b->size()), keep);
    } else {
        sqlite3_bind_null(statement, index);
    }
}

}  // namespace

// Parameters count from 1, while the columns read below count from 0. SQLite copies the bytes
// here, so `value` may go away after the call.
void SqliteStatement::bind(int index, const StoreValue& value) {
    bindValue(m_statement, index, value, SQLITE_TRANSIENT);
}

// SQLite keeps a pointer into `value`: it must stay alive and unchanged until the parameter is
// bound again, the bindings are cleared or the statement is finalized.
void SqliteStatement::bindUncopied(int index, const StoreValue& value) {
    bindValue(m_statement, index, value, SQLITE_STATIC);
}

void SqliteStatement::bind(int index, int64_t value) {
    sqlite3_bind_int64(m_statement, index, value);
}

int SqliteStatement::step() { return m_statement ? sqlite3_step(m_statement) : SQLITE_MISUSE; }

bool SqliteStatement::run() {
    int rc;
    // Rows are stepped over unread; an error or a busy database ends the loop too and gives false.
    while ((rc = step()) == SQLITE_ROW) {
    }
    return rc == SQLITE_DONE;
}

int SqliteStatement::columnCount() const { return sqlite3_column_count(m_statement); }

int SqliteStatement::columnType(int index) const { return sqlite3_column_type(m_statement, index); }

StoreValue SqliteStatement::column(int index) const {
    switch (sqlite3_column_type(m_statement, index)) {
        case SQLITE_INTEGER:
            return static_cast<int64_t>(sqlite3_column_int64(m_statement, index));
        case SQLITE_FLOAT:
            return sqlite3_column_double(m_statement, index);
        case SQLITE_TEXT: {
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, index));
            // The byte count is asked for after the text, so it measures the UTF-8 form, and it
            // keeps zero bytes inside the text.
            return std::string(text, static_cast<size_t>(sqlite3_column_bytes(m_statement, index)));
        }
        case SQLITE_BLOB: {
            // A blob of no bytes comes back as a null pointer with length 0, which makes an empty
            // StoreBytes.
            auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(m_statement, index));
            return StoreBytes(data, data + sqlite3_column_bytes(m_statement, index));
        }
        default:
            return std::monostate{};
    }
}

int64_t SqliteStatement::columnInt(int index) const {
    return sqlite3_column_int64(m_statement, index);
}

double SqliteStatement::columnDouble(int index) const {
    return sqlite3_column_double(m_statement, index);
}

SqliteDatabase::~SqliteDatabase() { close(); }

bool SqliteDatabase::open(const std::string& path, bool create) {
    close();
    // Counting every allocation takes a global mutex per row written; nothing
    // here reads the counts. Refused (and harmless) once SQLite is running.
    static const int memoryCounts = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    (void)memoryCounts;
    // NOMUTEX turns off the connection's own locking: two threads must not use it, or its
    // statements, at the same time.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    // SQLite usually hands back a handle even on failure. It stays in m_db so error() can tell the
    // cause, and close() releases it.
    if (sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr) != SQLITE_OK) return false;
    sqlite3_extended_result_codes(m_db, 1);
    // Another process holding the write lock is waited for a little.
    sqlite3_busy_timeout(m_db, 2000);
    return true;
}

void SqliteDatabase::close() {
    // With statements still unfinalized, close_v2 puts off the real closing until the last of them
    // is finalized.
    if (m_db) sqlite3_close_v2(m_db);
    m_db = nullptr;
}

bool SqliteDatabase::exec(const std::string& sql) {
    return m_db && sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

int SqliteDatabase::errorCode() const {
    return m_db ? sqlite3_extended_errcode(m_db) : SQLITE_CANTOPEN;
}

// A read-write open can fall back to reading when the file is write-protected, so a successful
// open() does not prove that writes will work.
bool SqliteDatabase::readOnly() const { return m_db && sqlite3_db_readonly(m_db, "main") == 1; }

std::string SqliteDatabase::error() const {
    if (!m_db) return "the file could not be opened";
    std::string text = sqlite3_errmsg(m_db);
    // SQLite's words for a file it could not open or read name no cause (too many files open, a
    // permission): the system's follow.
    const int primary = sqlite3_extended_errcode(m_db) & 0xff;
    // The low byte of an extended code is the primary one: SQLITE_IOERR_READ, 266, gives 10,
    // SQLITE_IOERR.
    const int system = sqlite3_system_errno(m_db);
    if ((primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR) && system != 0)
        text += std::string(": ") + std::strerror(system);
    return text;
}

std::string sqlName(const std::string& name) { return "\"" + name + "\""; }

}  // namespace Plendra
