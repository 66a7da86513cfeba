#include "Store/ObjectContext.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "Store/ObjectContextKept.h"
#include "Store/ObjectContextOwn.h"
#include "Store/StoreSchema.h"

namespace Plendra {

// Prepared statements, made once per text; the texts come from the schema only.
struct ObjectContext::Statements {
    sqlite3* db = nullptr;
    std::unordered_map<std::string, SqliteStatement> cache;

    SqliteStatement* get(const std::string& sql) {
        auto it = cache.find(sql);
        if (it == cache.end()) {
            SqliteStatement statement(db, sql);
            if (!statement.valid()) return nullptr;
            it = cache.emplace(sql, std::move(statement)).first;
        }
        it->second.reset();
        return &it->second;
    }
    // The schema's own texts live as long as the program, so their address
    // finds them without hashing the text for every row. Each of their values
    // is bound again for every row, so the old ones are not cleared.
    std::unordered_map<const std::string*, SqliteStatement*> bySchemaText;
    SqliteStatement* schema(const std::string& sql) {
        auto it = bySchemaText.find(&sql);
        if (it != bySchemaText.end()) {
            it->second->rewind();
            return it->second;
        }
        SqliteStatement* made = get(sql);
        if (made) bySchemaText.emplace(&sql, made);
        return made;
    }
};

namespace {

std::string columnList(const EntityDescription& e) {
    std::string list = "id";
    for (const auto& c : storeColumns(e)) list += ", " + sqlName(c.name);
    return list;
}

// A new file's rows go this many to a statement, which spares SQLite the work
// of a statement for each row.
constexpr size_t kRowsPerInsert = 32;
constexpr size_t kLinksPerInsert = 128;

// "(?, ?), (?, ?)": the marks of rows of the width, numbered in their order.
// Marks without numbers spare SQLite a search of the numbers for each of them.
std::string valueRows(size_t width, size_t rows) {
    std::string marks;
    for (size_t r = 0; r < rows; ++r) {
        marks += r ? ", (" : "(";
        for (size_t c = 0; c < width; ++c) marks += c ? ", ?" : "?";
        marks += ")";
    }
    return marks;
}

// The texts of each entity's row statements, made once.
struct EntitySql {
    std::string insert, insertMany, update, remove;
};

const EntitySql& entitySql(size_t entityIndex) {
    static const auto* all = [] {
        auto* texts = new std::vector<EntitySql>();
        for (const auto& e : storeSchema()) {
            const auto& columns = storeColumns(e);
            EntitySql sql;
            std::string sets;
            for (size_t i = 0; i < columns.size(); ++i) {
                if (columns[i].role == StoreColumn::Role::Order) continue;
                sets += (sets.empty() ? "" : ", ") + sqlName(columns[i].name) + " = ?" +
                        std::to_string(i + 2);
            }
            std::string list = "id";
            for (const auto& c : columns) list += ", " + sqlName(c.name);
            const std::string into = "INSERT INTO " + sqlName(e.name) + " (" + list + ") VALUES ";
            sql.insert = into + valueRows(columns.size() + 1, 1);
            sql.insertMany = into + valueRows(columns.size() + 1, kRowsPerInsert);
            if (!sets.empty())
                sql.update = "UPDATE " + sqlName(e.name) + " SET " + sets + " WHERE id = ?1";
            sql.remove = "DELETE FROM " + sqlName(e.name) + " WHERE id = ?1";
            texts->push_back(std::move(sql));
        }
        return texts;
    }();
    return (*all)[entityIndex];
}

// The texts of each relationship's link and order statements, made once.
struct RelationshipSql {
    std::string clearLinks, addLink, addLinks, setOrder;
};

const RelationshipSql& relationshipSql(size_t entityIndex, size_t relationship) {
    static const auto* all = [] {
        const auto& schema = storeSchema();
        auto* texts = new std::vector<std::vector<RelationshipSql>>(schema.size());
        for (const auto& e : schema)
            for (const auto& r : e.relationships) {
                RelationshipSql sql;
                if (r.hasLinkTable) {
                    sql.clearLinks = "DELETE FROM " + sqlName(r.linkTable) + " WHERE owner = ?1";
                    const std::string into =
                        "INSERT INTO " + sqlName(r.linkTable) + " (owner, member) VALUES ";
                    sql.addLink = into + valueRows(2, 1);
                    sql.addLinks = into + valueRows(2, kLinksPerInsert);
                } else if (r.ordered) {
                    sql.setOrder = "UPDATE " + sqlName(schema[r.target].name) + " SET " +
                                   sqlName(r.name + "Order") + " = ?2 WHERE id = ?1";
                }
                (*texts)[e.index].push_back(std::move(sql));
            }
        return texts;
    }();
    return (*all)[entityIndex][relationship];
}

std::string selectAllSql(const EntityDescription& e) {
    return "SELECT " + columnList(e) + " FROM " + sqlName(e.name) + " ORDER BY id";
}

std::string selectOneSql(const EntityDescription& e) {
    return "SELECT " + columnList(e) + " FROM " + sqlName(e.name) + " WHERE id = ?1";
}

// The range the table's checks give an integer of the kind.
bool inColumnRange(AttributeKind kind, int64_t i) {
    switch (kind) {
        case AttributeKind::Int16:
            return i >= -32768 && i <= 32767;
        case AttributeKind::Int32:
            return i >= INT32_MIN && i <= INT32_MAX;
        case AttributeKind::Bool:
            return i == 0 || i == 1;
        default:
            return true;
    }
}

// Checks one stored value as the table's checks do (its type, and the range of
// the small integers) and, given a place for it, reads it there. The column's
// type is asked once and numbers are read without a variant copy.
bool takeValue(const SqliteStatement& row, int column, AttributeKind kind, StoreValue* out) {
    const int type = row.columnType(column);
    switch (kind) {
        case AttributeKind::Int16:
        case AttributeKind::Int32:
        case AttributeKind::Int64:
        case AttributeKind::Bool: {
            if (type != SQLITE_INTEGER) return false;
            const int64_t i = row.columnInt(column);
            if (!inColumnRange(kind, i)) return false;
            if (out) *out = i;
            return true;
        }
        case AttributeKind::Float:
        case AttributeKind::Double:
        case AttributeKind::Decimal:
        case AttributeKind::Date:
            if (type == SQLITE_NULL && kind == AttributeKind::Date) {
                if (out) *out = std::monostate{};
                return true;
            }
            if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) return false;
            if (out) *out = row.columnDouble(column);
            return true;
        case AttributeKind::String:
            if (type != SQLITE_NULL && type != SQLITE_TEXT) return false;
            if (out) *out = row.column(column);
            return true;
        case AttributeKind::Binary:
            if (type != SQLITE_NULL && type != SQLITE_BLOB) return false;
            if (out) *out = row.column(column);
            return true;
        case AttributeKind::OptionalInt:
            if (type != SQLITE_NULL && type != SQLITE_INTEGER) return false;
            if (out) {
                if (type == SQLITE_NULL)
                    *out = std::monostate{};
                else
                    *out = row.columnInt(column);
            }
            return true;
    }
    return false;
}

// What the table's checks ask of a value of the kind: the stored type each value binds as, and
// the range of the small integers.
bool meetsColumnCheck(AttributeKind kind, const StoreValue& value) {
    const bool null = std::holds_alternative<std::monostate>(value);
    const auto* i = std::get_if<int64_t>(&value);
    const bool real = std::holds_alternative<double>(value);
    switch (kind) {
        case AttributeKind::Int16:
        case AttributeKind::Int32:
        case AttributeKind::Int64:
        case AttributeKind::Bool:
            return i && inColumnRange(kind, *i);
        case AttributeKind::OptionalInt:
            return null || i;
        case AttributeKind::Float:
        case AttributeKind::Double:
        case AttributeKind::Decimal:
            return real || i;
        case AttributeKind::Date:
            return null || real || i;
        case AttributeKind::String:
            return null || std::holds_alternative<std::string>(value);
        case AttributeKind::Binary:
            return null || std::holds_alternative<std::vector<uint8_t>>(value);
    }
    return false;
}

}  // namespace

