#pragma once
/// \file
/// The atomic writes' test hooks (the testing library, never installed): a disk that fills up, a
/// disk that fails to flush.
#include <cstddef>

namespace lumo {

/// The next atomic write stops after this many bytes as a full disk would (SIZE_MAX: no fault).
void FailAtomicWriteAfterForTest(size_t Bytes);
/// The next atomic write's flush to the disk fails (EIO, or Windows' write fault).
void FailAtomicFlushForTest();

} // namespace lumo
