#pragma once
/// \file
/// Test hooks of the software DirectDraw driver: lose every surface, refuse restores, make chosen
/// calls fail, and count what was called with which result. Tests drive every failure path of the
/// frame host and the surface helpers through these. Reset() between tests (TDDFaultScope does it).
#include <array>
#include <cstdint>
#include <utility>

#include "platform/directdraw/DirectDraw.h"

namespace lumo {

/// The driver's operations, for faults and counters.
enum class TDDOp : uint8_t {
    DirectDrawCreate,
    SetCooperativeLevel,
    SetDisplayMode,
    CreateSurface,
    CreatePalette,
    FlipToGDISurface,
    GetAttachedSurface,
    SetPalette,
    SetColorKey,
    BltFast,
    Flip,
    Restore,
    IsLost,
    GetSurfaceDesc,
    GetDC,
    ReleaseDC,
    GetEntries,
    /// Releases by the caller are counted (Calls) but cannot be made to fail; a surface's own
    /// release of its palette is not counted.
    DirectDrawRelease,
    SurfaceRelease,
    PaletteRelease,
    Count
};

/// The operation's name as the interface spells it, for messages.
const char* DDOpName(TDDOp op);

/// What one operation did since the last Reset.
struct TDDOpStats {
    uint32_t Calls = 0;         ///< every call, however it ended
    uint32_t Succeeded = 0;     ///< ended with DD_OK
    uint32_t Failed = 0;        ///< ended with anything else, injected failures included
    uint32_t Injected = 0;      ///< failures made by a fault of this header
    HRESULT LastResult = DD_OK; ///< how the latest call ended
    /// Calls that ended with hr. The first 16 distinct results of an operation are tallied.
    uint32_t Results(HRESULT hr) const;

    std::array<std::pair<HRESULT, uint32_t>, 16> Tally{}; ///< (result, calls), first seen first
    uint32_t TallySize = 0;                               ///< entries of Tally in use
};

namespace ddfaults {

/// Clears every fault, the restore refusal and every counter. Surfaces that are lost stay lost
/// until restored; the live-object counts are not touched.
void Reset();

/// Every surface that exists now is lost (surfaces created later are not), as when another program
/// takes the display; Restore brings them back unless restores are refused.
void LoseAllSurfaces();
/// While set, Restore of a lost surface answers DDERR_WRONGMODE, as while the display is taken.
void RefuseRestores(bool refuse = true);

/// The next `times` calls of op, after `after` calls that run normally, fail with result and do
/// nothing (out parameters are set to null). Replaces any earlier fault of op.
void FailNext(TDDOp op, HRESULT result, uint32_t times = 1, uint32_t after = 0);
/// Every call of op fails with result until Clear or Reset.
void FailAlways(TDDOp op, HRESULT result);
/// Removes op's fault; its counters stay.
void Clear(TDDOp op);

/// What op did since the last Reset.
const TDDOpStats& Stats(TDDOp op);
/// How often op was called since the last Reset.
inline uint32_t Calls(TDDOp op) {
    return Stats(op).Calls;
}

///@{
/// Objects alive now (leak checks): DirectDraw objects, surfaces (a back buffer counts on its
/// own), palettes, and device contexts handed out by GetDC and not yet given back.
uint32_t LiveDirectDraws();
uint32_t LiveSurfaces();
uint32_t LivePalettes();
uint32_t LiveDCs();
///@}

} // namespace ddfaults

/// Resets the hooks when made and when gone: one per test keeps faults from leaking across tests.
struct TDDFaultScope {
    TDDFaultScope() { ddfaults::Reset(); }
    ~TDDFaultScope() { ddfaults::Reset(); }
    TDDFaultScope(const TDDFaultScope&) = delete;
    TDDFaultScope& operator=(const TDDFaultScope&) = delete;
};

} // namespace lumo
