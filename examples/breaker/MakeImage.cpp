// Paints the wall breaker's pictures into OUTDIR, as 8-bit BMPs with one palette:
//   breaker.bmp       640x544: the 640x480 background, then the cells from Y 480: the ball
//                     (16x16 at 0,480), the paddle (96x16 at 64,480) and one brick for each row
//                     of the wall (64x24 at 64*row,512).
//   breaker-icon.bmp  32x32, the window's icon.
// Palette index 1 is the colour key of both: a cell's or the icon's pixels outside its figure.
// Plain standard C++ with no library of the host, so that it runs on the build machine also in a
// cross build (under node or Wine there). Run at build time: breaker-paint OUTDIR
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr uint8_t kKey = 1;
constexpr uint8_t kBar = 2;     // the score's bar at the top
constexpr uint8_t kEdge = 3;    // the line under it, the field's top wall
constexpr uint8_t kDot = 4;     // faint dots on the field, so that motion is easy to follow
constexpr uint8_t kWhite = 255; // the score's text
constexpr int kSky = 16;        // 64 shades of the field, top to bottom
constexpr int kBall = 96;       // 16 shades, dark to light
constexpr int kPaddle = 112;    // 16 shades, dark to light
constexpr int kBrick = 128;     // 8 shades for each of the five rows, dark to light
constexpr int kRows = 5;

struct TPicture {
    int Width;
    int Height;
    std::vector<uint8_t> Pixels; // top row first

    TPicture(int w, int h) : Width(w), Height(h), Pixels(static_cast<size_t>(w * h), kKey) {}
    uint8_t& At(int x, int y) { return Pixels[static_cast<size_t>(y * Width + x)]; }
};

std::vector<uint8_t> MakePalette() {
    std::vector<uint8_t> palette(256 * 4, 0); // blue, green, red, unused
    auto set = [&palette](int i, int r, int g, int b) {
        palette[static_cast<size_t>(i) * 4 + 0] = static_cast<uint8_t>(b);
        palette[static_cast<size_t>(i) * 4 + 1] = static_cast<uint8_t>(g);
        palette[static_cast<size_t>(i) * 4 + 2] = static_cast<uint8_t>(r);
    };
    set(0, 0, 0, 0);        // black: the overlay's key, and its fill
    set(kKey, 255, 0, 255); // never shown
    set(kBar, 24, 26, 48);
    set(kEdge, 120, 130, 200);
    set(kWhite, 255, 255, 255);
    set(kDot, 60, 66, 120);
    for (int i = 0; i < 64; ++i)
        set(kSky + i, 12 + i / 2, 14 + i / 8, 58 + i / 8);
    for (int i = 0; i < 16; ++i) {
        set(kBall + i, 120 + i * 9, 120 + i * 9, 130 + i * 8);
        set(kPaddle + i, 20 + i * 6, 90 + i * 10, 110 + i * 9);
    }
    const int rgb[kRows][3] = {
        {220, 50, 50}, {235, 140, 40}, {230, 210, 60}, {80, 190, 80}, {70, 130, 230}};
    // From 40% of the row's colour to a little lighter than it.
    auto shade = [](int c, int i) { return std::min(255, c * (40 + i * 10) / 100 + i * 4); };
    for (int row = 0; row < kRows; ++row)
        for (int i = 0; i < 8; ++i)
            set(kBrick + row * 8 + i, shade(rgb[row][0], i), shade(rgb[row][1], i),
                shade(rgb[row][2], i));
    return palette;
}

// A 16x16 ball lit from the upper left, its top-left corner at (x0, y0).
void PaintBall(TPicture& p, int x0, int y0) {
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int dx = 2 * x - 15, dy = 2 * y - 15; // in half pixels from the centre
            if (dx * dx + dy * dy > 15 * 15)
                continue;
            const int lx = 2 * x - 10, ly = 2 * y - 10; // from the highlight
            const int shade = 15 - (lx * lx + ly * ly) * 15 / (20 * 20);
            p.At(x0 + x, y0 + y) = static_cast<uint8_t>(kBall + (shade < 0 ? 0 : shade));
        }
}