ObjectContext::ObjectContext() : m_statements(std::make_unique<Statements>()) {
    m_objects.resize(storeSchema().size());
    m_nextId.assign(storeSchema().size(), 1);
}

ObjectContext::~ObjectContext() {
    m_statements.reset();  // statements go before their connection
}

void ObjectContext::fail(const std::string& error) { m_lastError = error; }

ObjectContext::OpenResult ObjectContext::open(const std::string& path) {
    OpenResult result;
    std::unique_ptr<ObjectContext> context(new ObjectContext());
    if (context->openFile(path, result)) result.context = std::move(context);
    return result;
}

namespace {

const char* const kFolderNotWritable = "The store folder cannot be written.";
const char* const kInUse = "The store file is in use by another program.";

// The folder a new file, its journal and its shared-memory file go to.
bool folderWritable(const std::string& folder) {
    return ::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

std::string ObjectContext::readFailure(const std::string& folder) const {
    const int code = m_db.errorCode();
    switch (code & 0xff) {
        case SQLITE_NOTADB:
            return "The store file is not a project store.";
        case SQLITE_CORRUPT:
            return "The store file is damaged.";
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            // In WAL mode even a read makes the -shm file beside the store.
            if (code == SQLITE_READONLY_DIRECTORY || !folderWritable(folder))
                return kFolderNotWritable;
            return "The store file cannot be read.";
        case SQLITE_IOERR:
            return "The store file cannot be read.";
        // Held by another program: the file may be whole, and is never to be taken for no store.
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return kInUse;
        default:
            return "The store file is not a project store.";
    }
}

bool ObjectContext::openFile(const std::string& path, OpenResult& result) {
    m_path = path;
    const std::string folder = std::filesystem::path(path).parent_path().string();
    auto refuse = [&](const std::string& what, const std::string& reason) {
        result.error = what;
        result.reason = reason;
        result.userInfo = "{path = " + path + "; reason = " + reason + "}";
        m_statements->bySchemaText.clear();
        m_statements->cache.clear();
        m_db.close();
        return false;
    };
    std::error_code ec;
    bool exists = std::filesystem::exists(path, ec);
    // The designer's store on a disk not mounted: one made through the link would hide it.
    if (!exists && std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec))) {
        const auto named = std::filesystem::read_symlink(path, ec);
        return refuse("The store file is a link to a file that is not there.",
                      "the link names " + named.string());
    }
    if (!exists) {
        auto parent = std::filesystem::path(path).parent_path();
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    }
    if (!m_db.open(path, !exists)) {
        if (!folderWritable(folder))
            return refuse(kFolderNotWritable, "folder " + folder + ": " + m_db.error());
        return refuse("The store file could not be opened.", m_db.error());
    }
    m_statements->db = m_db.handle();
    // SQLite falls back to reading a file it may not write; every save would then fail.
    if (m_db.readOnly())
        return refuse("The store file cannot be written.", "the file is read-only");

