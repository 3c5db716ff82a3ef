#pragma once
// A failed SDL call that the game outlives (a frame that did not reach the screen, drawn whole
// again next time): said once on standard error with SDL's reason, not once per frame.
// True when Result says the call succeeded (0).
namespace lumo {

bool SdlCallOk(int result, const char* call);

} // namespace lumo
