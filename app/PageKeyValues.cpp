// The page's local storage as the best score's key-value store. Built with emscripten only.
#include "app/PageBestScore.h"
#include "platform/display/browser/PageStorage.h"

namespace lumo {

namespace {

class TPageKeyValues final : public IKeyValues {
public:
    TStoredRead Get(const std::string& Key, std::string& Text, std::string& Why) override {
        switch (PageStorageGet(Key, Text, Why)) {
        case TPageStorageRead::Found:
            return TStoredRead::Found;
        case TPageStorageRead::Missing:
            return TStoredRead::Missing;
        case TPageStorageRead::Refused:
            break;
        }
        return TStoredRead::Refused;
    }
    bool Set(const std::string& Key, const std::string& Text, std::string& Why) override {
        return PageStorageSet(Key, Text, Why);
    }
    bool Remove(const std::string& Key, std::string& Why) override {
        return PageStorageRemove(Key, Why);
    }
    void Publish(int32_t Score) override { PagePublishBest(Score); }
};

} // namespace

IKeyValues& PageKeyValues() {
    static TPageKeyValues values;
    return values;
}

} // namespace lumo
