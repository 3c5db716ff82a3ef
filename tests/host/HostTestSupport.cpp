#include "tests/host/HostTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "HostSprites.dfm.h"
#include "platform/rtl/Published.h"

namespace lumo {

// ---- The test image -----------------------------------------------------------------------------
namespace testimage {

uint8_t Pixel(int32_t x, int32_t y, int32_t BackgroundShift) {
    if (y < 480)
        return static_cast<uint8_t>(2 + (x + 3 * y + BackgroundShift) % 50);
    const int32_t lx = x % 64;
    const int32_t ly = (y - 480) % 64;
    const int32_t cell = (y - 480) / 64 * 10 + x / 64;
    if ((lx < 8 && ly < 8) || lx == ly)
        return kKey;
    return static_cast<uint8_t>(60 + cell * 8 + (lx * 3 + ly) % 8);
}

PALETTEENTRY Colour(uint8_t index) {
    if (index == kWhite)
        return PALETTEENTRY{255, 255, 255, 0};
    return PALETTEENTRY{index, static_cast<uint8_t>(index * 7), static_cast<uint8_t>(255 - index),
                        0};
}

namespace {

void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xFFFFu);
    Put16(b, v >> 16);
}

std::vector<uint8_t> Headers() {
    constexpr uint32_t offset = 14 + 40 + 1024;
    constexpr uint32_t pixels = uint32_t{kWidth} * uint32_t{kHeight};
    std::vector<uint8_t> b;
    b.push_back('B');
    b.push_back('M');
    Put32(b, offset + pixels);
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, 40);
    Put32(b, static_cast<uint32_t>(kWidth));
    Put32(b, static_cast<uint32_t>(kHeight)); // positive: bottom-up
    Put16(b, 1);
    Put16(b, 8);
    Put32(b, 0); // BI_RGB
    Put32(b, pixels);
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, 256);
    Put32(b, 0);
    for (int i = 0; i < 256; ++i) {
        const PALETTEENTRY e = Colour(static_cast<uint8_t>(i));
        b.push_back(e.peBlue);
        b.push_back(e.peGreen);
        b.push_back(e.peRed);
        b.push_back(0);
    }
    return b;
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

} // namespace

std::vector<uint8_t> Bmp(int32_t BackgroundShift) {
    std::vector<uint8_t> b = Headers();
    for (int32_t y = kHeight - 1; y >= 0; --y) // width 640: rows need no padding
        for (int32_t x = 0; x < kWidth; ++x)
            b.push_back(Pixel(x, y, BackgroundShift));
    return b;
}

void Write(const std::string& path, int32_t BackgroundShift) {
    WriteFile(path, Bmp(BackgroundShift));
}

void WriteWithoutPixels(const std::string& path) {
    WriteFile(path, Headers());
}

} // namespace testimage

std::vector<uint8_t> ExpectedPicture(const std::vector<TPlaced>& sprites, TBand band) {
    std::vector<uint8_t> p(640 * 480);
    for (int32_t y = 0; y < 480; ++y)
        for (int32_t x = 0; x < 640; ++x)
            p[static_cast<size_t>(y * 640 + x)] = testimage::Pixel(x, y);
    for (const TPlaced& s : sprites)
        for (int32_t y = s.Source.Top; y < s.Source.Bottom; ++y)
            for (int32_t x = s.Source.Left; x < s.Source.Right; ++x) {
                const uint8_t v = testimage::Pixel(x, y);
                if (v != testimage::kKey)
                    p[static_cast<size_t>((s.Y + y - s.Source.Top) * 640 + s.X + x -
                                          s.Source.Left)] = v;
            }
    for (int32_t y = band.Y; y < band.Y + band.Height; ++y)
        for (int32_t x = band.X; x < band.X + band.Width; ++x)
            p[static_cast<size_t>(y * 640 + x)] = testimage::kWhite;
    return p;
}

TRect DefaultCell(uint32_t F) {
    const auto left = static_cast<int32_t>(F % 10 * 64);
    const auto top = static_cast<int32_t>(480 + F / 10 * 64);
    return Rect(left, top, left + 64, top + 64);
}

std::vector<std::string>& HostLog() {
    static std::vector<std::string> log;
    return log;
}

void HostNote(std::string entry) {
    HostLog().push_back(std::move(entry));
}

// ---- Components and forms -----------------------------------------------------------------------
const TClassInfo& TProbeSprite::StaticClass() {
    static const TClassInfo info{
        "TProbeSprite",
        &TDDSprite::StaticClass(),
        [](TComponent* owner) -> TComponent* { return new TProbeSprite(owner); },
        {},
        {},
        {}};
    return info;
}

