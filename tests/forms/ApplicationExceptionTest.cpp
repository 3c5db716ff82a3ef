// Exceptions in the loop: from the idle hook and the dispatch to the application's handling,
// from the message hook out of Run and out of the program (RunMain); EAbort silent; the default
// report in the dialog. Also the small services that reach the display.
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <typeinfo>

#include "platform/forms/Dialogs.h"
#include "platform/forms/SystemServices.h"
#include "tests/forms/FormTestSupport.h"

// A class outside every namespace, for the class-name reader's plain names.
struct TGlobalClass {};

namespace lumo {

namespace {

// Hooks that run whatever the test gives them.
class TThrower : public TObject {
public:
    std::function<void()> InMessage, InIdle, InKey, InPaint;
    TTestDisplay* Display = nullptr;

    void Message(TMsg&, bool&) {
        if (InMessage)
            InMessage();
    }
    void Idle(TObject*, bool&) {
        Display->Ended = true; // one idle turn is enough
        if (InIdle)
            InIdle();
    }
    void KeyDown(TObject*, uint16_t&, TShiftState) {
        if (InKey)
            InKey();
    }
    void Paint(TObject*) {
        Note("paint");
        if (InPaint)
            InPaint();
    }
};

class ApplicationExceptionTest : public FormsTest {
protected:
    TThrower Hooks;
    TExceptionRecorder Recorder;
    TPlainForm* Form = nullptr;

