#pragma once
/// \file
/// Everything of the GDI, user and kernel stand-ins in one include.
#include "platform/gdi/BitmapObject.h"
#include "platform/gdi/ColorMatch.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/LoadImage.h"
#include "platform/gdi/MemoryDC.h"
#include "platform/gdi/Resources.h"
#include "platform/gdi/StretchBlt.h"
