// Randomised checks of the frame decoder and the hex decoder (fixed seeds, bounded rounds). Also built
// with AddressSanitizer and UBSan as transport_fuzz_asan.
#include "transport/transport_codec.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using VelmoCommon::Bytes;
using VelmoCommon::DataPackDefault;
using VelmoCommon::HttpDataPackDefault;

namespace {

// What a correct decoder should find: the bodies in front of the first fault, and whether there
// was a fault. An incomplete last frame is not a fault.
struct Reference {
    std::vector<Bytes> bodies;
    bool broken = false;
};

// The bodies of a whole stream read in one piece, the plain way.
Reference referenceDecode(const Bytes& s)
{
    Reference r;
    size_t pos = 0;
    // pos only grows by lengths that were checked against the remaining bytes, so the subtraction
    // cannot wrap. Fewer than four bytes are left unjudged, even if the first is a bad marker.
    while (s.size() - pos >= 4) {
        if (s[pos] != 3) {
            r.broken = true;
            break;
        }
        // The cast to a signed 16-bit value matches the frame format: 80 00 becomes -32768 and FF
        // FF becomes -1, and both fall under the limit of 4.
        const int len = static_cast<int16_t>(static_cast<uint16_t>((s[pos + 2] << 8) | s[pos + 3]));
        if (len < 4) {
            r.broken = true;
            break;
        }
        if (s.size() - pos < static_cast<size_t>(len)) break;
        r.bodies.emplace_back(s.begin() + static_cast<std::ptrdiff_t>(pos + 4),
                              s.begin() + static_cast<std::ptrdiff_t>(pos + static_cast<size_t>(len)));
        pos += static_cast<size_t>(len);
    }
    return r;
}

Bytes randomStream(std::mt19937& rng, bool corrupt)
{
    DataPackDefault pack;
    Bytes s;
    const int frames = std::uniform_int_distribution<int>(1, 12)(rng);
    for (int f = 0; f < frames; ++f) {
        const int pick = std::uniform_int_distribution<int>(0, 99)(rng);
        size_t size;
        // About 5 in 100 bodies have the largest size and 10 in 100 are empty, so both limits turn
        // up often beside the ordinary sizes of 1 to 2500 bytes.
        if (pick < 5) size = 32763;
        else if (pick < 15) size = 0;
        else size = std::uniform_int_distribution<size_t>(1, 2500)(rng);
        Bytes body(size);
        for (auto& b : body) b = static_cast<uint8_t>(rng());
        const Bytes frame = pack.Pack(body, (rng() & 1) != 0);
        s.insert(s.end(), frame.begin(), frame.end());
    }
    if (corrupt && !s.empty()) {
        // Overwrites one to four random bytes. They may hit a body or happen to keep their value,
        // so a corrupted stream can still decode without a fault; the reference decides, not the
        // corrupt flag.
        const int flips = std::uniform_int_distribution<int>(1, 4)(rng);
        for (int i = 0; i < flips; ++i) s[std::uniform_int_distribution<size_t>(0, s.size() - 1)(rng)] = static_cast<uint8_t>(rng());
    }
    // Sometimes a cut tail.
    if (rng() % 4 == 0) s.resize(std::uniform_int_distribution<size_t>(0, s.size())(rng));
    return s;
}

TEST(DecoderFuzzTest, RandomSplitsOfFrameStreamsMatchTheWholeStream)
{
    std::mt19937 rng(20240611);
    for (int round = 0; round < 400; ++round) {
        const bool corrupt = round % 2 == 1;
        const Bytes stream = randomStream(rng, corrupt);
        const Reference ref = referenceDecode(stream);

        DataPackDefault pack;
        std::vector<Bytes> got;
        bool broken = false;
        size_t pos = 0;
        while (pos < stream.size() && !broken) {
            // A piece can be 0 bytes, which must change nothing, or up to 5000, which can hold
            // several frames or only part of a large one.
            const size_t piece = std::min(stream.size() - pos, std::uniform_int_distribution<size_t>(0, 5000)(rng));
            const int r = pack.PushData(stream.data() + pos, static_cast<int>(piece));
            pos += piece;
            if (r < 0) {
                broken = true;
                // A broken read gives up the bodies it had completed itself; those from earlier
                // reads are already in got.
                ASSERT_EQ(pack.GetData(), std::nullopt);
                break;
            }
            // The lambda empties the queue and counts, so the result of each push must equal the
            // number of bodies waiting after it.
            ASSERT_EQ(static_cast<size_t>(r), [&] {
                size_t n = 0;
                while (auto b = pack.GetData()) {
                    got.push_back(std::move(*b));
                    ++n;
                }
                return n;
            }());
        }
        ASSERT_EQ(broken, ref.broken) << "round " << round;
        // With a fault, got may be shorter than the reference: if one piece holds a good frame and
        // then a bad marker, the reference keeps that body and the decoder drops it. Equal counts
        // are therefore demanded only for unbroken streams.
        ASSERT_LE(got.size(), ref.bodies.size()) << "round " << round;
        for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], ref.bodies[i]) << "round " << round << " body " << i;
        if (!ref.broken) ASSERT_EQ(got.size(), ref.bodies.size()) << "round " << round;
    }
}

