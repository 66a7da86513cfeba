#include "Runtime/Qor_RandomGenerator.h"

#include <mutex>

#include "Qor_RandomGeneratorPlateformSpecific.h"

namespace {
std::mutex& instanceMutex() {
    static std::mutex mutex;
    return mutex;
}
Qor_RandomGenerator* gInstance = nullptr;
}  // namespace

Qor_RandomGenerator::Qor_RandomGenerator() : Qor_RandomGenerator("/dev/urandom") {}

Qor_RandomGenerator::Qor_RandomGenerator(const std::string& devicePath)
    : Qor_Object("Qor_RandomGenerator"),
      _platform(new Qor_RandomGeneratorPlateformSpecific(devicePath)) {}

Qor_RandomGenerator::~Qor_RandomGenerator() { SafeDeleteAndNull(_platform); }

Qor_RandomGenerator* Qor_RandomGenerator::getInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    if (!gInstance) gInstance = new Qor_RandomGenerator();
    return gInstance;
}

void Qor_RandomGenerator::destroyInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    SafeDeleteAndNull(gInstance);
}

bool Qor_RandomGenerator::fillBuffer(void* buffer, uint64_t length) {
    if (!_platform) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, "");
        return false;
    }
    return _platform->read(static_cast<uint8_t*>(buffer), length);
}

bool Qor_RandomGenerator::fillBuffer(std::vector<unsigned char>& bytes) {
    return fillBuffer(bytes.data(), bytes.size());
}

bool Qor_RandomGenerator::FillBuffer(void* buffer, uint64_t length) {
    return getInstance()->fillBuffer(buffer, length);
}

bool Qor_RandomGenerator::FillBuffer(std::vector<unsigned char>& bytes) {
    return getInstance()->fillBuffer(bytes);
}

template <typename T>
T Qor_RandomGenerator::rand() {
    T value = 0;
    if (!FillBuffer(&value, sizeof value)) return 0;
    return value;
}

template unsigned char Qor_RandomGenerator::rand<unsigned char>();
template unsigned int Qor_RandomGenerator::rand<unsigned int>();
template unsigned long long Qor_RandomGenerator::rand<unsigned long long>();
