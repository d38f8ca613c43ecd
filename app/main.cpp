/*
 * Parses the arguments, then prints help or hands over to RunHost; bad options print the usage to
 * stderr and return 2.
 */
#include "host.h"

#include <iostream>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    host::Options options;
    std::string error;
    if (!host::ParseOptions(args, options, error)) {
        std::cerr << "fishhost: " << error << "\n\n" << host::Usage();
        return 2;
    }
    if (options.help) {
        std::cout << host::Usage();
        return 0;
    }
    return host::RunHost(options);
}
