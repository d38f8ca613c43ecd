#pragma once
// The pluggable codecs of the dispatchers and the stock ones: body codecs, the TCP frame codec, the
// HTTP hex-text codec, and the interfaces the shell implements (message heads, address translation) and
// the proxy handshake.
//
// A connection uses its codecs from two threads: the sending side (Encrypt, frame Pack, head Pack) on
// the main thread and the receiving side (PushData, GetData, Decrypt, UnPack) on its receive thread.
// The two sides must not share state.
#include "transport/bytes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VelmoCommon {

// Body codec.
class IAesDec {
public:
    virtual ~IAesDec() = default;
    // The bytes to send, or nothing when the message cannot be encoded. May change data in place.
    virtual std::optional<Bytes> Encrypt(Bytes& data) = 0;
    virtual Bytes Decrypt(Bytes data) = 0;
    // Whether Encrypt changes the bytes.
    virtual bool IsEnc() = 0;
    // A fresh codec of the same kind (a reconnecting connection starts over with one).
    virtual std::unique_ptr<IAesDec> NewInstance() const = 0;
};

// TCP frame codec.
class IDataPack {
public:
    virtual ~IDataPack() = default;
    // The frame of one body; raises std::length_error for a body too long to frame.
    virtual Bytes Pack(const Bytes& data, bool bEncrypt) = 0;
    // Feeds iLen received bytes; the number of complete bodies waiting, or -1 when the stream has lost
    // its framing (the codec then holds nothing).
    virtual int PushData(const uint8_t* data, int iLen) = 0;
    // The oldest complete body, or nothing.
    virtual std::optional<Bytes> GetData() = 0;
    virtual std::unique_ptr<IDataPack> NewInstance() const = 0;
};

// Message-head codec (the shell's).
class ILogicDataPack {
public:
    virtual ~ILogicDataPack() = default;
    // Writes the head in place over the first bytes of an outgoing message.
    virtual void Pack(Bytes& pData, int iMsgType) = 0;
    // The message type of a received message.
    virtual int UnPack(const Bytes& pData) = 0;
    virtual std::unique_ptr<ILogicDataPack> NewInstance() const = 0;
};

// HTTP text codec.
class IHttpDataPack {
public:
    virtual ~IHttpDataPack() = default;
    virtual std::string Pack(const Bytes& bytes) = 0;
    // The bytes of a text, or nothing when the text is not in the codec's form.
    virtual std::optional<Bytes> unPack(std::string_view data) = 0;
};

// Address families as the translator reports them.
enum class AddressFamily : int { IPv4 = 2, IPv6 = 23 };

// Address translator (the shell's).
class IGetIpType {
public:
    virtual ~IGetIpType() = default;
    // Given a host or address and the port as decimal text: the address to connect to and its family.
    // Callers start newServerIp from serverIp and mIPType from IPv4.
    virtual void GetIPType(const std::string& serverIp, const std::string& serverPorts, std::string& newServerIp,
                           AddressFamily& mIPType) = 0;
};

// Proxy handshake.
class IProxy {
public:
    virtual ~IProxy() = default;
    virtual void SetConnectInfo(const std::string& ip, int iPort) = 0;
    virtual Bytes SendConnectInfo() = 0;
    // 0 refused, 1 established now, 2 already established.
    virtual int JudgeConnectInfoSuccess(const Bytes& data) = 0;
    // 0 not established, 2 established.
    virtual int GetConnectStatus() = 0;
};

// Pass-through body codec.
class AesDecNo : public IAesDec {
public:
    std::optional<Bytes> Encrypt(Bytes& data) override { return data; }
    Bytes Decrypt(Bytes data) override { return data; }
    bool IsEnc() override { return false; }
    std::unique_ptr<IAesDec> NewInstance() const override { return std::make_unique<AesDecNo>(); }
};

// The TCP frame: marker 3, 1 for a plain body (0 for an encrypted one), the 16-bit big-endian frame
// length (4 + body), the body.
class DataPackDefault : public IDataPack {
public:
    static constexpr uint8_t kMarker = 3;
    static constexpr int kHeaderSize = 4;
    static constexpr int kMaxFrameLength = 32767;
    static constexpr int kMaxBodyLength = kMaxFrameLength - kHeaderSize; // 32763
    static constexpr int kBufferSize = 40960;

    DataPackDefault();

    Bytes Pack(const Bytes& data, bool bEncrypt) override;
    int PushData(const uint8_t* data, int iLen) override;
    std::optional<Bytes> GetData() override;
    std::unique_ptr<IDataPack> NewInstance() const override { return std::make_unique<DataPackDefault>(); }

    // Bytes of an incomplete frame held for the next receive.
    int BufferedLength() const { return length; }

private:
    int fail(const std::string& message);
    // Appends the body of a complete frame of frameLength bytes.
    void takeBody(const uint8_t* frame, int frameLength);

    std::unique_ptr<uint8_t[]> buffer;
    int length = 0;
    // Complete bodies not yet taken: list[taken] onwards.
    std::vector<Bytes> list;
    size_t taken = 0;
};

// Signing of web-service requests: the game id goes into bytes 2 and 3, then the MD5 of the message and
// the 16-byte salt is appended as 32 uppercase hex digits. The salt is the setting
// "transport.httpSignSalt" (never logged).
class HttpAesDecDefault : public IAesDec {
public:
    static constexpr const char* kSaltSetting = "transport.httpSignSalt";
    static constexpr const char* m_strTable = "0123456789ABCDEF";

    explicit HttpAesDecDefault(int iGameID);

    // Nothing for a message shorter than 4 bytes.
    std::optional<Bytes> Encrypt(Bytes& data) override;
    Bytes Decrypt(Bytes data) override { return data; }
    bool IsEnc() override { return true; }
    std::unique_ptr<IAesDec> NewInstance() const override;

    int GameId() const { return m_iGameId; }

private:
    int m_iGameId;
    std::string m_strCode;
    Bytes m_strMD5Key;
};

// Hex text: two uppercase digits per byte, high nibble first.
class HttpDataPackDefault : public IHttpDataPack {
public:
    static constexpr const char* strTable = "0123456789ABCDEF";

    std::string Pack(const Bytes& bytes) override;
    // One byte per pair of hex digits (either case); a last unpaired digit is ignored and white space
    // around the text is skipped. Any other character gives nothing.
    std::optional<Bytes> unPack(std::string_view data) override;
};

} // namespace VelmoCommon