    auto scalar = [&](const std::string& sql, int64_t& out) {
        auto* s = m_statements->get(sql);
        if (!s || s->step() != SQLITE_ROW) return false;
        out = s->columnInt(0);
        s->reset();
        return true;
    };
    // Reading the version and the tables changes nothing in the file; only a
    // file found good (or a new one) is switched to WAL below.
    int64_t version = 0;
    if (!scalar("PRAGMA user_version", version)) {
        std::string why = readFailure(folder);
        return refuse(why, (why == kFolderNotWritable ? "folder " + folder + ": " : std::string()) +
                               m_db.error());
    }
    if (version > kStoreVersion)
        return refuse("The store file was written by a newer version of the app.",
                      "version " + std::to_string(version));
    // The version is a signed number; no step of the migration starts below zero.
    if (version < 0)
        return refuse("The store file is not a project store.",
                      "version " + std::to_string(version));
    int64_t tables = 0;
    if (!scalar("SELECT count(*) FROM sqlite_master", tables))
        return refuse(readFailure(folder), m_db.error());
    if (version == 0 && tables != 0)
        return refuse("The store file is not a project store.", "unknown tables, no version");

    if (version == kStoreVersion) {
        for (const auto& e : storeSchema()) {
            std::set<std::string> expected{"id"}, found;
            for (const auto& c : storeColumns(e)) expected.insert(c.name);
            auto* s = m_statements->get("SELECT name FROM pragma_table_info(?1)");
            s->bind(1, StoreValue(e.name));
            while (s->step() == SQLITE_ROW) found.insert(std::get<std::string>(s->column(0)));
            s->reset();
            if (found != expected)
                return refuse("The store file is damaged.", "table " + e.name + " differs");
        }
        std::string reason;
        if (!checkStoredRows(reason)) return refuse("The store file is damaged.", reason);
        // The rows' pass reads no index: a damaged index page opened as a good file, and a
        // project's areas then read back as none.
        std::string what;
        if (!checkPages(folder, what, reason)) return refuse(what, reason);
    }

    auto notOpened = [&] {
        return readFailure(folder) == kInUse ? kInUse : "The store file could not be opened.";
    };
    if (!m_db.exec(kFileSettings)) return refuse(notOpened(), m_db.error());
    {
        auto* s = m_statements->get(kLogMode);
        std::string mode;
        if (s && s->step() == SQLITE_ROW) {
            StoreValue answer = s->column(0);
            if (auto* text = std::get_if<std::string>(&answer)) mode = *text;
        }
        if (s) s->reset();
        if (mode != "wal") return refuse(notOpened(), m_db.error());
    }
    if (version < kStoreVersion && !migrate(version))
        return refuse("The store file could not be brought up to date.", m_db.error());
    m_emptyFile = version == 0;

    // The rows' check found the top ids of a current file.
    if (version != kStoreVersion)
        for (const auto& e : storeSchema()) {
            int64_t top = 0;
            if (!scalar("SELECT coalesce(max(id), 0) FROM " + sqlName(e.name), top))
                return refuse("The store file is damaged.", m_db.error());
            // The app numbers rows from 1 up: the top id leaves no next one in a file it wrote.
            if (top == std::numeric_limits<int64_t>::max())
                return refuse("The store file is damaged.", "rows of " + e.name + " out of range");
            m_nextId[e.index] = top + 1;
        }
    return true;
}

// Every row meets its table's checks and every reference finds its row. Read
// here in one pass per table, which costs a fraction of SQLite evaluating the
// checks' text and its own reference check; the verdict is the same.
bool ObjectContext::checkStoredRows(std::string& reason) {
    const auto& schema = storeSchema();
    std::vector<std::vector<int64_t>> ids(schema.size());
    // Where each reference is stored, so a broken one can be named.
    struct Reference {
        size_t entity;
        int64_t id;
        size_t from;
        int64_t fromId;
        const std::string* via;  // the relationship or the link table
    };
    std::vector<Reference> references;
    for (const auto& e : schema) {
        auto* s = m_statements->get(selectAllSql(e));
        if (!s) {
            reason = m_db.error();
            return false;
        }
        const auto& columns = storeColumns(e);
        auto& found = ids[e.index];
        bool good = true;
        int rc;
        while (good && (rc = s->step()) == SQLITE_ROW) {
            good = s->columnType(0) == SQLITE_INTEGER;
            found.push_back(s->columnInt(0));
            for (size_t i = 0; good && i < columns.size(); ++i) {
                const auto& c = columns[i];
                const int col = int(i) + 1;
                if (c.role == StoreColumn::Role::Attribute) {
                    good = takeValue(*s, col, e.attributes[c.index].kind, nullptr);
                    continue;
                }
                const int type = s->columnType(col);
                good = type == SQLITE_NULL || type == SQLITE_INTEGER;
                if (type == SQLITE_INTEGER && c.role == StoreColumn::Role::ToOne) {
                    const auto& r = e.relationships[c.index];
                    references.push_back(
                        {r.target, s->columnInt(col), e.index, found.back(), &r.name});
                }
            }
        }
        s->reset();
        // The app numbers rows from 1 up: the top id leaves no next one in a file it wrote.
        if (good && !found.empty() && found.back() == std::numeric_limits<int64_t>::max())
            good = false;
        if (!good) {
            reason = "rows of " + e.name + " out of range";
            return false;
        }
        if (rc != SQLITE_DONE) {
            reason = m_db.error();
            return false;
        }
        m_nextId[e.index] = found.empty() ? 1 : found.back() + 1;
    }
    for (const auto& e : schema)
        for (const auto& r : e.relationships) {
            if (!r.ownsLinkTable) continue;
            auto* s = m_statements->get("SELECT " + std::string(kLinkOwner) + ", " +
                                        std::string(kLinkMember) + " FROM " + sqlName(r.linkTable));
            bool good = s != nullptr;
            int rc = SQLITE_DONE;
            while (good && (rc = s->step()) == SQLITE_ROW) {
                good = s->columnType(0) == SQLITE_INTEGER && s->columnType(1) == SQLITE_INTEGER;
                const int64_t owner = s->columnInt(0), member = s->columnInt(1);
                references.push_back({e.index, owner, e.index, owner, &r.linkTable});
                references.push_back({r.target, member, e.index, owner, &r.linkTable});
            }
            if (s) s->reset();
            if (!good || rc != SQLITE_DONE) {
                reason = "links " + r.linkTable;
                return false;
            }
        }
    for (const auto& ref : references)
        if (!std::binary_search(ids[ref.entity].begin(), ids[ref.entity].end(), ref.id)) {
            reason = "broken reference: " + schema[ref.from].name + " " +
                     std::to_string(ref.fromId) + " (" + *ref.via + ") names " +
                     schema[ref.entity].name + " " + std::to_string(ref.id) +
                     ", which is not in the file";
            return false;
        }
    return true;
}

