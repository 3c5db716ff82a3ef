#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("lumojump %s\n", LUMO_VERSION);
        return 0;
    }
    std::printf("lumojump %s: the game is not built yet\n", LUMO_VERSION);
    return 0;
}
