#include "Tarnwick/Cryptographer.h"

#include <sys/stat.h>

#include <atomic>
#include <cstring>

#include "Tarnwick/ARACrypt.h"
#include "Tarnwick/TarnwickSettings.h"
#include "Tarnwick/TextEncoding.h"
#include "Tarnwick/XmlReadLimits.h"

namespace Tarnwick {
static_assert(kMaxDecodeBytes == XmlReadLimits{}.documentBytes);

namespace {

std::atomic<int64_t> g_currentKey{0};

bool looksLikeDocument(const std::string& text) {
    return text.find("TOVFILE") != std::string::npos || text.find("SETTINGS") != std::string::npos;
}

std::shared_ptr<CryptoData> makeRequest(ActionType type, const FilePtr& file,
                                        const std::shared_ptr<CryptographerDelegate>& delegate,
                                        const std::shared_ptr<Platform::DispatchQueue>& lock,
                                        int64_t TAG) {
    if (!file)
        throw CryptographerException(CryptographerException::sdk_EXCEPTION__CRYPTO__FILE_IS_NULL);
    if (!delegate) {
        throw CryptographerException(
            CryptographerException::sdk_EXCEPTION__CRYPTO__LISTENER_IS_NULL);
    }
    auto data = std::make_shared<CryptoData>();
    data->TYPE = type;
    data->FILE = file;
    data->DELEGATE = delegate;
    data->LOCK = lock ? lock : Platform::DispatchQueue::makeSerial("cryptographer-lock");
    data->TAG = TAG;
    return data;
}

}  // namespace

CryptographerExecutor::CryptographerExecutor() : ORB_KEYS(TarnwickSettings::libraryKeys()) {}

int64_t CryptographerExecutor::currentKey() { return g_currentKey.load(); }

void CryptographerExecutor::setCurrentKey(int64_t index) { g_currentKey.store(index); }

void CryptographerExecutor::startTask(std::shared_ptr<CryptoData> data) {
    Platform::DispatchQueue::globalBackground()->async([data] {
        data->LOCK->sync([&] {
            CryptographerExecutor executor;
            if (data->TYPE == ActionType::encoding) {
                executor.runEncoding(*data);
            } else if (data->TYPE == ActionType::decoding) {
                executor.runDecoding(*data);
            }
        });
    });
}

std::optional<std::string> CryptographerExecutor::decode(const char* bytes, std::size_t size,
                                                         ActionType type) {
    std::string_view input(bytes, size);
    ARACrypt cipher;
    const int64_t count = static_cast<int64_t>(ORB_KEYS.size());
    if (count == 0) {
        if (type == ActionType::encoding) return cipher.transformString("", input);
        return std::nullopt;
    }
    // The trial's indexes belong to this request alone; only the key that
    // worked is handed back to the process.
    int64_t start = g_currentKey.load();
    if (start < 0 || start >= count) start = 0;
    int64_t index = start;
    for (;;) {
        std::string result = cipher.transformString(ORB_KEYS[static_cast<size_t>(index)], input);
        if (type != ActionType::decoding) return result;
        if (looksLikeDocument(result)) {
            g_currentKey.store(index);
            return result;
        }
        index = (index + 1) % count;
        if (index == start) return std::nullopt;
    }
}

void CryptographerExecutor::runEncoding(const CryptoData& data) {
    size_t length = std::min(data.DATA.size(), data.DATA.find('\0'));
    auto enciphered = decode(data.DATA.data(), length, ActionType::encoding);
    std::string why;
    if (enciphered && data.FILE->writeDataContent(enciphered->data(), enciphered->size(), &why)) {
        data.DELEGATE->onEncodeResult(data.FILE, data.TAG);
    } else {
        data.DELEGATE->onEncodeError(
            data.FILE,
            CryptographerException(CryptographerException::sdk_EXCEPTION__CRYPTO__IO_EXCEPTION,
                                   why),
            data.TAG);
    }
}

void CryptographerExecutor::runDecoding(const CryptoData& data) {
    struct stat st {};
    const std::string path = data.FILE->getPath();
    if (!path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        static_cast<uint64_t>(st.st_size) > kMaxDecodeBytes) {
        data.DELEGATE->onDecodeRefused("more than " + std::to_string(kMaxDecodeBytes) + " bytes",
                                       data.TAG);
        return;
    }
    Bytes bytes = data.FILE->readByteContent();
    if (bytes.empty()) {
        data.DELEGATE->onDecodeResult("Empty", data.TAG);
        return;
    }
    const char* raw = reinterpret_cast<const char*>(bytes.data());
    size_t length = strnlen(raw, bytes.size());
    auto deciphered = decode(raw, length, ActionType::decoding);
    if (!deciphered) {
        data.DELEGATE->onDecodeResult("", data.TAG);
        return;
    }
    std::string text = TextEncoding::sanitizeUtf8(*deciphered);
    size_t end = text.rfind("</TOVFILE>");
    size_t tagLength = 10;
    if (end == std::string::npos) {
        end = text.rfind("</SETTINGS>");
        tagLength = 11;
    }
    if (end == std::string::npos) {
        data.DELEGATE->onDecodeResult("", data.TAG);
        return;
    }
    text.resize(end + tagLength);
    data.DELEGATE->onDecodeResult(text, data.TAG);
}

void Cryptographer::encode(const std::string& text, const FilePtr& fileOut,
                           const std::shared_ptr<CryptographerDelegate>& delegate,
                           const std::shared_ptr<Platform::DispatchQueue>& lock, int64_t TAG) {
    if (text.empty()) {
        throw CryptographerException(CryptographerException::sdk_EXCEPTION__CRYPTO__DATA_IS_EMPTY);
    }
    auto data = makeRequest(ActionType::encoding, fileOut, delegate, lock, TAG);
    data->DATA = text;
    CryptographerExecutor().startTask(data);
}

void Cryptographer::decode(const FilePtr& file,
                           const std::shared_ptr<CryptographerDelegate>& delegate,
                           const std::shared_ptr<Platform::DispatchQueue>& lock, int64_t TAG) {
    if (file && !file->exist()) {
        throw CryptographerException(CryptographerException::sdk_EXCEPTION__CRYPTO__DATA_IS_EMPTY);
    }
    CryptographerExecutor().startTask(makeRequest(ActionType::decoding, file, delegate, lock, TAG));
}

}  // namespace Tarnwick