bool ObjectContext::checkPages(const std::string& folder, std::string& what, std::string& reason) {
    what = "The store file is damaged.";
    auto* s = m_statements->get("PRAGMA quick_check(1)");
    if (!s) {
        what = readFailure(folder);
        reason = m_db.error();
        return false;
    }
    std::string found;
    const int rc = s->step();
    if (rc != SQLITE_ROW) {
        // Held by another program, or pages that do not read at all.
        what = readFailure(folder);
        reason = m_db.error();
        s->reset();
        return false;
    }
    const StoreValue answer = s->column(0);
    if (const auto* text = std::get_if<std::string>(&answer)) found = *text;
    s->reset();
    if (found == "ok") return true;
    std::replace(found.begin(), found.end(), '\n', ' ');
    reason = found.empty() ? std::string("the file's pages do not read") : found;
    return false;
}

// Each step takes the file one version up; all of them run in one transaction.
bool ObjectContext::migrate(int64_t from) {
    using Step = std::function<bool(SqliteDatabase&)>;
    static const std::vector<Step> steps = {
        // 0 -> 1: a new file gets the tables.
        [](SqliteDatabase& db) {
            for (const auto& sql : storeSchemaStatements())
                if (!db.exec(sql)) return false;
            return true;
        },
    };
    if (!m_db.exec("BEGIN IMMEDIATE")) return false;
    for (auto v = from; v < kStoreVersion; ++v) {
        if (!steps[size_t(v)](m_db)) {
            m_db.exec("ROLLBACK");
            return false;
        }
    }
    if (!m_db.exec("PRAGMA user_version = " + std::to_string(kStoreVersion)) ||
        !m_db.exec("COMMIT")) {
        m_db.exec("ROLLBACK");
        return false;
    }
    return true;
}

StoreObject* ObjectContext::insertObject(size_t entityIndex) {
    if (entityIndex >= m_objects.size()) return nullptr;
    auto object = storeSchema()[entityIndex].make();
    object->m_context = this;
    object->m_state = StoreObject::State::Inserted;
    object->m_id = m_nextId[entityIndex]++;
    StoreObject* raw = object.get();
    m_objects[entityIndex].emplace(raw->m_id, std::move(object));
    m_inserted.push_back(raw);
    if (m_own) {
        m_own->inserted.insert(raw);
        m_own->touched.insert(raw);
    }
    return raw;
}

StoreObject* ObjectContext::materialize(size_t entityIndex, const SqliteStatement& row) {
    const auto& e = storeSchema()[entityIndex];
    auto object = e.make();
    object->m_context = this;
    object->m_state = StoreObject::State::Committed;
    object->m_id = row.columnInt(0);
    const auto& columns = storeColumns(e);
    for (size_t i = 0; i < columns.size(); ++i) {
        const auto& c = columns[i];
        int col = int(i) + 1;
        if (c.role == StoreColumn::Role::Attribute) {
            if (!takeValue(row, col, e.attributes[c.index].kind, &object->m_values[c.index])) {
                fail("a stored " + e.name + " holds a bad " + c.name);
                return nullptr;
            }
        } else if (c.role == StoreColumn::Role::ToOne) {
            auto& slot = object->m_slots[c.index];
            int type = row.columnType(col);
            if (type == SQLITE_INTEGER) {
                slot.oneId = row.columnInt(col);
                slot.oneResolved = false;
            } else if (type != SQLITE_NULL) {
                fail("a stored " + e.name + " holds a bad " + c.name);
                return nullptr;
            }
        }
    }
    for (size_t r = 0; r < e.relationships.size(); ++r)
        if (e.relationships[r].toMany) object->m_slots[r].manyLoaded = false;
    StoreObject* raw = object.get();
    m_objects[entityIndex].emplace(raw->m_id, std::move(object));
    return raw;
}

std::optional<std::vector<StoreObject*>> ObjectContext::fetchAllObjects(size_t entityIndex) {
    if (entityIndex >= m_objects.size()) return std::nullopt;
    const auto& e = storeSchema()[entityIndex];
    auto* s = m_statements->get(selectAllSql(e));
    if (!s) {
        fail(m_db.error());
        return std::nullopt;
    }
    std::vector<StoreObject*> out;
    int rc;
    while ((rc = s->step()) == SQLITE_ROW) {
        int64_t id = s->columnInt(0);
        auto it = m_objects[entityIndex].find(id);
        StoreObject* o =
            it != m_objects[entityIndex].end() ? it->second.get() : materialize(entityIndex, *s);
        if (!o) {
            s->reset();
            return std::nullopt;
        }
        if (!o->isDeleted()) out.push_back(o);
    }
    s->reset();
    if (rc != SQLITE_DONE) {
        fail(m_db.error());
        return std::nullopt;
    }
    for (auto* o : m_inserted)
        if (o->m_entityIndex == entityIndex && o->m_state == StoreObject::State::Inserted)
            out.push_back(o);
    return out;
}

