/*
 * Writes stamped error lines and extracts method and class names from compiler-made function
 * signatures. writeErrorLine() holds the log mutex from the stamp to the line end, so lines do not
 * mix and each delay is measured from the stamp before it. The name functions work on text alone
 * and need no lock.
 */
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

// With t = 3723004 and previous = 3722000 the result is "[01:02:03:004][+01004]". A delay above
// 99998 shows as dashes to keep the column at five characters; so does a t below previous, because
// the unsigned difference wraps to a huge value.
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
    // getStringTime() locks the same mutex again, which works because it is recursive.
    Qor_MutexLocker locker(streamMutex());
    std::ostream& stream =
        object ? object->getClassErrorStream() : Qor_Object::Qor_StaticErrorStream("Qor_Debug");
    stream << getStringTime() << "[Erro][" << Qor_Thread::callingThreadName() << "]";
    if (!method.empty()) stream << "[" << method << "] ";
    stream << text << std::endl;
}

namespace {
// Blanks, parentheses and "::" inside template arguments or gcc's "{anonymous}" and clang's
// "(anonymous namespace)" are part of the name, so names are cut outside brackets only.
bool opens(char c) { return c == '(' || c == '<' || c == '[' || c == '{'; }
bool closes(char c) { return c == ')' || c == '>' || c == ']' || c == '}'; }
}  // namespace

std::string methodName(const std::string& prettyFunction) {
    std::string text = prettyFunction;
    // gcc appends template arguments this way; they may hold parentheses that would be taken for
    // the parameter list.
    if (const size_t with = text.find(" [with "); with != std::string::npos) text.resize(with);
    // The parameter list: the last bracketed group in parentheses.
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return prettyFunction;
    size_t open = std::string::npos;
    // Walks back to the parenthesis matching the last one, so nested groups stay inside: in "bool
    // A::f(void (*)(int)) const" it stops right after "f".
    for (size_t i = close + 1, depth = 0; i-- > 0;) {
        if (text[i] == ')')
            ++depth;
        else if (text[i] == '(' && --depth == 0) {
            open = i;
            break;
        }
    }
    if (open == std::string::npos) return prettyFunction;
    // An operator's own signs are not brackets: "A::operator<", "A::operator()".
    size_t from = open;
    // The character in front must be ':' or ' ', so a name that merely ends in "operator" is not
    // mistaken for one.
    if (const size_t op = text.rfind("operator", open);
        op != std::string::npos && (op == 0 || text[op - 1] == ':' || text[op - 1] == ' '))
        from = op;
    size_t start = 0;
    // The name starts after the nearest blank outside brackets: "std::map<int, int> A::b(int)"
    // gives "A::b", as the blank in the template arguments is skipped.
    for (size_t i = from, nest = 0; i-- > 0;) {
        if (closes(text[i]))
            ++nest;
        else if (opens(text[i]) && nest > 0)
            --nest;
        else if (text[i] == ' ' && nest == 0) {
            start = i + 1;
            break;
        }
    }
    return text.substr(start, open - start);
}

// Cuts the method name at its last "::" outside brackets: "N::A::b" gives "N::A", and "A<B::C>::f"
// gives "A<B::C>". For an operator the search starts in front of the keyword, so its signs are not
// counted as brackets.
std::string className(const std::string& prettyFunction) {
    const std::string method = methodName(prettyFunction);
    size_t end = method.size();
    if (const size_t op = method.rfind("operator");
        op != std::string::npos && op >= 2 && method.compare(op - 2, 2, "::") == 0)
        end = op;
    for (size_t i = end, nest = 0; i-- > 1;) {
        if (closes(method[i]))
            ++nest;
        else if (opens(method[i]) && nest > 0)
            --nest;
        else if (nest == 0 && method[i] == ':' && method[i - 1] == ':')
            return method.substr(0, i - 1);
    }
    return "::";
}
