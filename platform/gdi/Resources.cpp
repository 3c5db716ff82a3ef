/*
 * Holds the executable's bitmap resources in one process-wide map and serves them through lookup
 * calls. A resource handle is the address of the map's own entry, so finding, loading, locking and
 * sizing all work on the same object without a copy.
 */
#include "platform/gdi/Resources.h"

#include <map>
#include <string>

namespace lumo {

struct TModule {
    // Handles rely on std::map leaving its elements in place while others are added; a container
    // that moves them would break earlier handles.
    std::map<std::string, TResource> Bitmaps; // by normalised name
};

namespace {

TModule& Executable() {
    static TModule module;
    return module;
}

// Resource names are case-insensitive; numbered resources are "#id".
std::string Key(const char* name) {
    if (IS_INTRESOURCE(name)) {
        // Appended rather than "#" + ...: GCC 12 warns falsely (-Wrestrict) on that at -O3.
        std::string key = "#";
        // The id 101 carried in a pointer and the string "#101" both give the key "#101".
        key += std::to_string(reinterpret_cast<uintptr_t>(name));
        return key;
    }
    std::string key(name);
    // Folds a to z only, so the key does not depend on the locale.
    for (char& c : key)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return key;
}

bool IsExecutable(HMODULE module) {
    return module == nullptr || module == &Executable();
}

bool IsResource(HRSRC resource) {
    if (resource == nullptr)
        return false;
    // Compares addresses without reading through the handle, so one whose entry is gone can still
    // be tested.
    for (const auto& entry : Executable().Bitmaps)
        if (&entry.second == resource)
            return true;
    return false;
}

} // namespace

HMODULE GetModuleHandleA(const char* name) {
    return name == nullptr ? &Executable() : nullptr;
}

HRSRC FindResourceA(HMODULE module, const char* name, const char* type) {
    if (!IsExecutable(module) || type != RT_BITMAP || name == nullptr)
        return nullptr;
    const auto& bitmaps = Executable().Bitmaps;
    const auto found = bitmaps.find(Key(name));
    return found == bitmaps.end() ? nullptr : &found->second;
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
    return IsExecutable(module) && IsResource(resource) ? resource : nullptr;
}

const void* LockResource(HGLOBAL resource) {
    return IsResource(resource) ? resource->Data.data() : nullptr;
}

DWORD SizeofResource(HMODULE module, HRSRC resource) {
    if (!IsExecutable(module) || !IsResource(resource))
        return 0;
    return static_cast<DWORD>(resource->Data.size());
}

void RegisterBitmapResource(const std::string& name, std::vector<uint8_t> bytes) {
    // "Logo" and "LOGO" share one key, so the second registration reuses the entry and its handle
    // stays the same.
    TResource& resource = Executable().Bitmaps[Key(name.c_str())];
    resource.Name = name;
    resource.Data = std::move(bytes);
}

void ClearBitmapResources() {
    Executable().Bitmaps.clear();
}

} // namespace lumo
