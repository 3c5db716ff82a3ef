#include "platform/display/browser/PageStorage.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <cstdlib>

// ---- The page's side ---------------------------------------------------------------------------
// JavaScript, kept as written: clang-format would break its operators apart. Each call answers
// 0 for done (or found), 1 for a key that holds nothing, 2 for a refusal, with the text or the
// reason in *Out (malloc'ed, freed by the caller).
// clang-format off

namespace lumo {

EM_JS(int, LumoStorageCall, (int op, const char* key, const char* text, char** out), {
    const answer = function(code, value) {
        if (value !== null) {
            const size = lengthBytesUTF8(value) + 1;
            const buffer = _malloc(size);
            stringToUTF8(value, buffer, size);
            HEAPU32[out >> 2] = buffer;
        }
        return code;
    };
    try {
        const storage = window.localStorage;
        if (!storage)
            return answer(2, "the browser has no local storage");
        const name = UTF8ToString(key);
        if (op === 0) {
            const value = storage.getItem(name);
            return value === null ? answer(1, null) : answer(0, value);
        }
        if (op === 1)
            storage.setItem(name, UTF8ToString(text));
        else
            storage.removeItem(name);
        return answer(0, null);
    } catch (e) {
        return answer(2, String(e && e.message ? e.message : e));
    }
});

EM_JS(void, LumoPublishBest, (int score), {
    if (Module.pageState)
        Module.pageState.best = score;
});
// clang-format on

namespace {

enum TOp { kGet = 0, kSet = 1, kRemove = 2 };

int Call(TOp op, const std::string& key, const char* text, std::string& out) {
    char* answer = nullptr;
    const int code = LumoStorageCall(op, key.c_str(), text, &answer);
    if (answer != nullptr) {
        out = answer;
        std::free(answer);
    }
    return code;
}

} // namespace

TPageStorageRead PageStorageGet(const std::string& Key, std::string& Text, std::string& Error) {
    std::string out;
    switch (Call(kGet, Key, nullptr, out)) {
    case 0:
        Text = out;
        return TPageStorageRead::Found;
    case 1:
        return TPageStorageRead::Missing;
    default:
        Error = out;
        return TPageStorageRead::Refused;
    }
}

bool PageStorageSet(const std::string& Key, const std::string& Text, std::string& Error) {
    std::string out;
    if (Call(kSet, Key, Text.c_str(), out) == 0)
        return true;
    Error = out;
    return false;
}

bool PageStorageRemove(const std::string& Key, std::string& Error) {
    std::string out;
    if (Call(kRemove, Key, nullptr, out) == 0)
        return true;
    Error = out;
    return false;
}

void PagePublishBest(int32_t Score) {
    LumoPublishBest(Score);
}

} // namespace lumo
