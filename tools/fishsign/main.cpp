// fishsign: key pairs and signed scripts for the persistent "/LuaScript/" layout.
//   fishsign keygen OUT_PREFIX          writes OUT_PREFIX.public.txt and OUT_PREFIX.private.txt (Base64 blobs)
//   fishsign sign PRIVATE_KEY_FILE SRC_DIR DEST_DIR
//                                       signs every SRC_DIR/**/*.lua into DEST_DIR/LuaScript/ (same layout)
#include "shell/lua/script_signature.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read '" + p.string() + "'");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

int usage()
{
    std::cerr << "usage: fishsign keygen OUT_PREFIX\n"
                 "       fishsign sign PRIVATE_KEY_FILE SRC_DIR DEST_DIR\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        const std::string cmd = argc > 1 ? argv[1] : "";
        if (cmd == "keygen" && argc == 3) {
            const auto pair = XluaTool::ScriptSignature::Generate();
            std::ofstream(std::string(argv[2]) + ".public.txt") << pair.publicKey << "\n";
            std::ofstream(std::string(argv[2]) + ".private.txt") << pair.privateKey << "\n";
            std::cout << "public key (setting lua.signaturePublicKey): " << argv[2] << ".public.txt\n";
            return 0;
        }
        if (cmd == "sign" && argc == 5) {
            std::string key = readAll(argv[2]);
            while (!key.empty() && (key.back() == '\n' || key.back() == '\r' || key.back() == ' ')) key.pop_back();
            const fs::path src = argv[3], dest = fs::path(argv[4]) / "LuaScript";
            if (!fs::is_directory(src)) throw std::runtime_error("no source folder '" + src.string() + "'");
            int count = 0;
            for (const auto& e : fs::recursive_directory_iterator(src)) {
                if (!e.is_regular_file() || e.path().extension() != ".lua") continue;
                const std::string text = readAll(e.path());
                const auto signedFile = XluaTool::ScriptSignature::Sign(
                    key, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
                const fs::path out = dest / fs::relative(e.path(), src);
                fs::create_directories(out.parent_path());
                std::ofstream(out, std::ios::binary).write(reinterpret_cast<const char*>(signedFile.data()),
                                                          static_cast<std::streamsize>(signedFile.size()));
                std::cout << "signed " << out.string() << "\n";
                ++count;
            }
            std::cout << count << " script(s) signed\n";
            return 0;
        }
        return usage();
    } catch (const std::exception& e) {
        std::cerr << "fishsign: " << e.what() << "\n";
        return 1;
    }
}
