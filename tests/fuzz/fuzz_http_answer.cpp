// A web-service answer as received: its status, headers and body are read, or the answer is refused with
// an error; the body is never longer than what was received.
#include "fuzz.h"

#include "transport/http/simple_http.h"

#include <cstdlib>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const VelmoCommon::Bytes answer(data, data + size);
    int status = 0;
    VelmoCommon::HeaderMap headers;
    std::optional<VelmoCommon::Bytes> body;
    try {
        VelmoCommon::CSimpleHttp::ParseResponse(answer, status, headers, body);
    } catch (const std::runtime_error&) {
        return 0;
    }
    if (status < 0 || status > 999 || (body && body->size() > size)) std::abort();
    return 0;
}
