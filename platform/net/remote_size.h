#pragma once
// The size of a remote file, asked for without fetching it: an HTTP or HTTPS HEAD request (at most 4
// redirects, answer heads of at most 4 KiB, no credentials) or an FTP "SIZE" in binary mode. Blocks the
// calling thread until the answer or a time-out (10 s to connect, 30 s in all).
#include <cstdint>
#include <string>

namespace net {

// True with the size in bytes (-1 when an HTTP answer gave no length); false when the size cannot be
// had: another scheme, no answer, an HTTP error status, a missing FTP file. `error` (optional) says why,
// without the address.
bool QueryRemoteSize(const std::string& url, int64_t& bytes, std::string* error = nullptr);

} // namespace net
