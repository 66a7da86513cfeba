#pragma once

#include <curl/curl.h>

#include <cstdint>

#include "Runtime/Qor_Object.h"
#include "Runtime/Qor_WString.h"

class Qor_HttpRequest;
class Qor_HttpRequestResult;

// Sets up and runs the transfers of one request on its connection's libcurl handle
// (or on a handle of its own for a request made without a connection).
class Qor_HttpRequestPlateform : public Qor_Object {
public:
    explicit Qor_HttpRequestPlateform(Qor_HttpRequest* request);
    Qor_HttpRequestPlateform(const Qor_HttpRequestPlateform&) = delete;
    Qor_HttpRequestPlateform& operator=(const Qor_HttpRequestPlateform&) = delete;
    ~Qor_HttpRequestPlateform() override;

    // The URL is the prefix (scheme and host) and the request's getUrl; the port goes
    // to libcurl apart from the URL.
    bool buildCurl(const Qor_WString& urlPrefix, uint16_t port, bool timeOutSet, uint32_t timeOut);
    CURLcode addPost();
    bool perform(Qor_HttpRequestResult* result);

    static void catchCurlError(CURLcode code);
    static size_t writeMemoryCallBack(char* data, size_t size, size_t count, void* userData);

private:
    CURL* pHandle();

    Qor_HttpRequest* _request;
    curl_mime* _form = nullptr;
    CURL* _curl = nullptr;
    bool _handleOwned = false;
};