StoreObject* ObjectContext::objectWithID(size_t entityIndex, int64_t id) {
    auto& map = m_objects[entityIndex];
    auto it = map.find(id);
    if (it != map.end()) return it->second->isDeleted() ? nullptr : it->second.get();
    auto* s = m_statements->get(selectOneSql(storeSchema()[entityIndex]));
    if (!s) return nullptr;
    s->bind(1, id);
    StoreObject* o = s->step() == SQLITE_ROW ? materialize(entityIndex, *s) : nullptr;
    s->reset();
    return o;
}

// Rows of the entity not in memory yet, read whole: one by one when they are
// few, else in one pass over the table.
void ObjectContext::materializeMissing(size_t entityIndex, std::vector<int64_t>& ids) {
    constexpr size_t kReadOneByOne = 8;
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    if (ids.size() <= kReadOneByOne) {
        for (int64_t id : ids) objectWithID(entityIndex, id);
        return;
    }
    auto* s = m_statements->get(selectAllSql(storeSchema()[entityIndex]));
    if (!s) return;
    auto next = ids.begin();
    while (next != ids.end() && s->step() == SQLITE_ROW) {
        const int64_t id = s->columnInt(0);
        while (next != ids.end() && *next < id) ++next;
        if (next == ids.end() || *next != id) continue;
        materialize(entityIndex, *s);
        ++next;
    }
    s->reset();
}

// One query reads the members' ids, for this owner and every other owner in
// memory whose set was not read yet (touching one fixture's channels reads
// every loaded fixture's); members not in memory yet are then read whole, each
// row once. Members read before are kept as they are.
void ObjectContext::loadMembers(const StoreObject& owner, size_t relationship) {
    const auto& schema = storeSchema();
    const auto& r = owner.entity().relationships[relationship];
    const auto& target = schema[r.target];
    if (!r.hasLinkTable && r.inverse < 0) return;
    auto& owners = m_objects[owner.m_entityIndex];
    std::vector<StoreObject*> batch;
    for (const auto& [id, o] : owners) {
        const auto& slot = o->m_slots[relationship];
        if (o.get() == &owner || (!slot.manyLoaded && !o->isDeleted())) batch.push_back(o.get());
    }
    if (batch.empty()) return;
    for (auto* o : batch) {
        auto& slot = o->m_slots[relationship];
        slot.manyLoaded = true;
        slot.loading = true;
        slot.clearMany();
    }
    const bool several = batch.size() > 1;
    std::string sql;
    if (r.hasLinkTable) {
        const std::string key = r.ownsLinkTable ? kLinkOwner : kLinkMember;
        const std::string member = r.ownsLinkTable ? kLinkMember : kLinkOwner;
        sql = "SELECT " + member + ", " + key + " FROM " + sqlName(r.linkTable) +
              (several ? "" : " WHERE " + key + " = ?1") + " ORDER BY rowid";
    } else {
        const std::string key = sqlName(target.relationships[size_t(r.inverse)].name);
        sql = "SELECT id, " + key + " FROM " + sqlName(target.name) + " WHERE " + key +
              (several ? " IS NOT NULL" : " = ?1");
        sql += r.ordered ? " ORDER BY " + sqlName(r.name + "Order") + ", id" : " ORDER BY id";
    }
    struct Link {
        int64_t member;
        StoreObject* owner;
    };
    std::vector<Link> links;
    std::vector<int64_t> missing;
    auto& members = m_objects[r.target];
    bool readAll = false;
    if (auto* s = m_statements->get(sql)) {
        if (!several) s->bind(1, batch.front()->m_id);
        int rc = SQLITE_ROW;
        while ((rc = s->step()) == SQLITE_ROW) {
            StoreObject* whose = batch.front();
            if (several) {
                auto it = owners.find(s->columnInt(1));
                if (it == owners.end() || !it->second->m_slots[relationship].loading) continue;
                whose = it->second.get();
            }
            const int64_t member = s->columnInt(0);
            links.push_back({member, whose});
            if (!members.count(member)) missing.push_back(member);
        }
        readAll = rc == SQLITE_DONE;
        s->reset();
    }
    if (!readAll) {
        fail("The file could not be read: " + m_db.error());
        if (r.hasLinkTable)
            for (auto* o : batch) m_partlyRead.insert({o, relationship});
    }
    if (!missing.empty()) materializeMissing(r.target, missing);
    for (auto* o : batch) o->m_slots[relationship].loading = false;
    for (const auto& link : links) {
        auto it = members.find(link.member);
        if (it == members.end() || it->second->isDeleted()) continue;
        StoreObject* m = it->second.get();
        if (!r.hasLinkTable) {
            // A member moved elsewhere in memory is no longer one of ours.
            const auto& slot = m->m_slots[size_t(r.inverse)];
            if (slot.oneResolved && slot.one != link.owner) continue;
        }
        // Each link or member row names its owner once, so no member comes twice.
        link.owner->m_slots[relationship].add(m);
    }
}

void ObjectContext::registerUpdated(StoreObject* object) { m_updated.push_back(object); }

void ObjectContext::registerLinkChange(StoreObject* owner, size_t relationship) {
    m_linkChanges.insert({owner, relationship});
    if (m_own) m_own->links.insert({owner, relationship});
}

