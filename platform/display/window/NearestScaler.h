#pragma once
// Converts an 8-bit palette picture to 32-bit pixels and scales it nearest-neighbour in one
// pass, the whole picture or only a rectangle of it (the part that changed since the last
// frame). The sample maps are built when the sizes change, so a frame allocates nothing; rows
// that repeat a source row are copied from the row above.
#include <cstdint>
#include <vector>

#include "platform/display/SourceRect.h"
#include "platform/display/window/Letterbox.h"

namespace lumo {

class TNearestScaler {
public:
    // Both sizes must be positive (the caller checks).
    void Configure(int32_t srcW, int32_t srcH, int32_t dstW, int32_t dstH);
    bool Matches(int32_t srcW, int32_t srcH, int32_t dstW, int32_t dstH) const {
        return srcW == FSrcW && srcH == FSrcH && dstW == FDstW && dstH == FDstH;
    }

    // Src: srcH rows of srcW indices, srcPitch bytes apart. Dst: the top-left pixel of the
    // dstW x dstH target, rows dstPitch bytes apart, 4-byte aligned. Lut: 256 output pixels.
    void Run(const uint8_t* src, int32_t srcPitch, const uint32_t* lut, uint8_t* dst,
             int32_t dstPitch) {
        RunRect(src, srcPitch, lut, dst, dstPitch, TSourceRect{0, 0, FSrcW, FSrcH});
    }

    // Only the target pixels that show a source pixel inside Rect (which must lie inside the
    // picture); every other target pixel is left as it is. Returns those target pixels'
    // rectangle, relative to the target's top-left (empty when none shows the rectangle).
    TViewport RunRect(const uint8_t* src, int32_t srcPitch, const uint32_t* lut, uint8_t* dst,
                      int32_t dstPitch, const TSourceRect& rect);

    // The target pixels that show a source pixel inside Rect.
    TViewport TargetOf(const TSourceRect& rect) const;

    // The source column or row that a target column or row shows (the sample nearest to the
    // target pixel's centre).
    static int32_t SourceIndex(int32_t target, int32_t srcSize, int32_t dstSize);

private:
    int32_t FSrcW = 0;
    int32_t FSrcH = 0;
    int32_t FDstW = 0;
    int32_t FDstH = 0;
    int32_t FWholeFactor = 0; // dstW / srcW when that is exact, else 0
    std::vector<int32_t> FXMap;
    std::vector<int32_t> FYMap;
    // The first target column (row) that shows source column (row) i or a later one; the entry
    // after the last is the target's size. The maps never decrease, so [First[a], First[b])
    // are exactly the target columns that show a source column in [a, b).
    std::vector<int32_t> FXFirst;
    std::vector<int32_t> FYFirst;
    std::vector<uint32_t> FConverted; // one source row through the table, for other sizes
};

} // namespace lumo
