#include "Tarnwick/SdkException.h"

namespace Tarnwick {

const char* SdkException::sharedMessage(int index) noexcept {
    static const char* const texts[] = {
        "The passed datas are null",
        "The passed datas are empty",
        "The file passed is not initialized",
        "The passed listener is null",
        "I/O exception",
        "Thread is not started",
        "Problem with arguments",
    };
    return (index >= 0 && index < 7) ? texts[index] : "";
}

const char* FileException::caseName(Case value) noexcept {
    static const char* const names[] = {
        "sdk_EXCEPTION__FILE_MANAGEMENT__MISSING_TYPE_FILE",
        "sdk_EXCEPTION__FILE_MANAGEMENT__FILE_MANAGER_NOT_INITIALIZED",
        "sdk_EXCEPTION__FILE_MANAGEMENT__CONTEXT_IS_NULL",
        "sdk_EXCEPTION__FILE_MANAGEMENT__PATH_FILE_IS_NULL",
        "sdk_EXCEPTION__FILE_MANAGEMENT__PATH_WAS_NOT_CREATED",
        "sdk_EXCEPTION__FILE_MANAGEMENT__FILE_CREATE_STRING_NAME_IS_NULL",
        "sdk_EXCEPTION__FILE_MANAGEMENT__FILE_CREATE_STRING_NAME_IS_EMPTY",
        "sdk_EXCEPTION__FILE_MANAGEMENT__FILE_WAS_NOT_CREATED",
        "sdk_EXCEPTION__FILE_MANAGEMENT__FILE_ALREADY_EXIST",
        "sdk_EXCEPTION__FILE_MANAGEMENT__FILE_IS_NULL",
        "sdk_EXCEPTION__FILE_MANAGEMENT__FILE_DOES_NOT_EXIST",
        "sdk_EXCEPTION__FILE_MANAGEMENT__FILE_NOT_FOUND",
        "sdk_EXCEPTION__FILE_MANAGEMENT__URL_MAL_FORMED",
        "sdk_EXCEPTION__FILE_MANAGEMENT__GENERIC_LISTENER_NULL",
        "sdk_EXCEPTION__FILE_MANAGEMENT__GENERIC_IO_EXCEPTION",
        "sdk_EXCEPTION__FILE_MANAGEMENT__COPY_FILE_IS_NULL",
        "sdk_EXCEPTION__FILE_MANAGEMENT__PASTE_FILE_IS_NULL",
        "sdk_EXCEPTION__FILE_MANAGEMENT__DATA_IS_NULL",
        "sdk_EXCEPTION__FILE_MANAGEMENT__DATA_IS_EMPTY",
        "sdk_EXCEPTION__FILE_MANAGEMENT__PATH_REFERENCE_FILE_NOT_FOLDER",
    };
    int index = static_cast<int>(value);
    return (index >= 0 && index < 20) ? names[index] : "";
}

}  // namespace Tarnwick