bool ObjectContext::hasChanges() const {
    return !m_inserted.empty() || !m_updated.empty() || !m_deleted.empty() ||
           !m_linkChanges.empty();
}

void ObjectContext::collectDeletion(StoreObject* object, std::vector<StoreObject*>& doomed,
                                    std::unordered_set<const StoreObject*>& seen) {
    if (!seen.insert(object).second) return;
    doomed.push_back(object);
    const auto& e = object->entity();
    for (size_t r = 0; r < e.relationships.size(); ++r) {
        const auto& rel = e.relationships[r];
        if (!rel.toMany || rel.deleteRule != DeleteRule::Cascade) continue;
        for (auto* m : std::vector<StoreObject*>(object->toMany(r)))
            collectDeletion(m, doomed, seen);
    }
}

void ObjectContext::deleteObject(StoreObject* object) {
    if (!object || object->m_context != this || object->isDeleted()) return;
    std::vector<StoreObject*> doomed;
    std::unordered_set<const StoreObject*> seen;
    collectDeletion(object, doomed, seen);
    for (auto* d : doomed) noteOwnChange(d);
    const auto& schema = storeSchema();
    for (auto* d : doomed) {
        const auto& e = d->entity();
        for (size_t r = 0; r < e.relationships.size(); ++r) {
            const auto& rel = e.relationships[r];
            if (!rel.toMany) {
                StoreObject* target = d->toOne(r);
                if (target && rel.inverse >= 0) target->rawRemove(size_t(rel.inverse), d);
                continue;
            }
            for (auto* m : std::vector<StoreObject*>(d->toMany(r))) {
                if (seen.count(m)) continue;
                if (rel.inverse < 0) continue;
                const auto& inverse = schema[rel.target].relationships[size_t(rel.inverse)];
                if (inverse.toMany)
                    m->rawRemove(size_t(rel.inverse), d);
                else if (m->toOne(size_t(rel.inverse)) == d)
                    m->setToOne(size_t(rel.inverse), nullptr);
            }
        }
        // References without an inverse: to-ones and link sets of loaded objects.
        for (const auto& other : schema) {
            for (size_t r = 0; r < other.relationships.size(); ++r) {
                const auto& rel = other.relationships[r];
                if (rel.inverse >= 0 || rel.target != e.index) continue;
                for (auto& [id, o] : m_objects[other.index]) {
                    if (o->isDeleted()) continue;
                    auto& slot = o->m_slots[r];
                    if (rel.toMany) {
                        if (slot.manyLoaded) o->rawRemove(r, d);
                    } else if ((slot.oneResolved && slot.one == d) ||
                               (!slot.oneResolved && slot.oneId == d->m_id)) {
                        o->setToOne(r, nullptr);
                    }
                }
            }
        }
        if (d->m_state == StoreObject::State::Inserted) {
            d->m_state = StoreObject::State::Gone;
            m_inserted.erase(std::find(m_inserted.begin(), m_inserted.end(), d));
        } else {
            d->m_state = StoreObject::State::Deleted;
            m_deleted.push_back(d);
        }
    }
}

StoreObject* ObjectContext::copyAttributes(const StoreObject& object) {
    StoreObject* copy = insertObject(object.m_entityIndex);
    const auto& e = object.entity();
    for (const auto& a : e.attributes) copy->setValueForKey(a.name, *object.valueForKey(a.name));
    return copy;
}

