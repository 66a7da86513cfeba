// Store files from outside: tables of the store's names holding any rows,
// typed or not, in range or not, referring anywhere, link tables too, now and
// then under a version or with a table the store refuses. Opening either refuses
// the file or loads it; every object and relationship is then touched, and
// the project names go through the unique-name rule. Nothing may crash.
#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Store/ObjectContext.h"
#include "Store/ProjectManager.h"
#include "Store/StoreEntities.h"
#include "Store/StoreSchema.h"

using namespace Plendra;

namespace {

struct Input {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool more() const { return at < size; }
    uint8_t byte() { return at < size ? data[at++] : 0; }
    int64_t number() {
        int64_t v = 0;
        for (int i = 0; i < 1 + byte() % 8; ++i) v = (v << 8) | byte();
        return (byte() & 1) ? -v : v;
    }
};

void bindAny(sqlite3_stmt* s, int column, Input& in) {
    switch (in.byte() % 6) {
        case 0:
            sqlite3_bind_null(s, column);
            break;
        case 1:
        case 2:
            sqlite3_bind_int64(s, column, in.number() % 64);
            break;
        case 3:
            sqlite3_bind_double(s, column, double(in.number()) / 7.0);
            break;
        case 4: {
            std::string text;
            for (int n = in.byte() % 12; n > 0; --n)
                text += char(in.byte() % 3 ? '.' : '0' + in.byte() % 10);
            sqlite3_bind_text(s, column, text.data(), int(text.size()), SQLITE_TRANSIENT);
            break;
        }
        default:
            sqlite3_bind_int64(s, column, in.number());
    }
}

void writeFile(const std::string& path, Input& in) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return;
    const auto& schema = storeSchema();
    // Mostly the store's own version and tables; now and then a version it refuses or one
    // table without its last column.
    const uint8_t form = in.byte();
    const int version = form % 8 != 7 ? kStoreVersion : int(form / 8 % 4) - 1;
    const size_t shortTable = form % 5 == 4 ? in.byte() % schema.size() : schema.size();
    std::string ddl = "PRAGMA user_version = " + std::to_string(version) + ";";
    std::vector<size_t> columns;
    std::vector<std::string> links;
    for (size_t i = 0; i < schema.size(); ++i) {
        const auto& e = schema[i];
        auto made = storeColumns(e);
        if (i == shortTable && !made.empty()) made.pop_back();
        columns.push_back(made.size() + 1);
        ddl += "CREATE TABLE " + sqlName(e.name) + " (id INTEGER PRIMARY KEY";
        for (const auto& c : made) ddl += ", " + sqlName(c.name);
        ddl += ");";
        for (const auto& r : e.relationships)
            if (r.ownsLinkTable) {
                ddl += "CREATE TABLE " + sqlName(r.linkTable) + " (owner, member);";
                links.push_back(sqlName(r.linkTable));
            }
    }
    sqlite3_exec(db, ddl.c_str(), nullptr, nullptr, nullptr);
    while (in.more()) {
        // A row of an entity's table or of a link table, any values.
        const uint8_t pick = in.byte();
        std::string sql;
        size_t count = 2;
        if (pick & 0x80 && !links.empty()) {
            sql = "INSERT INTO " + links[pick % links.size()] + " VALUES (?, ?)";
        } else {
            const size_t i = pick % schema.size();
            const auto& e = schema[i];
            count = columns[i];
            sql = "INSERT OR IGNORE INTO " + sqlName(e.name) + " VALUES (?";
            for (size_t k = 1; k < count; ++k) sql += ", ?";
            sql += ")";
        }
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK) {
            for (size_t i = 0; i < count; ++i) bindAny(s, int(i) + 1, in);
            sqlite3_step(s);
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A memory-backed folder where there is one: every input is a file of its own.
    static const std::string path =
        std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/plendra-store-fuzz-" +
        std::to_string(getpid()) + ".sqlite";
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path + suffix).c_str());
    Input in{data, size};
    writeFile(path, in);
    auto opened = ObjectContext::open(path);
    if (opened.context) {
        auto& context = *opened.context;
        for (const auto& e : storeSchema()) {
            auto all = context.fetchAllObjects(e.index);
            if (!all) continue;
            for (auto* o : *all)
                for (size_t r = 0; r < e.relationships.size(); ++r) {
                    if (e.relationships[r].toMany)
                        (void)context, (void)o->toMany(r).size();
                    else
                        (void)o->toOne(r);
                }
        }
        ProjectManager names(path);
        if (auto projects = context.fetchAll<TessaroProject>()) {
            names.tessaroProjects = *projects;
            for (auto* p : *projects) (void)names.uniqueProjectName(p->name().value_or(""));
        }
        context.save();
    }
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path + suffix).c_str());
    return 0;
}
