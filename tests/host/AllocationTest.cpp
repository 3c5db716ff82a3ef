// The frame loop allocates nothing: the game on the headless display, with the trace written,
// counted by a global operator new over a hundred frames in play and a hundred after the game is
// over (when the game redraws its score line in every frame).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>

#include "app/Trace.h"
#include "game/Form1.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/forms/Application.h"
#include "tests/host/HostTestSupport.h"

namespace {

bool gCounting = false;
uint64_t gAllocations = 0;

void* Allocate(std::size_t n) {
    if (gCounting)
        ++gAllocations;
    if (void* p = std::malloc(n != 0 ? n : 1))
        return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t n, std::align_val_t a) {
    if (gCounting)
        ++gAllocations;
    const auto align = static_cast<std::size_t>(a);
    const std::size_t size = (n + align - 1) / align * align;
    if (void* p = std::aligned_alloc(align, size != 0 ? size : align))
        return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t n) {
    return Allocate(n);
}
void* operator new[](std::size_t n) {
    return Allocate(n);
}
void* operator new(std::size_t n, std::align_val_t a) {
    return AllocateAligned(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return AllocateAligned(n, a);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return operator new(n, std::nothrow);
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(n, a);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return operator new(n, a, std::nothrow);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace {

// The game with its overlay redraws counted.
class TCountingGame : public TForm1 {
public:
    using TForm1::TForm1;
    int Redraws = 0;
    void UpdateStats() override {
        ++Redraws;
        TForm1::UpdateStats();
    }
};

class AllocationTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lumoalloc-XXXXXX").string();
        ASSERT_NE(nullptr, mkdtemp(pattern.data()));
        Folder = pattern;
        testimage::Write(Folder + "/back2.bmp");
        Saved = Application;
        App = new TApplication(nullptr);
        App->SetExeName(Folder + "/lumojump");
        Application = App;
        SetCurrentDisplay(&Display);
    }
    void TearDown() override {
        gCounting = false;
        App->DestroyComponents();
        Trace.reset();
        if (Out != nullptr)
            std::fclose(Out);
        Form1 = nullptr;
        Application = Saved;
        TObject::Free(App);
        SetCurrentDisplay(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(Folder, ec);
    }

    // The game shown on the headless display, its trace written to a scratch file.
    TCountingGame* Start() {
        Out = std::tmpfile();
        EXPECT_NE(nullptr, Out);
        Trace = std::make_unique<TFrameTrace>(Out, 0);
        TCountingGame* game = nullptr;
        App->CreateForm(game);
        Form1 = game;
        game->SetFrameObserver(Trace.get());
        game->Show();
        EXPECT_TRUE(game->Active());
        return game;
    }
    void Run(int Turns) {
        for (int i = 0; i < Turns; ++i)
            App->HandleMessage();
    }
    // Allocations during Turns turns of the loop.
    uint64_t Count(int Turns) {
        gAllocations = 0;
        gCounting = true;
        Run(Turns);
        gCounting = false;
        return gAllocations;
    }

    THeadlessDisplay Display; // no script: idle turns, the clock 16 ms on before each
    TApplication* App = nullptr;
    TApplication* Saved = nullptr;
    std::string Folder;
    std::FILE* Out = nullptr;
    std::unique_ptr<TFrameTrace> Trace;
};

TEST_F(AllocationTest, AHundredFramesInPlayAllocateNothing) {
    TCountingGame* game = Start();
    Run(20); // warm-up: the first picture, glyphs of the running score line
    EXPECT_EQ(0u, Count(100));
    EXPECT_EQ(120u, Trace->Frames());
    EXPECT_LT(game->DDSprite1->GetY(), 480);
}

// Every frame after the game redraws the game-over line through a device context of the overlay
// surface: lending it must not allocate.
TEST_F(AllocationTest, AHundredFramesAfterTheGameAllocateNothing) {
    TCountingGame* game = Start();
    Run(5);
    game->SetGameState(3, 5, 7, 0);
    game->DDSprite1->SetY(479);
    game->DDSprite1->SetVelocityY(1.0);
    Run(5); // warm-up: over the edge, glyphs of the larger line
    const int redraws = game->Redraws;
    EXPECT_EQ(0u, Count(100));
    EXPECT_GT(game->DDSprite1->GetY(), 480);
    EXPECT_EQ(redraws + 100, game->Redraws);
    EXPECT_EQ(110u, Trace->Frames());
}

} // namespace
