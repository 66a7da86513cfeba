// Character-set conversion of wide strings through glibc's iconv.
//
// glibc knows neither the "UCS-4-INTERNAL" name nor iconvctl. The wide side is therefore
// "UTF-32LE"/"UTF-32BE" in host order (wchar_t is a 32-bit code point here), which also rejects
// values that are no code point, and the two switches become suffixes of the converter's target:
// "//TRANSLIT" for transliteration and "//IGNORE" for discarding invalid sequences. With
// "//IGNORE" glibc converts the whole input and then reports -1/EILSEQ to say that something was
// dropped; that counts as success.
#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <ostream>

#include "Runtime/Qor_WString.h"

namespace {

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
const char* const kWideEncoding = "UTF-32LE";
#else
const char* const kWideEncoding = "UTF-32BE";
#endif
static_assert(sizeof(wchar_t) == 4, "wide characters are 32-bit code points");

std::string withSwitches(std::string target, bool transliterate, bool discard) {
    if (transliterate && target.find("//TRANSLIT") == std::string::npos) target += "//TRANSLIT";
    if (discard && target.find("//IGNORE") == std::string::npos) target += "//IGNORE";
    return target;
}

void reportFailure(const char* line, int error) {
    Qor_Object::Qor_StaticErrorStream("Qor_WString") << line << std::endl;
    Qor_Object::Qor_LoadSystemErrorD(__FILE__, __LINE__, false, static_cast<uint32_t>(error));
}

// Converts the whole input in one call into a zero-filled buffer of outSize bytes followed by
// one zero unit of `terminator` bytes; the caller reads the result up to its first zero unit.
bool convert(const char* to, const char* from, const char* openFailure, bool discard,
             const char* in, size_t inSize, std::unique_ptr<char[]>& out, size_t outSize,
             size_t terminator) {
    iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        reportFailure(openFailure, errno);
        return false;
    }
    out.reset(new (std::nothrow) char[outSize + terminator]());
    if (!out) {
        iconv_close(converter);
        QOR_SET_ERROR(Qor_Error_System_OutOfMemory, std::string());
        return false;
    }
    char* inPointer = const_cast<char*>(in);
    size_t inLeft = inSize;
    char* outPointer = out.get();
    size_t outLeft = outSize;
    const size_t result = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
    const int error = errno;
    iconv_close(converter);
    // Discarding also drops an incomplete sequence at the very end (a truncated text) instead
    // of failing the whole conversion, as "iconv -c" does.
    const bool dropped = result == static_cast<size_t>(-1) && discard &&
                         ((error == EILSEQ && inLeft == 0) || error == EINVAL);
    if (result == static_cast<size_t>(-1) && !dropped) {
        out.reset();
        reportFailure("[Qor_WString::ToUtf8String]iconv failed", error);
        return false;
    }
    return true;
}

}  // namespace

bool ToEncodedString(const std::wstring* wide, const std::string& encoding, std::string& bytes,
                     bool transliterate, bool discard) {
    if (!wide || wide->empty()) {
        bytes.clear();
        return true;
    }
    const std::string target = withSwitches(encoding, transliterate, discard);
    std::unique_ptr<char[]> out;
    if (!convert(target.c_str(), kWideEncoding, "[Qor_WString::ToUtf8String]iconv_open failed",
                 discard, reinterpret_cast<const char*>(wide->data()),
                 wide->size() * sizeof(wchar_t), out, wide->size() * 8, 1))
        return false;
    bytes.assign(out.get());
    return true;
}

bool fromEncodedString(std::wstring& wide, const std::string& encoding, const std::string& bytes,
                       bool transliterate, bool discard) {
    if (bytes.empty()) {
        wide.clear();
        return true;
    }
    const std::string target = withSwitches(kWideEncoding, transliterate, discard);
    std::unique_ptr<char[]> out;
    if (!convert(target.c_str(), encoding.c_str(), "[Qor_WStringTo::Utf8String]iconv_open failed",
                 discard, bytes.data(), bytes.size(), out, bytes.size() * 16, sizeof(wchar_t)))
        return false;
    wide.assign(reinterpret_cast<const wchar_t*>(out.get()));
    return true;
}
