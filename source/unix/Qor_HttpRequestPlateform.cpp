#include "Qor_HttpRequestPlateform.h"

#include <string>

#include "Http/Qor_HttpConnection.h"
#include "Http/Qor_HttpRequestResult.h"
#include "Qor_HttpConnectionPlatform.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_String.h"

namespace {

std::string utf8(const std::wstring& text) { return Qor_WString(text).toUtf8String(); }

// What the receive callback fills, for one transfer.
struct Sink {
    Qor_HttpRequestResult* result;
    uint64_t received;
    uint64_t limit;
    bool overflowed;
};

// Fields libcurl writes itself from its options, the URL and the form.
bool isWrittenByCurl(const std::wstring& name) {
    return name == Qor_HttpRequest::UserAgent || name == Qor_HttpRequest::ContentLength ||
           name == Qor_HttpRequest::ContentType || name == Qor_HttpRequest::Host;
}

}  // namespace

Qor_HttpRequestPlateform::Qor_HttpRequestPlateform(Qor_HttpRequest* request)
    : Qor_Object("Qor_HttpRequestPlateform"), _request(request) {
    Qor_HttpConnectionPlatform* holder = request ? request->getConnectionPlatform() : nullptr;
    if (holder && holder->getCurlHandle()) _curl = holder->getCurlHandle();
}

Qor_HttpRequestPlateform::~Qor_HttpRequestPlateform() {
    // perform() detaches the form from the handle, so freeing it here is safe even while
    // another request of the connection is transferring.
    if (_form) curl_mime_free(_form);
    if (_handleOwned && _curl) curl_easy_cleanup(_curl);
}

CURL* Qor_HttpRequestPlateform::pHandle() {
    // A handle of our own is only made for a transfer that needs it.
    if (!_curl) {
        Qor_HttpConnectionPlatform::initializeGlobally();
        _curl = curl_easy_init();
        _handleOwned = _curl != nullptr;
    }
    return _curl;
}

bool Qor_HttpRequestPlateform::buildCurl(const Qor_WString& urlPrefix, uint16_t port,
                                         bool timeOutSet, uint32_t timeOut) {
    CURL* curl = pHandle();
    if (!curl) {
        catchCurlError(CURLE_FAILED_INIT);
        return false;
    }
    // Cookies live in the handle's memory only: no file is read or written.
    CURLcode code = curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "");
    if (code == CURLE_OK)
        code = curl_easy_setopt(curl, CURLOPT_USERAGENT, utf8(_request->getUserAgent()).c_str());
    if (code == CURLE_OK) {
        Qor_WString url(urlPrefix);
        url.append(_request->getUrl());
        code = curl_easy_setopt(curl, CURLOPT_URL, url.toUtf8String().c_str());
    }
    if (code == CURLE_OK) code = curl_easy_setopt(curl, CURLOPT_PORT, static_cast<long>(port));
    if (code == CURLE_OK) code = curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    if (code == CURLE_OK) code = curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    if (code == CURLE_OK) code = curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    if (code == CURLE_OK) code = curl_easy_setopt(curl, CURLOPT_IPRESOLVE, CURL_IPRESOLVE_V4);
    if (code == CURLE_OK) code = curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    if (code == CURLE_OK) code = curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (code == CURLE_OK) {
        const std::string caFile = Qor_HttpConnection::getCertificateAuthorityFile();
        const std::string& defaultPath = Qor_HttpConnectionPlatform::defaultCaPath();
        code = curl_easy_setopt(
            curl, CURLOPT_CAINFO,
            caFile.empty() ? Qor_HttpConnectionPlatform::defaultCaFile().c_str() : caFile.c_str());
        // A CA file of our own is the only authority; the system directory then stays out.
        if (code == CURLE_OK)
            code = curl_easy_setopt(
                curl, CURLOPT_CAPATH,
                caFile.empty() && !defaultPath.empty() ? defaultPath.c_str() : nullptr);
    }
    if (code == CURLE_OK)
        code =
            curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE,
                             static_cast<curl_off_t>(Qor_HttpConnection::getMaximumResponseSize()));
    if (code != CURLE_OK) {
        catchCurlError(code);
        return false;
    }
    if (_request->getMethod() == Qor_HttpRequest::POST)
        addPost();
    else
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    // Every transfer is bounded: 0 would mean none at all to libcurl.
    const uint32_t bound =
        timeOutSet && timeOut ? timeOut : Qor_HttpConnection::getDefaultTimeOut();
    code = curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(bound));
    if (code != CURLE_OK) {
        catchCurlError(code);
        return false;
    }
    return true;
}

CURLcode Qor_HttpRequestPlateform::addPost() {
    if (_form) curl_mime_free(_form);
    _form = nullptr;
    // A form declared url-encoded travels so (libcurl then writes that content type);
    // otherwise as a multipart form.
    if (_request->getContentType() == L"application/x-www-form-urlencoded") {
        const std::string body = _request->getArgumentRawData();
        CURLcode code = curl_easy_setopt(_curl, CURLOPT_POSTFIELDSIZE_LARGE,
                                         static_cast<curl_off_t>(body.size()));
        if (code == CURLE_OK) code = curl_easy_setopt(_curl, CURLOPT_COPYPOSTFIELDS, body.c_str());
        return code;
    }
    _form = curl_mime_init(_curl);
    if (!_form) return CURLE_OUT_OF_MEMORY;
    for (const auto& [name, value] : _request->getArguments()) {
        curl_mimepart* part = curl_mime_addpart(_form);
        if (!part) return CURLE_OUT_OF_MEMORY;
        const std::string data = utf8(value);
        curl_mime_name(part, utf8(name).c_str());
        curl_mime_data(part, data.data(), data.size());
    }
    return curl_easy_setopt(_curl, CURLOPT_MIMEPOST, _form);
}

