/*
 * Fakes the cloud in memory so that store tests can drive a real project manager without a
 * network. The manager it builds calls lambdas that record the request first and then either
 * answer at once from the fields a test has set or park the answer in a held list. Downloaded text
 * goes to the scripted parser, which turns it into stored projects. The lambdas keep a pointer to
 * this object, so it must stay at its address and outlive the managers made from it.
 */
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "Store/ProjectManager.h"
#include "Store/StoreEntities.h"
#include "Store/TessaroWayfernProjectManager.h"
#include "StoreStandIns.h"

namespace StoreTest {

// The cloud framework as a script: answers set beforehand, every request kept,
// downloads held until the test lets them finish. Documents are the text
// "project:<anything>", imported as a project of the file's name, uid and date.
struct ScriptedCloud {
    // Not every request fills these fields as named: a load keeps its url in data, and a delete
    // keeps "permanently" or an empty string in name. withData tells an update sent without data
    // from one sent with empty data.
    struct Call {
        std::string op, token, uid, name, data;
        bool withData = false;
    };
    std::vector<Call> calls;
    // The order of the braces must follow the fields of Call; five of them are strings, so the
    // compiler would not notice a swap.
    static Call call(std::string op, std::string token, std::string uid = "", std::string name = "",
                     std::string data = "", bool withData = false) {
        return {std::move(op),   std::move(token), std::move(uid),
                std::move(name), std::move(data),  withData};
    }
    // Read when the answer is given, not when the request is made, so a held upload or update
    // takes the value in force at its release.
    bool uploadOk = true, updateOk = true, infoOk = true, listOk = true, deleteOk = true;
    std::string nextUid = "uid-new";  // numbered by upload
    std::string answerUid;            // when set, every upload is answered with it
    std::string updatedDate = "2026-03-04 05:06:07 +0000";
    nlohmann::json info = nlohmann::json::object();
    nlohmann::json list = nlohmann::json::array();
    // The bool is the success passed on and the string is the body; a url with no entry is
    // answered as a failure.
    std::map<std::string, std::pair<bool, std::string>> contents;  // url → answer
    bool holdLoads = false, holdUploads = false, holdInfo = false;
    // Held info, list and load requests keep the bare callback, so the test passes the outcome
    // itself and infoOk, listOk and contents play no part.
    std::vector<std::function<void(bool, const nlohmann::json&)>> heldInfo;
    // Each entry is a complete answer that needs no arguments. Running it does not take it off the
    // list.
    std::vector<std::function<void()>> heldUploads;
    bool holdUpdates = false;
    std::vector<std::function<void()>> heldUpdates;
    std::vector<std::pair<std::string, std::function<void(bool, const std::string&)>>> heldLoads;
    std::string account = "account-1";
    std::string token = "token-1";  // empty: signed out
    bool holdLists = false;
    std::vector<std::function<void(bool, const nlohmann::json&)>> heldLists;

    static constexpr const char* kOrigin = "https://127.0.0.1:8443";
    DocumentsStandIn documents;