bool ObjectContext::writeChanges(bool checkValues) {
    m_namesUnwritten = false;
    // Places of the members of changed ordered sets: a new member's row is
    // written with its place, so only members already stored need an update.
    struct Place {
        size_t key;
        int64_t place;
        bool written = false;
    };
    std::unordered_map<const StoreObject*, std::vector<Place>> places;
    auto orderKey = [](size_t ownerEntity, size_t relationship) {
        return ownerEntity * 4096 + relationship;
    };
    for (const auto& [owner, r] : m_linkChanges) {
        if (owner->isDeleted()) continue;
        const auto& rel = owner->entity().relationships[r];
        if (rel.hasLinkTable || !rel.ordered) continue;
        int64_t place = 0;
        for (auto* m : owner->m_slots[r].many) {
            if (m->isDeleted()) continue;
            places[m].push_back({orderKey(owner->m_entityIndex, r), place++});
        }
    }
    // An update's statement has no order column: a stored member's place is written after
    // the rows, even when its row changed too.
    auto bindRow = [&](SqliteStatement& s, const StoreObject& o, int first, bool update = false) {
        const auto& columns = storeColumns(o.entity());
        for (size_t i = 0; i < columns.size(); ++i) {
            const auto& c = columns[i];
            int at = first + int(i);
            if (c.role == StoreColumn::Role::Attribute) {
                const auto& value = o.m_values[c.index];
                if (checkValues && !meetsColumnCheck(o.entity().attributes[c.index].kind, value))
                    return false;
                s.bindUncopied(at, value);
            } else if (c.role == StoreColumn::Role::ToOne) {
                const auto& slot = o.m_slots[c.index];
                if (!slot.oneResolved) {
                    s.bind(at, slot.oneId);
                    m_namesUnwritten = true;
                } else if (slot.one && !slot.one->isDeleted()) {
                    s.bind(at, slot.one->m_id);
                    if (!isWritten(slot.one)) m_namesUnwritten = true;
                } else {
                    s.bind(at, StoreValue());
                }
            } else if (!update) {
                int64_t place = 0;
                if (auto it = places.find(&o); it != places.end())
                    for (auto& p : it->second)
                        if (p.key == orderKey(c.ownerEntity, c.index)) {
                            place = p.place;
                            p.written = true;
                        }
                s.bind(at, place);
            }
        }
        return true;
    };
    auto wasWritten = [&](const StoreObject* m, size_t key) {
        auto it = places.find(m);
        if (it == places.end()) return false;
        for (const auto& p : it->second)
            if (p.key == key) return p.written;
        return false;
    };
    // A new file's rows of each entity go many to a statement; elsewhere one by one, in the
    // order they were made.
    const bool many = checkValues && manyRowsFit();
    std::vector<std::vector<StoreObject*>> rowsOf(many ? storeSchema().size() : 0);
    for (auto* o : m_inserted) {
        if (many) {
            rowsOf[o->m_entityIndex].push_back(o);
            continue;
        }
        auto* s = m_statements->schema(entitySql(o->m_entityIndex).insert);
        if (!s) return false;
        s->bind(1, o->m_id);
        if (!bindRow(*s, *o, 2) || !s->run()) return false;
    }
    for (size_t e = 0; e < rowsOf.size(); ++e) {
        const auto& rows = rowsOf[e];
        const int width = int(storeColumns(storeSchema()[e]).size()) + 1;
        size_t done = 0;
        for (; rows.size() - done >= kRowsPerInsert; done += kRowsPerInsert) {
            auto* s = m_statements->schema(entitySql(e).insertMany);
            if (!s) return false;
            for (size_t k = 0; k < kRowsPerInsert; ++k) {
                const int first = int(k) * width + 1;
                s->bind(first, rows[done + k]->m_id);
                if (!bindRow(*s, *rows[done + k], first + 1)) return false;
            }
            if (!s->run()) return false;
        }
        for (; done < rows.size(); ++done) {
            auto* s = m_statements->schema(entitySql(e).insert);
            if (!s) return false;
            s->bind(1, rows[done]->m_id);
            if (!bindRow(*s, *rows[done], 2) || !s->run()) return false;
        }
    }
    for (auto* o : m_updated) {
        if (o->m_state != StoreObject::State::Committed) continue;
        const auto& sql = entitySql(o->m_entityIndex).update;
        if (sql.empty()) continue;
        auto* s = m_statements->schema(sql);
        if (!s) return false;
        s->bind(1, o->m_id);
        if (!bindRow(*s, *o, 2, true) || !s->run()) return false;
    }
    using Links = std::vector<std::pair<int64_t, int64_t>>;
    std::map<const RelationshipSql*, Links> linksOf;
    auto addLinks = [&](const RelationshipSql& sql, Links& links) {
        const bool full = links.size() == kLinksPerInsert;
        for (size_t at = 0; at < links.size();) {
            auto* add = m_statements->schema(full ? sql.addLinks : sql.addLink);
            if (!add) return false;
            for (int k = 0; at < links.size() && (full || k == 0); ++at, k += 2) {
                add->bind(k + 1, links[at].first);
                add->bind(k + 2, links[at].second);
            }
            if (!add->run()) return false;
        }
        links.clear();
        return true;
    };
    for (const auto& [owner, r] : m_linkChanges) {
        if (owner->isDeleted()) continue;
        const auto& rel = owner->entity().relationships[r];
        const auto& members = owner->m_slots[r].many;
        const auto& sql = relationshipSql(owner->m_entityIndex, r);
        if (rel.hasLinkTable) {
            // An owner first written in this save has no stored links yet.
            if (owner->m_state != StoreObject::State::Inserted) {
                auto* clear = m_statements->schema(sql.clearLinks);
                if (!clear) return false;
                clear->bind(1, owner->m_id);
                if (!clear->run()) return false;
            }
            if (!isWritten(owner)) m_namesUnwritten = true;
            for (auto* m : members) {
                if (m->isDeleted()) continue;
                if (!isWritten(m)) m_namesUnwritten = true;
                if (many) {
                    // Kept in order: a set reads back in its links' order.
                    auto& waiting = linksOf[&sql];
                    waiting.push_back({owner->m_id, m->m_id});
                    if (waiting.size() == kLinksPerInsert && !addLinks(sql, waiting)) return false;
                    continue;
                }
                Links one{{owner->m_id, m->m_id}};
                if (!addLinks(sql, one)) return false;
            }
        } else if (rel.ordered) {
            int64_t place = 0;
            for (auto* m : members) {
                if (m->isDeleted()) continue;
                // New rows were written with their place.
                if (wasWritten(m, orderKey(owner->m_entityIndex, r))) {
                    ++place;
                    continue;
                }
                auto* order = m_statements->schema(sql.setOrder);
                if (!order) return false;
                order->bind(1, m->m_id);
                order->bind(2, place++);
                if (!order->run()) return false;
            }
        }
    }
    for (auto& [sql, links] : linksOf)
        if (!addLinks(*sql, links)) return false;
    for (auto* o : m_deleted) {
        auto* s = m_statements->schema(entitySql(o->m_entityIndex).remove);
        if (!s) return false;
        s->bind(1, o->m_id);
        if (!s->run()) return false;
    }
    return true;
}

// Whether this connection takes the statements of many rows.
bool ObjectContext::manyRowsFit() const {
    size_t widest = 0;
    for (const auto& e : storeSchema()) widest = std::max(widest, storeColumns(e).size() + 1);
    const int limit = sqlite3_limit(m_db.handle(), SQLITE_LIMIT_VARIABLE_NUMBER, -1);
    return limit > 0 && size_t(limit) >= widest * kRowsPerInsert &&
           size_t(limit) >= 2 * kLinksPerInsert;
}

