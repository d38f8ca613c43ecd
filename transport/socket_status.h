#pragma once
// The records through which the dispatchers hand messages and status events to the main thread, and
// the status names and error codes they carry.
#include "transport/bytes.h"

#include <string>
#include <utility>
#include <variant>

namespace VelmoCommon {

// Status names.
inline constexpr const char* kSocketLinkSuccess = "socketLinkSuccess";
inline constexpr const char* kSocketNotLink = "socketNotLink";
inline constexpr const char* kSocketError = "socketError";
inline constexpr const char* kSocketProxy = "socketProxy";
inline constexpr const char* kSocketNormal = "socketNormal";

// Error codes of SocketDetailInfo (any other code of a TCP error is the operating system's error code).
enum SocketErrorCode : int {
    kErrHttpFailed = 801,         // HTTP: failed after all attempts
    kErrHttpTimeout = 802,        // HTTP: no answer in time, no backup attempt left
    kErrHttpTimeoutBackup = 803,  // HTTP: no answer in time, a backup attempt would be allowed
    kErrHttpEmpty = 804,          // HTTP: empty answer body
    kErrNoLink = 805,             // HTTP: body decodes to no bytes; TCP: every candidate failed
    kErrProxyRefused = 806,       // TCP: the proxy refused the tunnel
    kErrSendFailed = 810,         // TCP: sending failed with an error that is not a socket error
    kErrReceiveEmpty = 812,       // TCP: the peer closed the connection
    kErrReceiveFailed = 813,      // TCP: receiving failed with an error that is not a socket error
};

// A received message.
struct Decompression {
    Decompression() = default;
    Decompression(int msgType, Bytes msg, int len)
        : iMsgType(msgType)
        , pMsg(std::move(msg))
        , iLen(len)
    {
    }
    int iMsgType = 0;
    Bytes pMsg;
    int iLen = 0;
};

// An error.
struct SocketDetailInfo {
    SocketDetailInfo() = default;
    SocketDetailInfo(std::string content, int type, std::string httpStatus, int errorCode)
        : iErroCode(errorCode)
        , errorContent(std::move(content))
        , reqType(type)
        , reqHttpStatus(std::move(httpStatus))
    {
    }
    int iErroCode = 0;
    std::string errorContent;
    int reqType = 0; // the message type of a failed HTTP request, 0 for TCP
    std::string reqHttpStatus;
};

// A status event: its name and either a text or an error.
struct SocketStatusInfo {
    using Content = std::variant<std::monostate, std::string, SocketDetailInfo>;

    SocketStatusInfo() = default;
    SocketStatusInfo(std::string msgType, Content content)
        : m_strMsgType(std::move(msgType))
        , m_content(std::move(content))
    {
    }
    const std::string* Text() const { return std::get_if<std::string>(&m_content); }
    const SocketDetailInfo* Detail() const { return std::get_if<SocketDetailInfo>(&m_content); }

    std::string m_strMsgType;
    Content m_content;
};

} // namespace VelmoCommon