// A paddle of Width x Height with round ends, lighter at the top.
void PaintPaddle(TPicture& p, int x0, int y0, int width, int height) {
    const int r = height / 2;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // In half pixels: the distance from the paddle's middle line, kept off its ends.
            const int cx = std::clamp(2 * x + 1, 2 * r, 2 * (width - r));
            const int dx = 2 * x + 1 - cx, dy = 2 * y + 1 - 2 * r;
            if (dx * dx + dy * dy > 4 * r * r)
                continue;
            p.At(x0 + x, y0 + y) = static_cast<uint8_t>(kPaddle + 15 - y * 16 / height);
        }
}

// A brick of row Row: 62x22 inside its 64x24 cell, so that the wall shows a gap between bricks,
// lit at the top and left edges and shaded at the bottom and right ones.
void PaintBrick(TPicture& p, int x0, int y0, int row) {
    for (int y = 1; y < 23; ++y)
        for (int x = 1; x < 63; ++x) {
            int shade = 5;
            if (y <= 2 || x <= 2)
                shade = 7;
            if (y >= 21 || x >= 61)
                shade = 2;
            p.At(x0 + x, y0 + y) = static_cast<uint8_t>(kBrick + row * 8 + shade);
        }
}

void PaintBackground(TPicture& p) {
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            uint8_t c = static_cast<uint8_t>(kSky + (y - 32) * 64 / 448);
            if (y < 30)
                c = kBar;
            else if (y < 32)
                c = kEdge;
            else if (x % 32 == 16 && y % 32 == 16)
                c = kDot;
            p.At(x, y) = c;
        }
}

void Append16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Append32(std::vector<uint8_t>& out, uint32_t v) {
    Append16(out, v & 0xFFFFu);
    Append16(out, v >> 16);
}

// An uncompressed 8-bit BMP, rows bottom-up, each padded to four bytes.
bool WriteBmp(const std::string& path, const TPicture& p, const std::vector<uint8_t>& palette) {
    const auto stride = static_cast<uint32_t>((p.Width + 3) / 4 * 4);
    const uint32_t offset = 14 + 40 + 256 * 4;
    const uint32_t imageSize = stride * static_cast<uint32_t>(p.Height);
    std::vector<uint8_t> out{'B', 'M'};
    Append32(out, offset + imageSize);
    Append32(out, 0);
    Append32(out, offset);
    Append32(out, 40);
    Append32(out, static_cast<uint32_t>(p.Width));
    Append32(out, static_cast<uint32_t>(p.Height));
    Append16(out, 1);
    Append16(out, 8);
    Append32(out, 0); // no compression
    Append32(out, imageSize);
    Append32(out, 2835);
    Append32(out, 2835);
    Append32(out, 256);
    Append32(out, 0);
    out.insert(out.end(), palette.begin(), palette.end());
    for (int y = p.Height - 1; y >= 0; --y) {
        const auto row = p.Pixels.begin() + static_cast<std::ptrdiff_t>(y) * p.Width;
        out.insert(out.end(), row, row + p.Width);
        out.resize(out.size() + (stride - static_cast<uint32_t>(p.Width)), 0);
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    const bool written = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    return std::fclose(f) == 0 && written;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: breaker-paint OUTDIR\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::vector<uint8_t> palette = MakePalette();

    TPicture image(640, 544);
    PaintBackground(image);
    PaintBall(image, 0, 480);
    PaintPaddle(image, 64, 480, 96, 16);
    for (int row = 0; row < kRows; ++row)
        PaintBrick(image, row * 64, 512, row);

    // The icon: two bricks over the ball and a short paddle.
    TPicture icon(32, 32);
    for (int y = 1; y < 8; ++y)
        for (int x = 1; x < 31; ++x)
            if (x != 15 && x != 16)
                icon.At(x, y) = static_cast<uint8_t>(kBrick + (x < 16 ? 0 : 8) + (y < 3 ? 7 : 5));
    PaintBall(icon, 8, 9);
    PaintPaddle(icon, 2, 25, 28, 6);

    auto write = [&folder, &palette](const char* name, const TPicture& picture) {
        const std::string path = folder + "/" + name;
        if (WriteBmp(path, picture, palette))
            return true;
        std::fprintf(stderr, "breaker-paint: cannot write %s\n", path.c_str());
        return false;
    };
    return write("breaker.bmp", image) && write("breaker-icon.bmp", icon) ? 0 : 1;
}
