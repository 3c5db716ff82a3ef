#pragma once
/// \file
/// The display while the program has chosen none: every caller of CurrentDisplay stays defined.
#include "platform/display/DisplayBackend.h"

namespace lumo {

/// A display that is nowhere: it accepts every request, shows nothing, never loses the screen,
/// and no input will ever come (an application on it closes its main form at once). Its clock
/// stands still; an error dialog is reported on standard error.
IDisplayBackend& NoDisplay();

} // namespace lumo
