/*
 * Frames and unframes TCP messages, signs web-service requests, and turns bytes into hex text and
 * back. On the TCP side, Pack puts a four-byte header before a body. PushData accepts received
 * bytes in pieces of any size, keeps an unfinished frame in buffer and queues complete bodies in
 * list, from which GetData hands them out in order. The HTTP side keeps no state between messages:
 * Encrypt appends a salted digest to a request, and the hex codec works on its arguments alone.
 */
#include "transport/transport_codec.h"

#include "platform/engine/log.h"
#include "platform/engine/settings.h"

#include <nettle/md5.h>

#include <cstring>
#include <stdexcept>

namespace VelmoCommon {

// ---- DataPackDefault ----

namespace {
// The check matters for a null source: memcpy is undefined with one even for zero bytes, and
// PushData accepts null data when iLen is 0.
void copyBytes(uint8_t* to, const uint8_t* from, int count)
{
    if (count > 0) std::memcpy(to, from, static_cast<size_t>(count));
}

// The signed 16-bit big-endian frame length at p[2], p[3].
int frameLengthAt(const uint8_t* p) { return static_cast<int16_t>(static_cast<uint16_t>((p[2] << 8) | p[3])); }
} // namespace

DataPackDefault::DataPackDefault()
    : buffer(new uint8_t[kBufferSize])
{
}

Bytes DataPackDefault::Pack(const Bytes& data, bool bEncrypt)
{
    // Keeps total at or below 32767, the largest length the reader's signed 16-bit field can hold.
    if (data.size() > static_cast<size_t>(kMaxBodyLength))
        throw std::length_error("frame body of " + std::to_string(data.size()) + " bytes is longer than " +
                                std::to_string(kMaxBodyLength));
    const size_t total = data.size() + kHeaderSize;
    Bytes frame(total);
    frame[0] = kMarker;
    frame[1] = bEncrypt ? 0 : 1;
    // High byte first: a body of 300 bytes gives total 304 = 0x0130, stored as 0x01, 0x30.
    frame[2] = static_cast<uint8_t>(total >> 8);
    frame[3] = static_cast<uint8_t>(total);
    if (!data.empty()) std::memcpy(frame.data() + kHeaderSize, data.data(), data.size());
    return frame;
}

int DataPackDefault::fail(const std::string& message)
{
    // A wrong marker passes an empty message and so logs nothing.
    if (!message.empty()) engine::Debug::Log("NetConnection.OnRead, exp: " + message);
    length = 0;
    // Complete bodies that were not yet taken are dropped too, not just the unfinished frame.
    list.clear();
    taken = 0;
    return -1;
}

void DataPackDefault::takeBody(const uint8_t* frame, int frameLength)
{
    list.emplace_back(frame + kHeaderSize, frame + frameLength);
}

int DataPackDefault::PushData(const uint8_t* data, int iLen)
{
    if (iLen < 0 || (!data && iLen > 0)) throw std::invalid_argument("PushData: bad input of " + std::to_string(iLen) + " bytes");
    // Wire lengths from 32768 up arrive here as negative numbers and fail the lower bound.
    auto badLength = [](int frameLength) { return frameLength < kHeaderSize || frameLength > kMaxFrameLength; };
    auto lengthText = [](int frameLength) { return "bad frame length " + std::to_string(frameLength); };

    int pos = 0;
    // Finishes the frame left over from earlier calls first. Example: a 6-byte frame arriving as 3
    // + 3 bytes starts here with length 3; one byte completes the header, need is 2, and pos ends
    // at 3.
    if (length > 0) {
        if (length + iLen < kHeaderSize) {
            copyBytes(buffer.get() + length, data, iLen);
            length += iLen;
            return 0;
        }
        if (length < kHeaderSize) {
            pos = kHeaderSize - length;
            copyBytes(buffer.get() + length, data, pos);
            length = kHeaderSize;
        }
        if (buffer[0] != kMarker) return fail({});
        const int frameLength = frameLengthAt(buffer.get());
        if (badLength(frameLength)) return fail(lengthText(frameLength));
        // The held bytes stay below frameLength, at most 32767, so they fit into the buffer of
        // 40960.
        if (length + (iLen - pos) < frameLength) {
            copyBytes(buffer.get() + length, data + pos, iLen - pos);
            length += iLen - pos;
            return 0;
        }
        // The body is joined directly from the held part and the new bytes, so the new part skips
        // the buffer.
        const int need = frameLength - length;
        Bytes body;
        body.reserve(static_cast<size_t>(frameLength - kHeaderSize));
        body.insert(body.end(), buffer.get() + kHeaderSize, buffer.get() + length);
        body.insert(body.end(), data + pos, data + pos + need);
        list.push_back(std::move(body));
        pos += need;
        length = 0;
    }
    // More than 3 bytes means that a whole header can be read.
    while (iLen - pos > 3) {
        const uint8_t* frame = data + pos;
        if (frame[0] != kMarker) return fail({});
        const int frameLength = frameLengthAt(frame);
        if (badLength(frameLength)) return fail(lengthText(frameLength));
        if (iLen - pos < frameLength) break;
        takeBody(frame, frameLength);
        pos += frameLength;
    }
    const int rest = iLen - pos;
    // What remains is less than a header or less than one frame, so it fits. It moves to the start
    // of the buffer, where the next call expects a header.
    if (rest > 0) std::memmove(buffer.get(), data + pos, static_cast<size_t>(rest));
    length = rest;
    return static_cast<int>(list.size() - taken);
}

std::optional<Bytes> DataPackDefault::GetData()
{
    if (taken == list.size()) return std::nullopt;
    Bytes body = std::move(list[taken++]);
    // Taken entries stay in the list as emptied slots until the last one goes; clearing then
    // resets the index as well.
    if (taken == list.size()) {
        list.clear();
        taken = 0;
    }
    return body;
}

// ---- HttpAesDecDefault ----

namespace {
constexpr const char* kDefaultSalt = "Kp7rW2xQe9LmZ4tB";
constexpr size_t kSaltLength = 16;
} // namespace

HttpAesDecDefault::HttpAesDecDefault(int iGameID)
    : m_iGameId(iGameID)
    , m_strCode(engine::Settings::GetString(kSaltSetting, kDefaultSalt))
{
    bool ascii = true;
    // The unsigned type matters: where char is signed, bytes from 0x80 up would be negative and
    // pass the comparison.
    for (unsigned char c : m_strCode) ascii = ascii && c < 0x80;
    if (m_strCode.size() != kSaltLength || !ascii)
        engine::Debug::LogWarning(std::string("HttpAesDecDefault: the setting ") + kSaltSetting +
                                  " should be 16 ASCII characters, it has " + std::to_string(m_strCode.size()) +
                                  " bytes");
    m_strMD5Key.assign(m_strCode.begin(), m_strCode.end());
}

// Passes on only the game id; the constructor reads the salt setting afresh.
std::unique_ptr<IAesDec> HttpAesDecDefault::NewInstance() const { return std::make_unique<HttpAesDecDefault>(m_iGameId); }

std::optional<Bytes> HttpAesDecDefault::Encrypt(Bytes& data)
{
    if (data.size() < 4) return std::nullopt;
    if (m_iGameId > 0) {
        if (data[2] != 0 || data[3] != 0) {
            engine::Debug::Log("GetHttpMD5Packet:\u3000msg game_id error.");
        } else {
            // Low byte first: 0x1234 is stored as 0x34, 0x12, in the caller's data. Bytes that are
            // already set are kept, and the message is signed all the same.
            data[2] = static_cast<uint8_t>(m_iGameId);
            data[3] = static_cast<uint8_t>(m_iGameId >> 8);
        }
    }
    // Hashing comes after the id is stored, so the digest covers it. The salt is hashed last;
    // another order would give another digest.
    md5_ctx ctx;
    md5_init(&ctx);
    md5_update(&ctx, data.size(), data.data());
    md5_update(&ctx, m_strMD5Key.size(), m_strMD5Key.data());
    uint8_t digest[MD5_DIGEST_SIZE];
    md5_digest(&ctx, MD5_DIGEST_SIZE, digest);

    Bytes signedMessage;
    signedMessage.reserve(data.size() + 2 * MD5_DIGEST_SIZE);
    signedMessage.insert(signedMessage.end(), data.begin(), data.end());
    for (uint8_t b : digest) {
        signedMessage.push_back(static_cast<uint8_t>(m_strTable[b >> 4]));
        signedMessage.push_back(static_cast<uint8_t>(m_strTable[b & 0x0F]));
    }
    return signedMessage;
}

// ---- HttpDataPackDefault ----

std::string HttpDataPackDefault::Pack(const Bytes& bytes)
{
    std::string text;
    text.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        text.push_back(strTable[b >> 4]);
        text.push_back(strTable[b & 0x0F]);
    }
    return text;
}

namespace {
int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
// Used only to trim the ends; white space between digits makes unPack return nothing.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
} // namespace

std::optional<Bytes> HttpDataPackDefault::unPack(std::string_view data)
{
    size_t begin = 0, end = data.size();
    while (begin < end && isSpace(data[begin])) ++begin;
    while (end > begin && isSpace(data[end - 1])) --end;
    const std::string_view text = data.substr(begin, end - begin);
    // The whole text is checked first, an unpaired last digit included, so hexDigit cannot return
    // -1 in the loop below. "ABC" gives the single byte 0xAB, and an empty text gives an empty
    // array, not nullopt.
    for (char c : text)
        if (hexDigit(c) < 0) return std::nullopt;
    Bytes bytes(text.size() / 2);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>((hexDigit(text[2 * i]) << 4) | hexDigit(text[2 * i + 1]));
    return bytes;
}

} // namespace VelmoCommon
