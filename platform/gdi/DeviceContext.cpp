#include "platform/gdi/DeviceContext.h"

HDC CreateSurfaceDC(const TPixelTarget& target) {
    return new TDeviceContext(target);
}

void DeleteSurfaceDC(HDC dc) {
    delete dc;
}
