// pulsereel: the desktop host of the visual module.
#include <cstdio>
#include <cstring>

#include "engine/core/Application.h"

int main(int argc, char** argv) {
    using pulsereel::Application;
    if (argc > 1 && (std::strcmp(argv[1], "--version") == 0 || std::strcmp(argv[1], "-V") == 0)) {
        std::printf("%.*s %.*s\n", static_cast<int>(Application::kProductName.size()), Application::kProductName.data(),
                    static_cast<int>(Application::kVersion.size()), Application::kVersion.data());
        return 0;
    }
    std::fprintf(stderr, "usage: pulsereel --version\n");
    return 2;
}