TEST(DecoderFuzzTest, RandomBytesNeverOverrunTheDecoder)
{
    std::mt19937 rng(77);
    for (int round = 0; round < 300; ++round) {
        // One decoder lives through 40 reads and is fed on after a -1, so starting over on
        // arbitrary bytes is exercised too.
        DataPackDefault pack;
        for (int read = 0; read < 40; ++read) {
            Bytes chunk(std::uniform_int_distribution<size_t>(0, 4096)(rng));
            // Mostly valid markers, so the decoder goes deep into length handling.
            for (auto& b : chunk) b = (rng() % 3 == 0) ? 3 : static_cast<uint8_t>(rng());
            // With many bytes set to 3, a length field of 03 03 is common. It means 771 bytes,
            // enough to make frames span reads and be buffered.
            const int r = pack.PushData(chunk.data(), static_cast<int>(chunk.size()));
            ASSERT_GE(r, -1);
            while (auto b = pack.GetData()) {
                ASSERT_LE(b->size(), 32763u);
            }
            // The buffer may never hold more than one largest frame, 32763 + 4 bytes, whatever the
            // input claims.
            ASSERT_LE(pack.BufferedLength(), 32767);
        }
    }
}

TEST(DecoderFuzzTest, HexDecoderOnRandomTexts)
{
    std::mt19937 rng(5150);
    HttpDataPackDefault hex;
    const std::string alphabet = "0123456789abcdefABCDEF \r\n\tgxZ\x01\xFF";
    for (int round = 0; round < 3000; ++round) {
        std::string text(std::uniform_int_distribution<size_t>(0, 64)(rng), ' ');
        const bool hexOnly = round % 3 == 0;
        // Indices 0 to 21 are the 22 hex digits of the alphabet, so every third round draws digits
        // only. The other rounds mix in white space and characters that must be refused.
        for (auto& c : text) c = alphabet[std::uniform_int_distribution<size_t>(0, hexOnly ? 21 : alphabet.size() - 1)(rng)];
        const auto bytes = hex.unPack(text);
        size_t begin = text.find_first_not_of(" \r\n\t");
        size_t end = text.find_last_not_of(" \r\n\t");
        // A text of white space only has no first character to keep, so the core is empty and
        // counts as valid with zero bytes.
        const std::string core = begin == std::string::npos ? "" : text.substr(begin, end - begin + 1);
        const bool valid = core.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
        ASSERT_EQ(bytes.has_value(), valid) << text;
        if (valid) {
            ASSERT_EQ(bytes->size(), core.size() / 2);
            // An unpaired last digit is dropped, as unPack does: a core of "abc" gives one byte
            // and is compared as "AB". Upper case is needed because Pack writes capitals.
            std::string upper = core.substr(0, bytes->size() * 2);
            for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            ASSERT_EQ(hex.Pack(*bytes), upper);
        }
    }
}

} // namespace
