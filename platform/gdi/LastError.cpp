/*
 * Keeps one last-error value per thread and words such values in English. A refused bitmap's code
 * carries the decoder's status beside a marker bit, so its text comes from the decoder.
 */
#include "platform/gdi/LastError.h"

#include "platform/gdi/BmpDecoder.h"

namespace lumo {

namespace {

thread_local DWORD gLastError = ERROR_SUCCESS;

} // namespace

DWORD GetLastError() {
    return gLastError;
}

void SetLastError(DWORD Code) {
    gLastError = Code;
}

std::string LastErrorText(DWORD Code) {
    // Tested before the switch, because the bit is combined with a status and the sum matches no
    // case there; clearing it gives back the status.
    if ((Code & ERROR_BMP_REFUSED) != 0)
        return BmpStatusText(static_cast<TBmpStatus>(Code & ~ERROR_BMP_REFUSED));
    switch (Code) {
    case ERROR_SUCCESS:
        return "no error";
    case ERROR_FILE_NOT_FOUND:
        return "the file cannot be opened";
    case ERROR_NOT_ENOUGH_MEMORY:
        return "not enough memory";
    case ERROR_INVALID_DATA:
        return "the data is not valid";
    case ERROR_READ_FAULT:
        return "the file cannot be read";
    case ERROR_INVALID_PARAMETER:
        return "an argument is not valid";
    case ERROR_RESOURCE_NAME_NOT_FOUND:
        return "no resource of that name";
    default:
        return "error " + std::to_string(Code);
    }
}

} // namespace lumo
