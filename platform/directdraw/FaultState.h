#pragma once
/// \file
/// The driver's side of the test hooks: every entry point asks Inject first and reports its
/// result through Record. One global state; the driver runs on one thread.
#include <cstdint>

#include "platform/directdraw/DirectDrawFaults.h"

namespace lumo {

namespace ddfaults::detail {

/// True when a fault makes this call fail; result then holds the failure (already recorded).
bool Inject(TDDOp op, HRESULT& result);
/// Counts a call that ran and returns its result.
HRESULT Record(TDDOp op, HRESULT result);
/// Counts a Release (no fault applies).
void CountRelease(TDDOp op);

/// Changes each time LoseAllSurfaces is called; a surface made in an older one is lost.
uint64_t HookEpoch();
/// True while RefuseRestores is set.
bool RestoresRefused();

/// The kinds of object the live counts keep.
enum class TLive : uint8_t { DirectDraw, Surface, Palette, DC, Count };
/// Counts an object of kind made.
void Born(TLive kind);
/// Counts an object of kind gone.
void Died(TLive kind);

/// Runs body (returning HRESULT) unless a fault answers for it, and records the result.
template <class Body> HRESULT Guard(TDDOp op, Body&& body) {
    HRESULT injected = DD_OK;
    if (Inject(op, injected))
        return injected;
    return Record(op, body());
}

} // namespace ddfaults::detail

} // namespace lumo