    void SetUp() override {
        FormsTest::SetUp();
        Hooks.Display = &Display;
        Form = App->CreateForm<TPlainForm>();
        Form->SetName("Main");
        Form->SetOnKeyDown(TKeyEvent::Bind<&TThrower::KeyDown>(&Hooks));
        Form->SetOnPaint(TNotifyEvent::Bind<&TThrower::Paint>(&Hooks));
        App->SetOnMessage(TMessageEvent::Bind<&TThrower::Message>(&Hooks));
        App->SetOnIdle(TIdleEvent::Bind<&TThrower::Idle>(&Hooks));
        TestLog().clear();
    }
};

std::vector<std::string> Log(std::initializer_list<const char*> entries) {
    return {entries.begin(), entries.end()};
}

TEST_F(ApplicationExceptionTest, IdleExceptionGoesToOnExceptionAndTheTurnWaits) {
    Recorder.Install();
    Hooks.InIdle = [] { throw Exception("idle boom"); };
    App->Run();
    EXPECT_EQ(TestLog(), Log({"ShowWindow", "exception idle boom from Application", "wait"}));
}

TEST_F(ApplicationExceptionTest, DispatchExceptionGoesToOnExceptionAndTheLoopGoesOn) {
    Recorder.Install();
    Hooks.InKey = [] { throw Exception("key boom"); };
    Display.Key(WM_KEYDOWN, 32);
    Display.Key(WM_PAINT, 0);
    RunToEnd();
    EXPECT_EQ(TestLog(), Log({"ShowWindow", "exception key boom from Main", "paint"}));
}

TEST_F(ApplicationExceptionTest, MessageHookExceptionLeavesRun) {
    Recorder.Install();
    Hooks.InMessage = [] { throw EDivByZero(); };
    Display.Key(WM_PAINT, 0);
    Display.Key(WM_PAINT, 0);
    EXPECT_THROW(RunToEnd(), EDivByZero);
    EXPECT_EQ(TestLog(), Log({"ShowWindow"})); // neither handled nor dispatched
    EXPECT_EQ(Display.Queue.size(), 1u);
    EXPECT_FALSE(App->Terminated());
}

TEST_F(ApplicationExceptionTest, AbortIsSilentWithOrWithoutHandler) {
    Hooks.InIdle = [] { throw EAbort(); };
    Hooks.InPaint = [] { throw EAbort(); };
    Display.Key(WM_PAINT, 0);
    App->Run();
    EXPECT_TRUE(Display.Dialogs.empty());
    Recorder.Install();
    App->HandleException(App, std::make_unique<EAbort>().get());
    EXPECT_EQ(TestLog(), Log({"ShowWindow", "paint", "wait"}));
}

TEST_F(ApplicationExceptionTest, WithoutHandlerTheDialogShowsTheMessage) {
    Hooks.InPaint = [] { throw Exception("Unable to load bitmap back2.bmp"); };
    Hooks.InKey = [] { throw std::runtime_error("not one of ours"); };
    Display.Key(WM_PAINT, 0);
    Display.Key(WM_KEYDOWN, 32);
    RunToEnd();
    EXPECT_EQ(Display.Dialogs,
              (std::vector<std::string>{"Unable to load bitmap back2.bmp", "not one of ours"}));
}

TEST_F(ApplicationExceptionTest, RunMainReportsAnEscapedExceptionAndStillTearsDown) {
    App->DestroyComponents();
    std::ostringstream err;
    const int code = RunMain(
        [this] {
            App->CreateForm<TTestBase>();
            App->SetOnMessage(TMessageEvent::Bind<&TThrower::Message>(&Hooks));
            Hooks.InMessage = [] { throw EDivByZero(); };
            Display.Key(WM_PAINT, 0);
            App->Run();
        },
        err);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(err.str(), "program: error: EDivByZero: Division by zero\n");
    EXPECT_EQ(TestLog(), Log({"FormCreate", "FormShow", "ShowWindow",
                              "FormDestroy with 1 components", "~Widget1"}));
    EXPECT_EQ(App->ComponentCount(), 0);
    EXPECT_EQ(App->MainForm(), nullptr);
}

TEST_F(ApplicationExceptionTest, RunMainEndsNormallyWithZero) {
    App->DestroyComponents();
    std::ostringstream err;
    const int code = RunMain(
        [this] {
            App->Initialize();
            App->CreateForm<TTestBase>();
            RunToEnd();
        },
        err);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(TestLog().back(), "~Widget1");
    EXPECT_EQ(App->ComponentCount(), 0);
}

TEST_F(ApplicationExceptionTest, RunMainReportsAFailedCreation) {
    App->DestroyComponents();
    std::ostringstream err;
    EXPECT_EQ(RunMain([] { throw std::runtime_error("odd"); }, err), 1);
    EXPECT_EQ(err.str(), "program: error: std::runtime_error: odd\n");
    // Without a stream of its own, the line goes to standard error, whole.
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunMain([] { throw std::runtime_error("odd"); }), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "program: error: std::runtime_error: odd\n");
}

namespace {
struct TOuter {
    struct TInner {};
};
template <typename T> struct TTemplate {};
} // namespace

// The short reader agrees with the library's demangler on every class name it reads and leaves
// the rest (and anything malformed) to it.
TEST(ReadableClassNameTest, ReadsWhatTheDemanglerReadsOrNothing) {
    // Besides this library's own names, the forms other libraries give (libc++'s inline
    // namespace in std, as the page's library has it, and std's short form).
    const char* read[] = {typeid(Exception).name(),
                          typeid(EDivByZero).name(),
                          typeid(std::runtime_error).name(),
                          typeid(std::system_error).name(),
                          typeid(std::filesystem::filesystem_error).name(),
                          typeid(TOuter::TInner).name(),
                          typeid(::TGlobalClass).name(),
                          "NSt3__212system_errorE",
                          "St9exception"};
    for (const char* mangled : read) {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> full(
            abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
        ASSERT_EQ(status, 0) << mangled;
        EXPECT_EQ(ReadableClassName(mangled), full.get()) << mangled;
    }
    const char* left[] = {typeid(TTemplate<int>).name(),
                          "",
                          "N",
                          "NE",
                          "N4lumoE",
                          "N4lumo9Exception",
                          "N4lumo9ExceptionEx",
                          "St",
                          "St3abcd",
                          "3ab",
                          "0",
                          "99999999999999999999999a",
                          "N4lumo99999999999999999999999ExceptionE",
                          "i"};
    for (const char* mangled : left)
        EXPECT_EQ(ReadableClassName(mangled), "") << mangled;
}

TEST_F(ApplicationExceptionTest, ServicesReachTheDisplay) {
    Display.Ticks = 4294967295u;
    EXPECT_EQ(GetTickCount(), 4294967295u);
    EXPECT_EQ(MessageBeep(MB_OK), TRUE);
    EXPECT_EQ(Display.Beeps, 1);
    EXPECT_EQ(MessageDlg("Failed to create IDirectDraw object", mtError, {mbOK}, 0), mrOk);
    EXPECT_EQ(Display.Dialogs, std::vector<std::string>{"Failed to create IDirectDraw object"});
}

TEST_F(ApplicationExceptionTest, ExeNameIsThisProgramUnlessSet) {
    EXPECT_NE(App->ExeName().find("forms_tests"), std::string::npos);
    EXPECT_TRUE(std::filesystem::path(App->ExeName()).is_absolute()) << App->ExeName();
    App->SetExeName("C:\\Games\\lumojump.exe");
    EXPECT_EQ(App->ExeName(), "C:\\Games\\lumojump.exe");
}

} // namespace

} // namespace lumo
