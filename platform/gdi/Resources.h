#pragma once
/// \file
/// The executable's resources, as far as bitmaps go: a table of named packed DIBs (information
/// header, colour table, pixels). The game registers none; tests fill it to stand for resources
/// linked into the executable.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/GdiTypes.h"

namespace lumo {

/// One bitmap resource of the table.
struct TResource {
    std::string Name;          ///< as registered
    std::vector<uint8_t> Data; ///< the packed DIB
};

/// Resource names and types are strings or small integers carried in the pointer.
inline bool IS_INTRESOURCE(const char* name) {
    return reinterpret_cast<uintptr_t>(name) <= 0xFFFF;
}
/// The numbered resource name id, carried in the pointer.
inline const char* MAKEINTRESOURCEA(uint16_t id) {
    return reinterpret_cast<const char*>(uintptr_t{id});
}
/// The resource type of bitmaps, the one type the table holds.
inline const char* const RT_BITMAP = MAKEINTRESOURCEA(2);

/// name null: the executable's module. Any other name: null (no other modules are loaded).
HMODULE GetModuleHandleA(const char* name);

/// The bitmap resource of that name (case-insensitive; an integer id or "#id" for numbered ones)
/// in module (null: the executable). Null when absent or when type is not RT_BITMAP.
HRSRC FindResourceA(HMODULE module, const char* name, const char* type);
/// The resource's data handle; null for a handle FindResourceA did not give.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
/// The resource's bytes (valid until the table changes); null for a bad handle.
const void* LockResource(HGLOBAL resource);
/// The resource's size in bytes; 0 for a bad handle.
DWORD SizeofResource(HMODULE module, HRSRC resource);

/// Adds or replaces a bitmap resource of the executable. Handles and data pointers of a
/// replaced resource then see the new bytes.
void RegisterBitmapResource(const std::string& name, std::vector<uint8_t> bytes);
/// Removes every bitmap resource; earlier handles become invalid.
void ClearBitmapResources();

} // namespace lumo
