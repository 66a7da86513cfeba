#include "Runtime/Qor_Debug.h"

#include <cstdio>
#include <ostream>

#include "Runtime/Qor_Mutex.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_Object.h"
#include "Runtime/Qor_System.h"
#include "Runtime/Qor_Thread.h"

namespace {
// The previous stamp's clock value; read and written under the log mutex only.
uint64_t getStringTimeLastCall = 0;

std::string padded(uint64_t value, int width) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*llu", width, static_cast<unsigned long long>(value));
    return buffer;
}
}  // namespace

Qor_Mutex& Qor_Debug::streamMutex() {
    // Built on first use and never destroyed, so that static destructors may still log.
    static Qor_Mutex* mutex = new Qor_Mutex(Qor_Mutex::Recursive);
    return *mutex;
}

namespace {
[[maybe_unused]] const bool kStreamMutexBuilt = (Qor_Debug::streamMutex(), true);
}  // namespace

std::string Qor_Debug::getStringTime(uint64_t t, uint64_t& previous) {
    const uint64_t delay = t - previous;
    previous = t;
    char stamp[64];
    const int length = std::snprintf(stamp, sizeof stamp, "[%02llu:%02llu:%02llu:%03llu][+",
                                     static_cast<unsigned long long>(t / 3600000),
                                     static_cast<unsigned long long>((t / 60000) % 60),
                                     static_cast<unsigned long long>((t / 1000) % 60),
                                     static_cast<unsigned long long>(t % 1000));
    std::string text(stamp, static_cast<size_t>(length));
    text += delay > 99998 ? std::string("-----") : padded(delay, 5);
    text += ']';
    return text;
}

std::string Qor_Debug::getStringTime() {
    Qor_MutexLocker locker(streamMutex());
    return getStringTime(Qor_System::getElapsedMilliSeconds(), getStringTimeLastCall);
}

void Qor_Debug::writeErrorLine(const Qor_Object* object, const std::string& method,
                               const std::string& text) {
    Qor_MutexLocker locker(streamMutex());
    std::ostream& stream =
        object ? object->getClassErrorStream() : Qor_Object::Qor_StaticErrorStream("Qor_Debug");
    stream << getStringTime() << "[Erro][" << Qor_Thread::callingThreadName() << "]";
    if (!method.empty()) stream << "[" << method << "] ";
    stream << text << std::endl;
}

std::string methodName(const std::string& prettyFunction) {
    const size_t paren = prettyFunction.rfind('(');
    if (paren == std::string::npos) return prettyFunction;
    const std::string head = prettyFunction.substr(0, paren);
    const size_t blank = head.rfind(' ');
    return blank == std::string::npos ? head : head.substr(blank + 1);
}

std::string className(const std::string& prettyFunction) {
    const std::string method = methodName(prettyFunction);
    const size_t scope = method.rfind("::");
    if (scope == std::string::npos) return "::";
    const std::string head = method.substr(0, scope);
    const size_t blank = head.rfind(' ');
    return blank == std::string::npos ? head : head.substr(blank + 1);
}