bool Qor_HttpRequestPlateform::perform(Qor_HttpRequestResult* result) {
    CURL* curl = pHandle();
    if (!curl || !result) {
        catchCurlError(curl ? CURLE_BAD_FUNCTION_ARGUMENT : CURLE_FAILED_INIT);
        return false;
    }
    Sink sink{result, 0, Qor_HttpConnection::getMaximumResponseSize(), false};
    char detail[CURL_ERROR_SIZE] = {0};
    CURLcode code = curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &writeMemoryCallBack);
    if (code == CURLE_OK) code = curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    if (code == CURLE_OK) code = curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    if (code == CURLE_OK) code = curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, detail);
    if (code != CURLE_OK) {
        catchCurlError(code);
        return false;
    }
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : _request->getHeaderFields()) {
        if (isWrittenByCurl(name)) continue;
        curl_slist* longer = curl_slist_append(headers, (utf8(name) + ": " + utf8(value)).c_str());
        if (!longer) {
            curl_slist_free_all(headers);
            catchCurlError(CURLE_OUT_OF_MEMORY);
            return false;
        }
        headers = longer;
    }
    code = curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (code == CURLE_OK) code = curl_easy_perform(curl);
    // Nothing of this transfer may stay referenced by the shared handle.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, nullptr);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, nullptr);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    curl_slist_free_all(headers);
    if (code != CURLE_OK) {
        if (detail[0]) Qor_Debug::writeErrorLine(this, "Qor_HttpRequestPlateform::perform", detail);
        if (sink.overflowed || code == CURLE_FILESIZE_EXCEEDED)
            QOR_SET_ERROR(
                Qor_Error_Qor_CommunicationErrorWithServer,
                "Response larger than the limit of " + std::to_string(sink.limit) + " bytes");
        else
            catchCurlError(code);
        return false;
    }
    long status = 0;
    code = curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (code != CURLE_OK) {
        catchCurlError(code);
        return false;
    }
    result->setResultStatusCode(static_cast<uint32_t>(status));
    catchCurlError(CURLE_OK);
    return true;
}

void Qor_HttpRequestPlateform::catchCurlError(CURLcode code) {
    struct Entry {
        CURLcode code;
        Qor_ErrorCode error;
        const char* message;
    };
    static constexpr Entry Table[] = {
        {CURLE_OK, Qor_Error_NoError, ""},
        {CURLE_UNSUPPORTED_PROTOCOL, Qor_Error_Qor_InternalError, "CURLE_UNSUPPORTED_PROTOCOL"},
        {CURLE_FAILED_INIT, Qor_Error_Qor_InternalError, "CURLE_FAILED_INIT"},
        {CURLE_COULDNT_RESOLVE_HOST, Qor_Error_Qor_HostNameCannotBeResolved,
         "CURLE_COULDNT_RESOLVE_HOST"},
        {CURLE_COULDNT_CONNECT, Qor_Error_Qor_CommunicationErrorWithServer,
         "CURLE_COULDNT_CONNECT"},
        {CURLE_OUT_OF_MEMORY, Qor_Error_System_OutOfMemory, "CURLE_OUT_OF_MEMORY"},
        {CURLE_OPERATION_TIMEDOUT, Qor_Error_Qor_TimeOut, "CURLE_OPERATION_TIMEDOUT"},
        {CURLE_BAD_FUNCTION_ARGUMENT, Qor_Error_Qor_InternalError, "CURLE_BAD_FUNCTION_ARGUMENT"},
        {CURLE_GOT_NOTHING, Qor_Error_Qor_CommunicationErrorWithServer, "CURLE_GOT_NOTHING"},
        {CURLE_RECV_ERROR, Qor_Error_System_Network_ConnectionResetByPeer, "CURLE_RECV_ERROR"},
    };
    for (const Entry& entry : Table) {
        if (entry.code == code) {
            QOR_SET_ERROR(entry.error, entry.message);
            return;
        }
    }
    QOR_SET_ERROR(Qor_Error_UnknownError,
                  Qor_String_format("Curl Error %d", static_cast<int>(code)));
}

size_t Qor_HttpRequestPlateform::writeMemoryCallBack(char* data, size_t size, size_t count,
                                                     void* userData) {
    auto* sink = static_cast<Sink*>(userData);
    const size_t length = size * count;
    if (!sink || length > sink->limit - sink->received) {
        if (sink) sink->overflowed = true;
        return 0;
    }
    sink->received += length;
    Qor_WString& body = sink->result->pMessageBody();
    body.reserve(body.size() + length);
    for (size_t index = 0; index < length; ++index)
        body.push_back(static_cast<wchar_t>(static_cast<unsigned char>(data[index])));
    return length;
}
