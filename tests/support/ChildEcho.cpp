// The child of ChildRunTest: prints each argument as "[ARG]" on a line of its own, then whether
// CHILD_ECHO_SET and CHILD_ECHO_GONE are set, writes "to error" on standard error and ends with
// code 7. "--sleep" makes it sleep for a minute instead, for the time limit.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--sleep") {
        std::this_thread::sleep_for(std::chrono::seconds(60));
        return 0;
    }
    for (int i = 1; i < argc; ++i)
        std::printf("[%s]\n", argv[i]);
    for (const char* name : {"CHILD_ECHO_SET", "CHILD_ECHO_GONE"}) {
        const char* value = std::getenv(name);
        std::printf("%s%s%s\n", name, value != nullptr ? "=" : " unset",
                    value != nullptr ? value : "");
    }
    std::fputs("to error\n", stderr);
    return 7;
}