// An object whose row this save writes.
bool ObjectContext::isWritten(const StoreObject* o) const {
    return o->m_context == this && o->m_state == StoreObject::State::Inserted;
}

// A new file's first save only inserts. The indexes of its large tables are
// built once after the rows, its references and values checked here (SQLite
// checks the references once after the rows where this cannot tell), which
// costs a fraction of doing each row by row. Whatever this refuses is written
// again the ordinary way, so its verdict stays SQLite's own.
bool ObjectContext::writeNewFile() {
    if (!m_db.exec("PRAGMA foreign_keys = OFF")) return false;
    m_db.exec("PRAGMA ignore_check_constraints = ON");
    bool ok = m_db.exec("BEGIN IMMEDIATE");
    // An index of a table given few rows is cheaper kept than built again.
    constexpr size_t kRebuiltFrom = 256;
    std::map<std::string, size_t> rows;
    std::vector<size_t> ofEntity(storeSchema().size());
    for (const auto* o : m_inserted) ++ofEntity[o->m_entityIndex];
    for (const auto& e : storeSchema()) rows[e.name] = ofEntity[e.index];
    for (const auto& [owner, r] : m_linkChanges) {
        const auto& rel = owner->entity().relationships[r];
        if (rel.hasLinkTable) rows[rel.linkTable] += owner->m_slots[r].many.size();
    }
    std::vector<const StoreIndex*> rebuilt;
    for (const auto& index : storeIndexes())
        if (rows[index.table] >= kRebuiltFrom) rebuilt.push_back(&index);
    for (size_t i = 0; ok && i < rebuilt.size(); ++i)
        ok = m_db.exec("DROP INDEX " + sqlName(rebuilt[i]->name));
    ok = ok && writeChanges(true);
    for (size_t i = 0; ok && i < rebuilt.size(); ++i) ok = m_db.exec(rebuilt[i]->sql);
    // Every reference of the rows, in their columns and their links, names an
    // object written in this save, or SQLite checks them.
    if (ok && m_namesUnwritten) {
        auto* fk = m_statements->get("PRAGMA foreign_key_check");
        ok = fk && fk->step() == SQLITE_DONE;
        if (fk) fk->reset();
    }
    ok = ok && m_db.exec("COMMIT");
    if (!ok) m_db.exec("ROLLBACK");
    // Outside a transaction these cannot fail.
    m_db.exec("PRAGMA ignore_check_constraints = OFF");
    m_db.exec("PRAGMA foreign_keys = ON");
    return ok;
}

bool ObjectContext::save(std::string* error) {
    for (const auto& change : m_linkChanges) {
        if (!m_partlyRead.count(change)) continue;
        const std::string why =
            "A set of the project could not be read from the file: the file is not written "
            "over with the part that was read.";
        fail(why);
        if (error) *error = why;
        return false;
    }
    if (m_own) return saveOwn(error);
    // Nothing pending: the file holds what memory does, and a failed save's state is past.
    if (!hasChanges()) {
        m_kept.reset();
        return true;
    }
    bool ok = m_emptyFile && m_updated.empty() && m_deleted.empty() && writeNewFile();
    if (!ok) {
        ok = m_db.exec("BEGIN IMMEDIATE");
        if (ok) ok = writeChanges(false) && m_db.exec("COMMIT");
    }
    if (!ok) {
        std::string why = m_db.error();
        m_db.exec("ROLLBACK");
        fail(why);
        if (error) *error = why;
        keepFailedSave();
        return false;
    }
    m_kept.reset();
    m_emptyFile = false;
    for (auto* o : m_inserted)
        if (o->m_state == StoreObject::State::Inserted) o->m_state = StoreObject::State::Committed;
    for (auto* o : m_updated) o->m_snapshot.reset();
    for (auto* o : m_deleted) {
        o->m_snapshot.reset();
        o->m_state = StoreObject::State::Gone;
        drop(o);
    }
    m_inserted.clear();
    m_updated.clear();
    m_deleted.clear();
    m_linkChanges.clear();
    return true;
}

// Back to the values and to-ones it had when it was first changed since the last save.
void ObjectContext::revertToSnapshot(StoreObject* o) {
    if (!o->m_snapshot) return;
    o->m_values = std::move(o->m_snapshot->values);
    for (size_t i = 0; i < o->m_slots.size(); ++i) {
        o->m_slots[i].one = o->m_snapshot->toOnes[i].one;
        o->m_slots[i].oneId = o->m_snapshot->toOnes[i].oneId;
        o->m_slots[i].oneResolved = o->m_snapshot->toOnes[i].oneResolved;
    }
    o->m_snapshot.reset();
}

void ObjectContext::rollback() {
    if (m_kept) {
        rollbackToKept();
        return;
    }
    for (auto* o : m_inserted) {
        o->m_state = StoreObject::State::Gone;
        drop(o);
    }
    for (auto* o : m_deleted) o->m_state = StoreObject::State::Committed;
    for (auto* o : m_updated) revertToSnapshot(o);
    // Sets come back from the file on their next touch.
    for (auto& map : m_objects) {
        for (auto& [id, o] : map) {
            const auto& e = o->entity();
            for (size_t r = 0; r < e.relationships.size(); ++r) {
                if (!e.relationships[r].toMany) continue;
                o->m_slots[r].clearMany();
                o->m_slots[r].manyLoaded = false;
            }
        }
    }
    for (auto& o : m_dropped) {
        if (o->m_state != StoreObject::State::Gone) continue;
        for (auto& slot : o->m_slots) slot = {};
    }
    m_inserted.clear();
    m_updated.clear();
    m_deleted.clear();
    m_linkChanges.clear();
}

}  // namespace Plendra
