/*
 * Carries failures as values: a derived class fixes the text when it is built and keeps its case
 * beside it, while the base holds only the text. Cipher and XML errors turn their case into an
 * index for one shared list of texts; the fixture mode and file errors choose theirs in their own
 * way. The case is not reachable through the base, so code handed a `const SdkException&` must get
 * back to the concrete type to read it.
 */
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace Tarnwick {

// Base of the framework's error values: a case number and its fixed message.
class SdkException : public std::exception {
public:
    const char* what() const noexcept override { return m_message; }
    const char* message() const noexcept { return m_message; }

protected:
    // Keeps the pointer and copies no characters, so the text must outlive the error and every
    // copy of it; a string literal does.
    explicit SdkException(const char* message) : m_message(message) {}

    // The seven texts shared, in this order, by the cipher and XML errors.
    static const char* sharedMessage(int index) noexcept;

private:
    const char* m_message;
};

class CryptographerException : public SdkException {
public:
    // The numbers index the shared texts, so the order here is part of the contract: IO_EXCEPTION
    // is 4, as is the XML error's IO_ERROR, and both get the same text. Inserting or moving a case
    // shifts the texts of those after it.
    enum Case {
        sdk_EXCEPTION__CRYPTO__DATA_IS_NULL,
        sdk_EXCEPTION__CRYPTO__DATA_IS_EMPTY,
        sdk_EXCEPTION__CRYPTO__FILE_IS_NULL,
        sdk_EXCEPTION__CRYPTO__LISTENER_IS_NULL,
        sdk_EXCEPTION__CRYPTO__IO_EXCEPTION,
        sdk_EXCEPTION__CRYPTO__THREAD_NOT_STARTED_EXCEPTION,
        sdk_EXCEPTION__CRYPTO__ARGUMENT_EXCEPTION,
    };
    // The base is built before `m_case`, so the text is looked up from the parameter and not from
    // the member.
    explicit CryptographerException(Case value, std::string reason = {})
        : SdkException(sharedMessage(value)), m_case(value), m_reason(std::move(reason)) {}
    Case value() const noexcept { return m_case; }
    // Compares the case alone; two errors with different reasons match the same case.
    bool operator==(Case other) const noexcept { return m_case == other; }
    // The system's account of a failed write (the file and why); empty when there is none.
    const std::string& reason() const noexcept { return m_reason; }

private:
    Case m_case;
    std::string m_reason;
};

class XMLManagerException : public SdkException {
public:
    // Cases 0 to 6 follow the shared order; TOO_LARGE is 7, one past the seven shared texts.
    enum Case {
        sdk_EXCEPTION__PARSING_XML_EXCEPTION_STRING_IS_NULL,
        sdk_EXCEPTION__PARSING_XML_EXCEPTION_STRING_IS_EMPTY,
        sdk_EXCEPTION__PARSING_XML_EXCEPTION_FILE_IS_NULL,
        sdk_EXCEPTION__PARSING_XML_EXCEPTION_GENERIC_LISTENER_NULL,
        sdk_EXCEPTION__PARSING_XML_EXCEPTION_IO_ERROR,
        sdk_EXCEPTION__PARSING_XML_THREAD_NOT_STARTED_EXCEPTION,
        sdk_EXCEPTION__PARSING_XML_EXCEPTION_ERROR_DURING_PARSING,
        // Refused unparsed: reason() says which bound it passed.
        sdk_EXCEPTION__PARSING_XML_EXCEPTION_TOO_LARGE,
    };
    // Only the chosen branch is evaluated, so index 7 never reaches `sharedMessage`. A further
    // case would need its own text here too.
    explicit XMLManagerException(Case value, std::string reason = {})
        : SdkException(value == sdk_EXCEPTION__PARSING_XML_EXCEPTION_TOO_LARGE
                           ? "The document is too large"
                           : sharedMessage(value)),
          m_case(value),
          m_reason(std::move(reason)) {}
    Case value() const noexcept { return m_case; }
    bool operator==(Case other) const noexcept { return m_case == other; }
    const std::string& reason() const noexcept { return m_reason; }

private:
    Case m_case;
    std::string m_reason;
};

class FYXLibraryException : public SdkException {
public:
    enum Case {
        sdk_EXCEPTION__FIXTURE__MODE_NOT_IN_RANGE,
        sdk_EXCEPTION__FIXTURE__MODE_CANT_BE_NEGATIVE,
    };
    // Every value but NOT_IN_RANGE takes the second text, so a new case needs its own branch.
    explicit FYXLibraryException(Case value)
        : SdkException(value == sdk_EXCEPTION__FIXTURE__MODE_NOT_IN_RANGE
                           ? "This mode does not exist"
                           : "Mode can't be negative"),
          m_case(value) {}
    Case value() const noexcept { return m_case; }
    bool operator==(Case other) const noexcept { return m_case == other; }

private:
    Case m_case;
};

// The framework's file error; its value is its case number.
class FileException : public SdkException {
public:
    // Numbered from 0 to 19 by position; a case added anywhere but at the end renumbers those that
    // follow.
    enum Case {
        sdk_EXCEPTION__FILE_MANAGEMENT__MISSING_TYPE_FILE,
        sdk_EXCEPTION__FILE_MANAGEMENT__FILE_MANAGER_NOT_INITIALIZED,
        sdk_EXCEPTION__FILE_MANAGEMENT__CONTEXT_IS_NULL,
        sdk_EXCEPTION__FILE_MANAGEMENT__PATH_FILE_IS_NULL,
        sdk_EXCEPTION__FILE_MANAGEMENT__PATH_WAS_NOT_CREATED,
        sdk_EXCEPTION__FILE_MANAGEMENT__FILE_CREATE_STRING_NAME_IS_NULL,
        sdk_EXCEPTION__FILE_MANAGEMENT__FILE_CREATE_STRING_NAME_IS_EMPTY,
        sdk_EXCEPTION__FILE_MANAGEMENT__FILE_WAS_NOT_CREATED,
        sdk_EXCEPTION__FILE_MANAGEMENT__FILE_ALREADY_EXIST,
        sdk_EXCEPTION__FILE_MANAGEMENT__FILE_IS_NULL,
        sdk_EXCEPTION__FILE_MANAGEMENT__FILE_DOES_NOT_EXIST,
        sdk_EXCEPTION__FILE_MANAGEMENT__FILE_NOT_FOUND,
        sdk_EXCEPTION__FILE_MANAGEMENT__URL_MAL_FORMED,
        sdk_EXCEPTION__FILE_MANAGEMENT__GENERIC_LISTENER_NULL,
        sdk_EXCEPTION__FILE_MANAGEMENT__GENERIC_IO_EXCEPTION,
        sdk_EXCEPTION__FILE_MANAGEMENT__COPY_FILE_IS_NULL,
        sdk_EXCEPTION__FILE_MANAGEMENT__PASTE_FILE_IS_NULL,
        sdk_EXCEPTION__FILE_MANAGEMENT__DATA_IS_NULL,
        sdk_EXCEPTION__FILE_MANAGEMENT__DATA_IS_EMPTY,
        sdk_EXCEPTION__FILE_MANAGEMENT__PATH_REFERENCE_FILE_NOT_FOLDER,
    };
    explicit FileException(Case value) : SdkException(caseName(value)), m_case(value) {}
    Case value() const noexcept { return m_case; }
    bool operator==(Case other) const noexcept { return m_case == other; }
    // Static because the constructor calls it to feed the base, before the object's own members
    // exist.
    static const char* caseName(Case value) noexcept;

private:
    Case m_case;
};

}  // namespace Tarnwick
