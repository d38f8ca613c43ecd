// The signature check of persistent scripts: any file is refused unless it carries a good signature, and
// any public-key text either reads as a key or is refused; neither crashes.
#include "fuzz.h"

#include "shell/lua/script_signature.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {
XluaTool::ScriptSignature::KeyPair g_keys;
std::vector<uint8_t> g_signed;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_keys = XluaTool::ScriptSignature::Generate();
    const std::string text = "return { ok = true }";
    g_signed = XluaTool::ScriptSignature::Sign(g_keys.privateKey, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (g_signed.empty()) LLVMFuzzerInitialize(nullptr, nullptr);
    std::string why;
    // The bytes as a script file.
    if (auto text = XluaTool::ScriptSignature::Verify(g_keys.publicKey, {data, size}, why)) {
        // Only a signed file passes, and what passes is the text after the signature.
        if (size < XluaTool::ScriptSignature::kSignatureSize ||
            text->size() != size - XluaTool::ScriptSignature::kSignatureSize)
            std::abort();
    }
    // The bytes as the public-key setting.
    XluaTool::ScriptSignature::Verify(std::string(reinterpret_cast<const char*>(data), size), g_signed, why);
    return 0;
}