    explicit ScriptedCloud(Plendra::ProjectManager& pm) : documents(pm) { script(pm); }
    // A manager over the store asking this cloud, downloading from kOrigin only, quiet.
    Plendra::TessaroWayfernProjectManager manager(Plendra::ProjectManager& pm,
                                                  std::string linksFile = {}) {
        Plendra::TessaroWayfernProjectManager m(pm, requests(), kOrigin, std::move(linksFile));
        m.log = [](const std::string&) {};
        return m;
    }
    Plendra::TessaroWayfernProjectManager::Cloud requests() {
        auto c = Plendra::TessaroWayfernProjectManager::noRequests();
        // Read afresh at each call, so a test can sign out or switch account in the middle of a
        // run.
        c.accessToken = [this] { return token; };
        c.accountId = [this] { return account; };
        c.uploadFile = [this](auto token, auto name, auto, auto data, auto done) {
            calls.push_back(call("upload", token, "", name, data, true));
            // The request is already recorded, so the count includes it and the first upload gets
            // "uid-new-1", the second "uid-new-2". Failed uploads use up a number too. The uid is
            // fixed here, so uploads released out of order keep their own.
            const std::string uid =
                answerUid.empty() ? nextUid + "-" + std::to_string(count("upload")) : answerUid;
            auto answer = [this, done, uid] { done(uploadOk, uploadOk ? uid : "", updatedDate); };
            if (holdUploads)
                heldUploads.push_back(answer);
            else
                answer();
        };
        c.updateFile = [this](auto token, auto uid, auto name, auto data, auto, auto done) {
            calls.push_back(call("update", token, uid, name, data.value_or(""), data.has_value()));
            auto answer = [this, done] { done(updateOk, updatedDate); };
            if (holdUpdates)
                heldUpdates.push_back(answer);
            else
                answer();
        };
        c.getListOfFiles = [this](auto token, auto, auto done) {
            calls.push_back(call("list", token));
            if (holdLists)
                heldLists.push_back(done);
            else
                done(listOk, list);
        };
        c.loadFile = [this](auto token, auto url, auto done) {
            calls.push_back(call("load", token, "", "", url));
            // Checked before contents, so a held load never looks its url up.
            if (holdLoads) {
                heldLoads.push_back({url, done});
                return;
            }
            auto it = contents.find(url);
            if (it == contents.end())
                done(false, "");
            else
                done(it->second.first, it->second.second);
        };
        c.deleteFile = [this](auto token, auto uid, bool permanently, auto done) {
            calls.push_back(call("delete", token, uid, permanently ? "permanently" : ""));
            done(deleteOk);
        };
        c.getInfoFile = [this](auto token, auto uid, auto done) {
            calls.push_back(call("info", token, uid));
            if (holdInfo)
                heldInfo.push_back(done);
            else
                done(infoOk, info);
        };
        return c;
    }
    void script(Plendra::ProjectManager& pm) {
        // This text does not start with "project:", so the parser below would refuse it if a test
        // fed it back as a download.
        documents.generate = [](Plendra::TessaroProject& p) -> std::optional<std::string> {
            return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Project name=\"" +
                   p.name().value_or("") + "\"/>";
        };
        // Holds pm by reference, so the manager must still exist whenever a document is parsed.
        documents.parse = [&pm](const std::string& xml, double date, const std::string& name,
                                const std::string& uid, auto done) {
            if (xml.rfind("project:", 0) != 0) {
                done(false, std::string("Error during parsing"));
                return;
            }
            // An import replaces stored projects with the same uid, so loading one document twice
            // leaves one project. The loop walks a copy because erasing from the real list would
            // invalidate its iterators.
            auto& all = pm.tessaroProjects;
            for (auto* old : std::vector<Plendra::TessaroProject*>(all))
                if (old->orbuid() == uid) {
                    pm.context().deleteObject(old);
                    all.erase(std::find(all.begin(), all.end(), old));
                }
            auto* p = pm.context().insert<Plendra::TessaroProject>();
            p->setName(name);
            p->setOrbuid(uid);
            p->setDate(date);
            p->setIsSynchronized(true);
            all.push_back(p);
            // Saved before the callback runs, so whoever is told of the success already finds the
            // project in the list and the context saved.
            pm.saveContext();
            done(true, std::nullopt);
        };
    }
    size_t count(const std::string& op) const {
        size_t n = 0;
        for (const auto& call : calls) n += call.op == op;
        return n;
    }
    // A listed record of the project type.
    static nlohmann::json record(const std::string& uid, const std::string& name,
                                 const std::string& date) {
        // The url is the kOrigin text written out again, so the two must change together. For a
        // download of this record to succeed, contents needs an entry under exactly this url.
        return {{"uid", uid},
                {"name", name},
                {"updatedDate", date},
                {"publicUrl", "https://127.0.0.1:8443/content/" + uid},
                {"type", {{"typeName", "tessaro_project"}}}};
    }
};

}  // namespace StoreTest
