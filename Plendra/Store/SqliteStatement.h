#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>

#include "Store/StoreValue.h"

namespace Plendra {

// A prepared statement; values are only ever bound, never spliced into SQL.
class SqliteStatement {
public:
    SqliteStatement() = default;
    SqliteStatement(sqlite3* db, const std::string& sql);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool valid() const { return m_statement != nullptr; }
    void reset();
    // Back to the start with the values bound kept, for a statement whose
    // every value is bound again before the next step.
    void rewind();
    void bind(int index, const StoreValue& value);
    // Text and bytes bound without a copy: the value must stay unchanged until
    // the statement is stepped and bound again.
    void bindUncopied(int index, const StoreValue& value);
    void bind(int index, int64_t value);
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step();
    // Steps to the end; true when it finished without error.
    bool run();

    int columnCount() const;
    StoreValue column(int index) const;
    int64_t columnInt(int index) const;
    double columnDouble(int index) const;
    int columnType(int index) const;

private:
    sqlite3_stmt* m_statement = nullptr;
};

// An open database connection.
class SqliteDatabase {
public:
    SqliteDatabase() = default;
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Opens an existing file (create false) or makes it; false with error().
    bool open(const std::string& path, bool create);
    void close();
    sqlite3* handle() const { return m_db; }
    // The extended code of the last failure.
    int errorCode() const;
    // Opened for reading only (the file may not be written).
    bool readOnly() const;
    // Runs fixed SQL text (schema, pragmas, transaction control).
    bool exec(const std::string& sql);
    std::string error() const;

private:
    sqlite3* m_db = nullptr;
};

// Quotes a name from the schema table as an SQL identifier.
std::string sqlName(const std::string& name);

}  // namespace Plendra
