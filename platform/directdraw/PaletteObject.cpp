#include <algorithm>

#include "platform/directdraw/Driver.h"
#include "platform/directdraw/FaultState.h"

namespace lumo {

using namespace ddfaults::detail;

TPalette::TPalette(const PALETTEENTRY* entries) {
    std::copy(entries, entries + FEntries.size(), FEntries.begin());
    Born(TLive::Palette);
}

TPalette::~TPalette() {
    Died(TLive::Palette);
}

DWORD TPalette::AddRef() {
    return ++FRefs;
}

DWORD TPalette::Release() {
    CountRelease(TDDOp::PaletteRelease);
    return Drop();
}

DWORD TPalette::Drop() {
    const DWORD left = --FRefs;
    if (left == 0)
        delete this;
    return left;
}

HRESULT TPalette::GetEntries(DWORD flags, DWORD start, DWORD count, PALETTEENTRY* entries) {
    return Guard(TDDOp::GetEntries, [&]() -> HRESULT {
        if (flags != 0 || entries == nullptr || start > FEntries.size() ||
            count > FEntries.size() - start)
            return DDERR_INVALIDPARAMS;
        std::copy_n(FEntries.begin() + start, count, entries);
        return DD_OK;
    });
}

} // namespace lumo
