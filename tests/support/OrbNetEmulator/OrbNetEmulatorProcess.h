#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Starts the OrbNet device emulator (the orbnet-emulator program) for a test,
// on loopback or inside a network namespace the test made, and talks to it:
// control commands over its control socket, and the record of what it
// received. The process is stopped and its folder removed with the object.
// Settings and commands are listed in tests/support/OrbNetEmulator/README.md.
class OrbNetEmulatorProcess {
public:
    using Settings = std::vector<std::pair<std::string, std::string>>;

    // One line of the record file: "kind key=value ...".
    struct Record {
        std::string kind;
        std::map<std::string, std::string> fields;
        std::string line;
        std::string get(const std::string& key) const;
        long number(const std::string& key, long fallback = -1) const;
    };

    // The program: $QOR_ORBNET_EMULATOR, else the one this build made.
    static std::string programPath();

    // Starts the program with these settings ("address" is required; the
    // program ends after its time limit, 60 s unless set). With a namespace
    // name it runs through "ip netns exec".
    explicit OrbNetEmulatorProcess(const Settings& settings,
                                   const std::string& namespaceName = std::string());
    ~OrbNetEmulatorProcess();
    OrbNetEmulatorProcess(const OrbNetEmulatorProcess&) = delete;
    OrbNetEmulatorProcess& operator=(const OrbNetEmulatorProcess&) = delete;

    // Waits for the "ready" line (sockets bound); false when the program ended first.
    bool waitReady(unsigned timeOutMs = 20000);
    const std::string& readyLine() const { return _ready; }
    bool isRunning();
    // Sends the signal and waits for the end (at most 5 s, then SIGKILL); the exit status.
    int stop(int signal = 15);
    // The exit status once the program ended by itself within timeOutMs, else -1.
    int waitExit(unsigned timeOutMs);

    // One control command; its answer without the line end, empty on failure.
    std::string command(const std::string& line, unsigned timeOutMs = 3000);
    bool commandOk(const std::string& line) { return command(line).rfind("ok", 0) == 0; }

    std::vector<Record> records(const std::string& kind = std::string()) const;
    // Waits until a record of this kind has every field of match; fills out.
    bool waitForRecord(const std::string& kind, const std::map<std::string, std::string>& match,
                       unsigned timeOutMs, Record* out = nullptr) const;

    // The datagrams the kernel dropped before the emulator could read them (its socket full).
    long kernelDrops() const;
    // A time of the host's steady clock as the records' `us` give it (microseconds from the
    // emulator's start); -1 before the start is recorded.
    long usAt(std::chrono::steady_clock::time_point at) const;

    std::string errors() const;
    const std::string& folder() const { return _folder; }
    pid_t pid() const { return _pid; }

private:
    bool pEnded(int* status);

    std::string _folder;
    std::string _ready;
    pid_t _pid = -1;
    int _status = -1;
};
