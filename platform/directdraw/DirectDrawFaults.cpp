/*
 * Keeps one process-wide record of planned failures, call counters, live-object counts and loss
 * state for the software driver. Tests set it up through the ddfaults functions, and the detail
 * functions are the driver's side of it. Inject decides whether a call is to fail and tallies it
 * if so; Record and CountRelease tally the calls that ran. Losing surfaces and refusing restores
 * are only noted here, as a number and a flag to be read back.
 */
#include "platform/directdraw/DirectDrawFaults.h"

#include "platform/directdraw/FaultState.h"

namespace lumo {

namespace {

constexpr size_t kOps = static_cast<size_t>(TDDOp::Count);

// Armed decides whether the other members count at all. With Always set, Skip and Times are not
// read.
struct TFault {
    bool Armed = false;
    bool Always = false;
    HRESULT Result = DD_OK;
    uint32_t Skip = 0;  // calls still to run normally
    uint32_t Times = 0; // failures still to make
};

struct TState {
    std::array<TDDOpStats, kOps> Stats{};
    std::array<TFault, kOps> Faults{};
    // True while at least one entry of Faults is armed, so that Inject can leave after one test
    // when no fault is set.
    bool AnyFault = false;
    bool RefuseRestores = false;
    uint64_t HookEpoch = 0;
    std::array<uint32_t, static_cast<size_t>(ddfaults::detail::TLive::Count)> Live{};
};

TState& State() {
    static TState state;
    return state;
}

// An operation out of range, Count included, lands on slot 0, which DirectDrawCreate uses, so the
// arrays are never indexed past their end.
size_t Index(TDDOp op) {
    return static_cast<size_t>(op) < kOps ? static_cast<size_t>(op) : 0;
}

// Only DD_OK counts as success; another non-negative result goes to Failed, although DDSucceeded
// accepts it.
void Tally(TDDOpStats& s, HRESULT hr) {
    ++s.Calls;
    if (hr == DD_OK)
        ++s.Succeeded;
    else
        ++s.Failed;
    s.LastResult = hr;
    for (uint32_t i = 0; i < s.TallySize; ++i)
        if (s.Tally[i].first == hr) {
            ++s.Tally[i].second;
            return;
        }
    // Once 16 distinct results are held, a new one still enters the totals above but gets no
    // entry, and Results answers 0 for it.
    if (s.TallySize < s.Tally.size())
        s.Tally[s.TallySize++] = {hr, 1};
}

void RecomputeAnyFault(TState& st) {
    st.AnyFault = false;
    for (const TFault& f : st.Faults)
        st.AnyFault = st.AnyFault || f.Armed;
}

} // namespace

const char* DDOpName(TDDOp op) {
    // The order must match TDDOp, as the value is the index. A name left out at the end would
    // leave a null pointer there, not a compile error.
    static constexpr const char* names[kOps] = {"DirectDrawCreate",
                                                "SetCooperativeLevel",
                                                "SetDisplayMode",
                                                "CreateSurface",
                                                "CreatePalette",
                                                "FlipToGDISurface",
                                                "GetAttachedSurface",
                                                "SetPalette",
                                                "SetColorKey",
                                                "BltFast",
                                                "Flip",
                                                "Restore",
                                                "IsLost",
                                                "GetSurfaceDesc",
                                                "GetDC",
                                                "ReleaseDC",
                                                "GetEntries",
                                                "DirectDrawRelease",
                                                "SurfaceRelease",
                                                "PaletteRelease"};
    return static_cast<size_t>(op) < kOps ? names[static_cast<size_t>(op)] : "?";
}

uint32_t TDDOpStats::Results(HRESULT hr) const {
    for (uint32_t i = 0; i < TallySize; ++i)
        if (Tally[i].first == hr)
            return Tally[i].second;
    return 0;
}

namespace ddfaults {

// HookEpoch and Live keep their values: objects may outlive a reset, and zeroing Live would make
// their later Died calls wrap below 0.
void Reset() {
    TState& st = State();
    st.Stats = {};
    st.Faults = {};
    st.AnyFault = false;
    st.RefuseRestores = false;
}

void LoseAllSurfaces() {
    ++State().HookEpoch;
}

void RefuseRestores(bool refuse) {
    State().RefuseRestores = refuse;
}

void FailNext(TDDOp op, HRESULT result, uint32_t times, uint32_t after) {
    TState& st = State();
    // With times 0 the fault is stored unarmed, which removes any earlier one and keeps Inject
    // from decrementing a zero Times.
    st.Faults[Index(op)] = TFault{times > 0, false, result, after, times};
    RecomputeAnyFault(st);
}

void FailAlways(TDDOp op, HRESULT result) {
    TState& st = State();
    st.Faults[Index(op)] = TFault{true, true, result, 0, 0};
    st.AnyFault = true;
}

void Clear(TDDOp op) {
    TState& st = State();
    st.Faults[Index(op)] = TFault{};
    RecomputeAnyFault(st);
}

const TDDOpStats& Stats(TDDOp op) {
    return State().Stats[Index(op)];
}

uint32_t LiveDirectDraws() {
    return State().Live[static_cast<size_t>(detail::TLive::DirectDraw)];
}
uint32_t LiveSurfaces() {
    return State().Live[static_cast<size_t>(detail::TLive::Surface)];
}
uint32_t LivePalettes() {
    return State().Live[static_cast<size_t>(detail::TLive::Palette)];
}
uint32_t LiveDCs() {
    return State().Live[static_cast<size_t>(detail::TLive::DC)];
}

namespace detail {

// Leaves result untouched when it returns false. On true the call is already tallied, so passing
// it to Record as well would count it twice.
bool Inject(TDDOp op, HRESULT& result) {
    TState& st = State();
    if (!st.AnyFault)
        return false;
    TFault& f = st.Faults[Index(op)];
    if (!f.Armed)
        return false;
    // For times 2 and after 1, the first call lowers Skip to 0 and runs, the second and third
    // fail, and the third also disarms the fault, so the fourth runs.
    if (!f.Always) {
        if (f.Skip > 0) {
            --f.Skip;
            return false;
        }
        if (--f.Times == 0) {
            f.Armed = false;
            RecomputeAnyFault(st);
        }
    }
    // Still valid after the last failure, since disarming clears Armed alone.
    result = f.Result;
    TDDOpStats& s = st.Stats[Index(op)];
    ++s.Injected;
    Tally(s, result);
    return true;
}

HRESULT Record(TDDOp op, HRESULT result) {
    Tally(State().Stats[Index(op)], result);
    return result;
}

void CountRelease(TDDOp op) {
    Tally(State().Stats[Index(op)], DD_OK);
}

uint64_t HookEpoch() {
    return State().HookEpoch;
}

bool RestoresRefused() {
    return State().RefuseRestores;
}

void Born(TLive kind) {
    ++State().Live[static_cast<size_t>(kind)];
}

// Needs an earlier Born of the same kind: the count is unsigned and would wrap from 0 to
// 4294967295.
void Died(TLive kind) {
    --State().Live[static_cast<size_t>(kind)];
}

} // namespace detail
} // namespace ddfaults

} // namespace lumo
