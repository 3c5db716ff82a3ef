#pragma once
// Sets or unsets an environment variable for the life of the object, then puts it back.
#include <cstdlib>
#include <optional>
#include <string>

namespace lumo {

class TEnvVar {
public:
    TEnvVar(const char* name, const char* value) : FName(name) {
        if (const char* old = std::getenv(name))
            FOld = old;
        Put(name, value);
    }
    ~TEnvVar() { Put(FName, FOld ? FOld->c_str() : nullptr); }
    TEnvVar(const TEnvVar&) = delete;
    TEnvVar& operator=(const TEnvVar&) = delete;

private:
    static void Put(const char* name, const char* value) {
#ifdef _WIN32
        // Windows has no setenv; an empty value there unsets.
        _putenv_s(name, value != nullptr ? value : "");
#else
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
#endif
    }

    const char* FName;
    std::optional<std::string> FOld;
};

} // namespace lumo
