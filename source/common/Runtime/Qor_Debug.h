#pragma once

#include <cstdint>
#include <sstream>
#include <string>

class Qor_Mutex;
class Qor_Object;

// Stamped error lines of library objects.
//
// Every error report of an object is one line, written under the log mutex:
//   [hh:mm:ss:mmm][+ddddd][Erro][<thread name>][<Class::method>] <text>
// Use the macro from inside a member function:
//   QOR_ERROR_LINE(this, "socket creation error " << errno);
// or, with an explicit method name (static code passes a null object and the
// line goes to the static error stream):
//   Qor_Debug::writeErrorLine(this, "Qor_Thread::kill", "cannot kill ...");
class Qor_Debug {
public:
    // Stamp of a log line from the library clock; the caller holds streamMutex().
    static std::string getStringTime();
    // Stamp for t ms on the clock; previous holds the last stamp's t and is updated.
    static std::string getStringTime(uint64_t t, uint64_t& previous);

    // Serialises stamped lines; recursive, so a callback logging mid-line does not block.
    static Qor_Mutex& streamMutex();

    static void writeErrorLine(const Qor_Object* object, const std::string& method,
                               const std::string& text);
};

// "virtual bool A::b(int)" -> "A::b"; a text without "(" is returned whole.
std::string methodName(const std::string& prettyFunction);
// "virtual bool A::b(int)" -> "A"; "::" when the name has no class part.
std::string className(const std::string& prettyFunction);

#define QOR_ERROR_LINE(object, streamed)                                     \
    do {                                                                     \
        std::ostringstream qorErrorLineText_;                                \
        qorErrorLineText_ << streamed;                                       \
        Qor_Debug::writeErrorLine((object), methodName(__PRETTY_FUNCTION__), \
                                  qorErrorLineText_.str());                  \
    } while (0)
