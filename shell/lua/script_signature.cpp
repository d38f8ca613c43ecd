#include "shell/lua/script_signature.h"

#include "platform/engine/settings.h"

#include <nettle/base64.h>
#include <nettle/bignum.h>
#include <nettle/rsa.h>
#include <nettle/sha1.h>
#include <nettle/yarrow.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace XluaTool {
namespace {

// The built-in public key. Its private half is not kept anywhere: a game team makes its own pair with
// `fishpack keygen` and sets the public half as "lua.signaturePublicKey".
constexpr const char* kDefaultPublicKey =
    "BgIAAACkAABSU0ExAAQAAAEAAQBz329Ri1WPfLmiH2nSCD2zkfY23yMHvoW4yi+5iKwrFGxgJZJIcnVl7R8X+0xNCo7t5pBtflc2D6LIngry/VlInMb2RFLwRC+os1t1xhe12O7k5LgoXclrGb/GB/dQ/jkh7nBWacuWejTc4hdIvgVAw0CSSYnoFD9z9Ai5hOlkrQ==";
// The built-in 56-byte unscrambling key (Base64).
constexpr const char* kDefaultScriptKey = "ZJzhReFdh68xDb/p5m9ttsYb6tS3h1Re7jYANFe1rmmZtFDr79z91REVlOAiBL0lcjMZICEdxSA=";

constexpr uint32_t kMagicPublic = 0x31415352;  // "RSA1"
constexpr uint32_t kMagicPrivate = 0x32415352; // "RSA2"
constexpr size_t kModulusBytes = 128;
constexpr size_t kPublicBlobSize = 8 + 12 + kModulusBytes;
constexpr size_t kPrivateBlobSize = kPublicBlobSize + 5 * (kModulusBytes / 2) + kModulusBytes;

std::vector<uint8_t> fromBase64(const std::string& text)
{
    base64_decode_ctx ctx;
    base64_decode_init(&ctx);
    std::vector<uint8_t> out(BASE64_DECODE_LENGTH(text.size()));
    size_t n = out.size();
    if (!base64_decode_update(&ctx, &n, out.data(), text.size(), text.data()) || !base64_decode_final(&ctx))
        throw std::invalid_argument("the key is not valid Base64 text");
    out.resize(n);
    return out;
}

std::string toBase64(const std::vector<uint8_t>& bytes)
{
    std::string out(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
    base64_encode_raw(out.data(), bytes.size(), bytes.data());
    return out;
}

uint32_t readLe32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
void writeLe32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Blob numbers are little-endian.
void readNumber(mpz_t n, const uint8_t* p, size_t len)
{
    std::vector<uint8_t> be(p, p + len);
    std::reverse(be.begin(), be.end());
    nettle_mpz_set_str_256_u(n, be.size(), be.data());
}
void writeNumber(std::vector<uint8_t>& out, const mpz_t n, size_t len)
{
    std::vector<uint8_t> be(len);
    nettle_mpz_get_str_256(len, be.data(), n);
    out.insert(out.end(), be.rbegin(), be.rend());
}

void writeHeader(std::vector<uint8_t>& out, bool priv, const rsa_public_key& pub)
{
    out = {static_cast<uint8_t>(priv ? 0x07 : 0x06), 0x02, 0, 0, 0x00, 0xa4, 0x00, 0x00}; // key exchange RSA
    writeLe32(out, priv ? kMagicPrivate : kMagicPublic);
    writeLe32(out, kModulusBytes * 8);
    writeLe32(out, static_cast<uint32_t>(mpz_get_ui(pub.e)));
    writeNumber(out, pub.n, kModulusBytes);
}

// Reads the header and modulus; `priv` selects the blob kind expected.
void readHeader(const std::vector<uint8_t>& blob, bool priv, rsa_public_key& pub)
{
    const size_t want = priv ? kPrivateBlobSize : kPublicBlobSize;
    if (blob.size() != want || blob[0] != (priv ? 0x07 : 0x06) || readLe32(&blob[8]) != (priv ? kMagicPrivate : kMagicPublic) ||
        readLe32(&blob[12]) != kModulusBytes * 8)
        throw std::invalid_argument(std::string("the key is not a 1024-bit RSA ") + (priv ? "private" : "public") + " key blob");
    mpz_set_ui(pub.e, readLe32(&blob[16]));
    readNumber(pub.n, &blob[20], kModulusBytes);
    if (!rsa_public_key_prepare(&pub)) throw std::invalid_argument("the RSA key is malformed");
}

void randomBytes(void*, size_t length, uint8_t* dst)
{
    std::ifstream in("/dev/urandom", std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(dst), static_cast<std::streamsize>(length))) throw std::runtime_error("no random source");
}

struct PublicKey {
    rsa_public_key k;
    PublicKey() { rsa_public_key_init(&k); }
    ~PublicKey() { rsa_public_key_clear(&k); }
};
struct PrivateKey {
    rsa_private_key k;
    PrivateKey() { rsa_private_key_init(&k); }
    ~PrivateKey() { rsa_private_key_clear(&k); }
};

} // namespace

