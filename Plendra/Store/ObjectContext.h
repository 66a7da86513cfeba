#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Store/SqliteStatement.h"
#include "Store/StoreObject.h"

namespace Plendra {

// The one main-thread context over the store file: an identity map of the
// objects read so far, the changes made since the last save, and the saving
// itself. Objects belong to the context; callers hold plain pointers, which
// stay valid (a dropped or deleted object stays readable) while it lives.
class ObjectContext {
public:
    struct OpenResult {
        std::unique_ptr<ObjectContext> context;
        std::string error;     // what went wrong
        std::string reason;    // why, in the store's or SQLite's words
        std::string userInfo;  // the details, as "{key = value; …}"
    };
    // Opens or makes the store file. A file of a newer version, or one that is
    // not a store, is refused and left untouched.
    static OpenResult open(const std::string& path);
    // The settings the file is opened on, and its log's mode, asked apart so that its answer
    // is checked. A whole first save fits in the page cache, so nothing spills to the log
    // before the commit.
    static constexpr const char* kFileSettings =
        "PRAGMA foreign_keys = ON; PRAGMA synchronous = FULL; PRAGMA cache_size = -32768;";
    static constexpr const char* kLogMode = "PRAGMA journal_mode = WAL";

    ~ObjectContext();
    ObjectContext(const ObjectContext&) = delete;
    ObjectContext& operator=(const ObjectContext&) = delete;

    const std::string& path() const { return m_path; }

    template <class T>
    T* insert() {
        return static_cast<T*>(insertObject(T::entityIndex));
    }
    StoreObject* insertObject(size_t entityIndex);

    // Every object of the entity: stored ones in store order, then new ones;
    // none on failure (see lastError()).
    template <class T>
    std::optional<std::vector<T*>> fetchAll() {
        auto all = fetchAllObjects(T::entityIndex);
        if (!all) return std::nullopt;
        std::vector<T*> out;
        out.reserve(all->size());
        for (auto* o : *all) out.push_back(static_cast<T*>(o));
        return out;
    }
    std::optional<std::vector<StoreObject*>> fetchAllObjects(size_t entityIndex);

    // Deletes the object and, by the delete rules, what hangs below it.
    void deleteObject(StoreObject* object);

    bool hasChanges() const;
    // Writes every change in one transaction. On failure nothing is written,
    // the changes stay pending and the error tells why.
    bool save(std::string* error = nullptr);
    // Drops every change since the last save asked for: what a failed save was to write stays
    // pending, as the user was told, and goes with the next save.
    void rollback();

    // While one lives, a save writes only the rows changed since the first one began: work
    // answering from elsewhere (a cloud reply, a star) stores its own changes, and an edit a
    // screen still open may cancel stays pending, whole. Of a row that edit changed too, only
    // the values changed here are written.
    class OwnRows {
    public:
        // None (a null context) stands for a store not open yet, where no edit can be open.
        explicit OwnRows(ObjectContext* context);
        ~OwnRows();
        OwnRows(const OwnRows&) = delete;
        OwnRows& operator=(const OwnRows&) = delete;
        // Takes these values of the row, as they stand at the next save, for this work's: parts
        // it stores together, one of them an open edit's (a layer's span, its end the editor's).
        void claim(StoreObject& row, std::initializer_list<const char*> attributes);

    private:
        ObjectContext* m_context;
    };

    // The last failure of a fetch, a load on first touch, or a save.
    const std::string& lastError() const { return m_lastError; }

    // A new object of the same entity with every attribute copied by name;
    // relationships are not copied.
    StoreObject* copyAttributes(const StoreObject& object);

private:
    friend class StoreObject;
    struct Statements;
    struct Kept;
    struct Own;

    ObjectContext();
    bool openFile(const std::string& path, OpenResult& result);
    // What stopped the first read of an existing file, from SQLite's own code.
    std::string readFailure(const std::string& folder) const;
    bool migrate(int64_t from);
    bool checkStoredRows(std::string& reason);
    // Every page of the file and every index readable; false with what to tell and why.
    bool checkPages(const std::string& folder, std::string& what, std::string& reason);

    StoreObject* objectWithID(size_t entityIndex, int64_t id);
    void loadMembers(const StoreObject& owner, size_t relationship);
    void materializeMissing(size_t entityIndex, std::vector<int64_t>& ids);
    StoreObject* materialize(size_t entityIndex, const SqliteStatement& row);
    void registerUpdated(StoreObject* object);
    void noteOwnChange(StoreObject* object);
    bool saveOwn(std::string* error);
    void registerLinkChange(StoreObject* owner, size_t relationship);
    void fail(const std::string& error);
    bool writeChanges(bool checkValues);
    bool writeNewFile();
    bool isWritten(const StoreObject* object) const;
    bool manyRowsFit() const;
    void collectDeletion(StoreObject* object, std::vector<StoreObject*>& doomed,
                         std::unordered_set<const StoreObject*>& seen);
    void keepFailedSave();
    void rollbackToKept();
    void drop(StoreObject* object);
    void revertToSnapshot(StoreObject* object);

    std::string m_path;
    SqliteDatabase m_db;
    std::unique_ptr<Statements> m_statements;
    std::vector<std::unordered_map<int64_t, std::unique_ptr<StoreObject>>> m_objects;
    std::vector<std::unique_ptr<StoreObject>> m_dropped;  // kept so pointers stay valid
    std::vector<int64_t> m_nextId;
    std::vector<StoreObject*> m_inserted;
    std::vector<StoreObject*> m_updated;
    std::vector<StoreObject*> m_deleted;
    std::set<std::pair<StoreObject*, size_t>> m_linkChanges;
    // What the last save, which failed, was asked to write; none once a save succeeds.
    std::unique_ptr<Kept> m_kept;
    // What changed while OwnRows lived; none outside one.
    std::unique_ptr<Own> m_own;
    int m_ownDepth = 0;
    std::string m_lastError;
    // Sets kept in link tables whose read from the file failed part-way: a save would write
    // their links over with the part read, so none is saved while one of them changed.
    std::set<std::pair<const StoreObject*, size_t>> m_partlyRead;
    bool m_emptyFile = false;       // made by this context and not saved into yet
    bool m_namesUnwritten = false;  // the last rows written name one not written with them
};

}  // namespace Plendra
