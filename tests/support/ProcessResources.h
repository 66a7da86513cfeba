#pragma once

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>

// What the process holds other than memory: its open descriptors by kind (socket, pipe,
// anon_inode:[eventfd], a file's path…), its threads and its child processes (a child that
// ended stays one until it is waited for). Two readings compare equal when a
// cycle gave back all it took; the text of a difference names what grew.
struct ProcessResources {
    std::map<std::string, int> descriptors;
    int threads = 0;
    std::map<std::string, int> threadNames;
    int children = 0;

    static ProcessResources now() {
        ProcessResources taken;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
            std::error_code gone;
            std::string target = std::filesystem::read_symlink(entry.path(), gone).string();
            if (gone) continue;
            // A socket's or pipe's inode number says nothing of its kind.
            const size_t colon = target.find(":[");
            if (colon != std::string::npos && target.rfind("anon_inode:", 0) != 0)
                target.resize(colon);
            ++taken.descriptors[target];
        }
        // The listing's own descriptor is counted once in every reading.
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", ec)) {
            ++taken.threads;
            std::string name;
            std::getline(std::ifstream(entry.path() / "comm"), name);
            ++taken.threadNames[name];
            std::ifstream listed(entry.path() / "children");
            for (long pid = 0; listed >> pid;) ++taken.children;
        }
        return taken;
    }

    int descriptorCount() const {
        int total = 0;
        for (const auto& kind : descriptors) total += kind.second;
        return total;
    }

    // What the process holds beyond the level once threads winding down have had up to three
    // seconds to end ("" when nothing); `pump` runs between readings (an event loop's turn),
    // a short sleep without one.
    static std::string grownAfterSettling(const ProcessResources& level,
                                          const std::function<void()>& pump = {}) {
        std::string grown;
        for (int wait = 0; wait < 60; ++wait) {
            grown = now().grownSince(level);
            if (grown.empty()) break;
            if (pump)
                pump();
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return grown;
    }

    // Qt's pools (its image work among them) start threads, each with its event descriptor,
    // while a loaded host keeps the first ones busy, and end them when idle: a pool bounded by
    // the cores, held apart from what a cycle leaves unless it outgrows that bound.
    static constexpr const char* kQtPooled = "Thread (pooled)";
    int named(const std::string& name) const {
        const auto found = threadNames.find(name);
        return found == threadNames.end() ? 0 : found->second;
    }

    // What this reading holds beyond the earlier one ("" when nothing).
    std::string grownSince(const ProcessResources& before) const {
        std::ostringstream text;
        const int pooled = std::max(0, named(kQtPooled) - before.named(kQtPooled));
        const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
        if (named(kQtPooled) > 2 * cores) text << "pooled threads " << named(kQtPooled) << "; ";
        for (const auto& kind : descriptors) {
            const auto was = before.descriptors.find(kind.first);
            int earlier = was == before.descriptors.end() ? 0 : was->second;
            if (kind.first == "anon_inode:[eventfd]") earlier += pooled;
            if (kind.second > earlier) text << kind.first << " +" << kind.second - earlier << "; ";
        }
        if (threads - pooled > before.threads) {
            text << "threads +" << threads - pooled - before.threads << " (";
            for (const auto& [name, count] : threadNames) {
                const int earlier = before.named(name);
                if (count > earlier && name != kQtPooled)
                    text << name << " +" << count - earlier << " ";
            }
            text << "); ";
        }
        if (children > before.children)
            text << "child processes +" << children - before.children << "; ";
        return text.str();
    }
};
