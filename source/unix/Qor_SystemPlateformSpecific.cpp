/*
 * Asks Linux for the path of the running executable and for its system name.
 */
#include "Qor_SystemPlateformSpecific.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <vector>

#include "Runtime/Qor_System.h"

Qor_String Qor_SystemPlateformSpecific::executablePath() {
    std::vector<char> buffer(4096);
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    // readlink cuts long paths silently, so a completely filled buffer counts as unknown.
    if (length <= 0 || size_t(length) >= buffer.size()) return Qor_String();
    return Qor_String(buffer.data(), size_t(length));
}

Qor_String Qor_System::getMachineUID() {
    struct utsname names;
    if (::uname(&names) != 0) return Qor_String();
    return Qor_String(names.sysname) + ":";
}
