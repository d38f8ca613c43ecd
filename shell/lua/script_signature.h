#pragma once
// Signed script files: a 128-byte RSA signature (PKCS#1 v1.5 over the SHA-1 digest of the text) followed by
// the script text. Keys travel as Base64 text of the desktop crypto key blobs: the public key as the
// 148-byte public-key blob (200 characters), the private key as the 596-byte private-key blob.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace XluaTool {

class ScriptSignature {
public:
    static constexpr size_t kSignatureSize = 128;

    // The public key blob (Base64) held in the settings ("lua.signaturePublicKey"), or the built-in default.
    static std::string PublicKey();
    // The 56-byte key that unscrambles packaged scripts ("lua.scriptKey", Base64), or the built-in default.
    static std::vector<uint8_t> ScriptKey();

    // The script text of a signed file when the signature verifies against `publicKeyBase64`; otherwise
    // null with the reason in `error` (short file, malformed key, bad signature).
    static std::optional<std::string> Verify(const std::string& publicKeyBase64, std::span<const uint8_t> file,
                                             std::string& error);

    // A new 1024-bit key pair as Base64 blobs.
    struct KeyPair {
        std::string publicKey;
        std::string privateKey;
    };
    static KeyPair Generate();
    // The signed file for `text`; throws std::invalid_argument on a malformed private key.
    static std::vector<uint8_t> Sign(const std::string& privateKeyBase64, std::span<const uint8_t> text);
};

} // namespace XluaTool
