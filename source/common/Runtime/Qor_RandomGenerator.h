#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Qor_Object.h"

class Qor_RandomGeneratorPlateformSpecific;

// Random bytes from the system's random device, kept open for the process.
class Qor_RandomGenerator : public Qor_Object {
public:
    // Opens "/dev/urandom"; a failed open records the system error and every
    // later fill fails.
    Qor_RandomGenerator();
    // Same over another device path (tests use missing or short sources).
    explicit Qor_RandomGenerator(const std::string& devicePath);
    ~Qor_RandomGenerator() override;
    Qor_RandomGenerator(const Qor_RandomGenerator&) = delete;
    Qor_RandomGenerator& operator=(const Qor_RandomGenerator&) = delete;

    static Qor_RandomGenerator* getInstance();
    // Deletes the process-wide instance; the next getInstance() creates a new one.
    static void destroyInstance();

    // True when all `length` bytes arrived; otherwise the system error is the last error.
    bool fillBuffer(void* buffer, uint64_t length);
    bool fillBuffer(std::vector<unsigned char>& bytes);
    static bool FillBuffer(void* buffer, uint64_t length);
    static bool FillBuffer(std::vector<unsigned char>& bytes);

    // A random value of T's width; 0 when the read fails (the failure is the last error).
    template <typename T>
    static T rand();

private:
    Qor_RandomGeneratorPlateformSpecific* _platform = nullptr;
};

extern template unsigned char Qor_RandomGenerator::rand<unsigned char>();
extern template unsigned int Qor_RandomGenerator::rand<unsigned int>();
extern template unsigned long long Qor_RandomGenerator::rand<unsigned long long>();
