// vkr-assets: turns the descriptions in the data folder into models, backgrounds and textures, and synthesises the
// sound effects.
#include "Assets/Builder.h"
#include "Debug/Debug.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: vkr-assets <source folder> <output folder> <kit folder>\n", stderr);
        return 2;
    }
    try {
        Assets::buildFolder(argv[1], argv[2], argv[3]);
        return 0;
    } catch (const FatalError&) {
        return 1;  // already reported
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