std::string ScriptSignature::PublicKey() { return engine::Settings::GetString("lua.signaturePublicKey", kDefaultPublicKey); }

std::vector<uint8_t> ScriptSignature::ScriptKey()
{
    const std::string text = engine::Settings::GetString("lua.scriptKey", kDefaultScriptKey);
    try {
        std::vector<uint8_t> key = fromBase64(text);
        if (key.size() == 56) return key;
    } catch (const std::invalid_argument&) {
    }
    return fromBase64(kDefaultScriptKey);
}

std::optional<std::string> ScriptSignature::Verify(const std::string& publicKeyBase64, std::span<const uint8_t> file,
                                                   std::string& error)
{
    if (file.size() < kSignatureSize) {
        error = "the file is shorter than its signature (" + std::to_string(file.size()) + " bytes)";
        return std::nullopt;
    }
    struct PublicKey key;
    try {
        readHeader(fromBase64(publicKeyBase64), false, key.k);
    } catch (const std::invalid_argument& e) {
        error = std::string("the signature public key is unusable: ") + e.what();
        return std::nullopt;
    }
    const std::span<const uint8_t> text = file.subspan(kSignatureSize);
    sha1_ctx sha;
    sha1_init(&sha);
    sha1_update(&sha, text.size(), text.data());
    mpz_t s;
    nettle_mpz_init_set_str_256_u(s, kSignatureSize, file.data());
    const bool ok = rsa_sha1_verify(&key.k, &sha, s) != 0;
    mpz_clear(s);
    if (!ok) {
        error = "the signature does not verify";
        return std::nullopt;
    }
    return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

ScriptSignature::KeyPair ScriptSignature::Generate()
{
    struct PublicKey pub;
    PrivateKey priv;
    mpz_set_ui(pub.k.e, 65537);
    if (!rsa_generate_keypair(&pub.k, &priv.k, nullptr, randomBytes, nullptr, nullptr, kModulusBytes * 8, 0))
        throw std::runtime_error("the key pair could not be made");
    KeyPair pair;
    std::vector<uint8_t> blob;
    writeHeader(blob, false, pub.k);
    pair.publicKey = toBase64(blob);
    writeHeader(blob, true, pub.k);
    const size_t half = kModulusBytes / 2;
    writeNumber(blob, priv.k.p, half);
    writeNumber(blob, priv.k.q, half);
    writeNumber(blob, priv.k.a, half);
    writeNumber(blob, priv.k.b, half);
    writeNumber(blob, priv.k.c, half);
    writeNumber(blob, priv.k.d, kModulusBytes);
    pair.privateKey = toBase64(blob);
    return pair;
}

std::vector<uint8_t> ScriptSignature::Sign(const std::string& privateKeyBase64, std::span<const uint8_t> text)
{
    const std::vector<uint8_t> blob = fromBase64(privateKeyBase64);
    struct PublicKey pub;
    PrivateKey priv;
    readHeader(blob, true, pub.k);
    const size_t half = kModulusBytes / 2;
    const uint8_t* p = &blob[kPublicBlobSize];
    readNumber(priv.k.p, p, half);
    readNumber(priv.k.q, p + half, half);
    readNumber(priv.k.a, p + 2 * half, half);
    readNumber(priv.k.b, p + 3 * half, half);
    readNumber(priv.k.c, p + 4 * half, half);
    readNumber(priv.k.d, p + 5 * half, kModulusBytes);
    if (!rsa_private_key_prepare(&priv.k)) throw std::invalid_argument("the RSA private key is malformed");
    sha1_ctx sha;
    sha1_init(&sha);
    sha1_update(&sha, text.size(), text.data());
    mpz_t s;
    mpz_init(s);
    const int ok = rsa_sha1_sign_tr(&pub.k, &priv.k, nullptr, randomBytes, &sha, s);
    std::vector<uint8_t> out(kSignatureSize);
    if (ok) nettle_mpz_get_str_256(kSignatureSize, out.data(), s);
    mpz_clear(s);
    if (!ok) throw std::runtime_error("the script could not be signed");
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

} // namespace XluaTool