int16_t TProbeSprite::GetX() {
    ++PositionReads;
    return TDDSprite::GetX();
}

int16_t TProbeSprite::GetY() {
    ++PositionReads;
    return TDDSprite::GetY();
}

void TProbeSprite::GetFrameNumber(int32_t Ticks, int32_t TicksSinceLastFrame,
                                  uint32_t& FrameNumber) {
    ++FrameAsks;
    AskedTicks = Ticks;
    AskedSince = TicksSinceLastFrame;
    if (Logging)
        HostNote(Name() + " frame number");
    if (ThrowInFrameNumber)
        throw Exception("no frame for " + Name());
    TDDSprite::GetFrameNumber(Ticks, TicksSinceLastFrame, FrameNumber);
    if (HasFrame)
        FrameNumber = Frame;
}

void TProbeSprite::Move(int32_t Elapsed) {
    ++Moves;
    MovedBy = Elapsed;
    if (Logging)
        HostNote(Name() + " move " + std::to_string(Elapsed));
    TDDSprite::Move(Elapsed);
}

void TProbeSprite::CheckLimits() {
    ++LimitChecks;
    TDDSprite::CheckLimits();
}

const TClassInfo& TTestGadget::StaticClass() {
    static const TClassInfo info{
        "TTestGadget",
        &TComponent::StaticClass(),
        [](TComponent* owner) -> TComponent* { return new TTestGadget(owner); },
        {},
        {},
        {}};
    return info;
}

const TClassInfo& TTestHost::StaticClass() {
    using published::Handler;
    static const TMethodInfo methods[] = {Handler<&TTestHost::FormKeyDown>("FormKeyDown")};
    static const TClassInfo info{"TTestHost", &TLumoform::StaticClass(), nullptr, {}, methods, {}};
    return info;
}

void TTestHost::UpdateStats() {
    ++UpdateStatsCalls;
    if (Logging)
        HostNote("update stats");
    TLumoform::UpdateStats();
}

void TTestHost::AfterStage(int32_t Stage) {
    if (Logging)
        HostNote("stage " + std::to_string(Stage));
    if (AtStage)
        AtStage(Stage);
    if (Stage == ThrowAtStage)
        throw Exception(ThrowMessage);
    TLumoform::AfterStage(Stage);
}

void TTestHost::FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) {
    TLumoform::FormKeyDown(Sender, Key, Shift);
    HostNote("key " + std::to_string(Key));
}

const TClassInfo& TSpriteHost::StaticClass() {
    using published::FieldOf;
    using S = TSpriteHost;
    static const TFieldInfo fields[] = {
        FieldOf<&S::SpriteA>("SpriteA"),
        FieldOf<&S::Gadget1>("Gadget1"),
        FieldOf<&S::SpriteB>("SpriteB"),
        FieldOf<&S::SpriteC>("SpriteC"),
    };
    static const TClassInfo info{"TSpriteHost",  &TTestHost::StaticClass(), nullptr, {}, {}, fields,
                                 HostSpritesDfm, HostSpritesDfmName};
    return info;
}

// ---- Fixture ------------------------------------------------------------------------------------
void HostTest::SetUp() {
    HostLog().clear();
    ASSERT_TRUE(Temp.Made());
    testimage::Write(ImagePath());

    FScope.emplace(Display);
    App = FScope->Get();
    App->SetExeName(Folder + "/lumojump");
}

void HostTest::TearDown() {
    if (App == nullptr)
        return; // the set-up stopped before the application was made
    App->DestroyComponents();
    // Whatever a test did, destroying the form gives every driver object back.
    EXPECT_EQ(0u, ddfaults::LiveDirectDraws());
    EXPECT_EQ(0u, ddfaults::LiveSurfaces());
    EXPECT_EQ(0u, ddfaults::LivePalettes());
    EXPECT_EQ(0u, ddfaults::LiveDCs());
    FScope.reset();
}

TProbeSprite* HostTest::AddProbe(TLumoform* Form, int16_t X, int16_t Y) {
    auto* s = new TProbeSprite(Form);
    s->SetX(X);
    s->SetY(Y);
    s->Limits = Rect(-30000, -30000, 30000, 30000);
    s->SetAutoBounce(false);
    return s;
}

void HostTest::Turn(uint32_t Ms) {
    Display.Ticks += Ms;
    App->HandleMessage();
}

void HostTest::Post(UINT Message, WPARAM WParam, LPARAM LParam) {
    Display.Queue.push_back(TMsg{0, Message, WParam, LParam, 0});
}

} // namespace lumo
