#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/DispatchQueue.h"
#include "Tarnwick/File.h"
#include "Tarnwick/SdkException.h"

namespace Tarnwick {

enum class ActionType : int64_t { encoding = 1, decoding = 2, undefinied = -1 };

// The deciphered text is as long as its file: a file longer than the XML reader takes is
// refused from its size, before it is read.
inline constexpr std::size_t kMaxDecodeBytes = 64u << 20;

// Receiver of a cipher request; called on a background thread.
class CryptographerDelegate {
public:
    virtual ~CryptographerDelegate() = default;
    // The deciphered text; "Empty" for an empty or unreadable file; the empty
    // text when no key gives a document.
    virtual void onDecodeResult(const std::string& text, int64_t TAG) = 0;
    // The file is larger than kMaxDecodeBytes and was not read; `reason` says so
    // ("more than N bytes"). By default an empty result.
    virtual void onDecodeRefused(const std::string& reason, int64_t TAG) {
        (void)reason;
        onDecodeResult("", TAG);
    }
    // The enciphered text is in the file.
    virtual void onEncodeResult(const FilePtr& file, int64_t TAG) = 0;
    // The enciphered text could not be written (IO_EXCEPTION; its reason says why).
    virtual void onEncodeError(const FilePtr& file, const CryptographerException& error,
                               int64_t TAG) = 0;
};

// One request.
struct CryptoData {
    ActionType TYPE = ActionType::undefinied;
    FilePtr FILE;
    std::string DATA;
    std::shared_ptr<CryptographerDelegate> DELEGATE;
    // The queue the work runs on; a new serial "cryptographer-lock" when none.
    std::shared_ptr<Platform::DispatchQueue> LOCK;
    int64_t TAG = -1;
};

class CryptographerExecutor {
public:
    CryptographerExecutor();

    // The keys to try, in order (from the settings).
    std::vector<std::string> ORB_KEYS;

    void startTask(std::shared_ptr<CryptoData> data);

    // The cipher step of both directions. Deciphering tries every key once,
    // from the process's current key on, and keeps the one that gives a
    // document; nothing when none does.
    std::optional<std::string> decode(const char* bytes, std::size_t size, ActionType type);

    // Index of the key tried first and written with; shared by the process.
    static int64_t currentKey();
    static void setCurrentKey(int64_t index);

private:
    void runEncoding(const CryptoData& data);
    void runDecoding(const CryptoData& data);
};

class Cryptographer {
public:
    // Enciphers `text` into `fileOut` on a background task. Throws
    // DATA_IS_EMPTY for an empty text.
    static void encode(const std::string& text, const FilePtr& fileOut,
                       const std::shared_ptr<CryptographerDelegate>& delegate,
                       const std::shared_ptr<Platform::DispatchQueue>& lock, int64_t TAG);
    // Deciphers `file` on a background task. Throws DATA_IS_EMPTY when the
    // file does not exist.
    static void decode(const FilePtr& file, const std::shared_ptr<CryptographerDelegate>& delegate,
                       const std::shared_ptr<Platform::DispatchQueue>& lock, int64_t TAG);
};

}  // namespace Tarnwick
