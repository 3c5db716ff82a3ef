#pragma once
/// \file
/// The atomic writes' test hook (the testing library, never installed): a disk that fills up.
#include <cstddef>

namespace lumo {

/// The next atomic write stops after this many bytes as a full disk would (SIZE_MAX: no fault).
void FailAtomicWriteAfterForTest(size_t Bytes);

} // namespace lumo
