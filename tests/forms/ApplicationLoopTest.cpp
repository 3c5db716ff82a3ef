// The message loop's four steps, seen through the hooks: every message through OnMessage and then
// to the form, the quit message, the idle turn with its Done flag and the end of the input.
#include <gtest/gtest.h>

#include "tests/forms/FormTestSupport.h"

namespace lumo {

namespace {

std::string Shift(TShiftState s) {
    std::string out;
    if (s.Contains(ssShift))
        out += "S";
    if (s.Contains(ssAlt))
        out += "A";
    if (s.Contains(ssCtrl))
        out += "C";
    return out;
}

// The hooks, with switches for what each one does.
class THooks : public TObject {
public:
    bool HandleKeys = false;     // OnMessage marks key-down messages handled
    bool TerminateOnKey = false; // OnMessage terminates at the first key-down
    bool IdleDone = true;        // what OnIdle leaves in Done
    int EndInputAfterIdles = 1;  // the display's input ends after this many idle turns
    TTestDisplay* Display = nullptr;
    int Idles = 0;

    void Message(TMsg& Msg, bool& Handled) {
        Note("msg " + std::to_string(Msg.message));
        if (Msg.message == WM_KEYDOWN) {
            Handled = HandleKeys;
            if (TerminateOnKey)
                Application->Terminate();
        }
    }
    void Idle(TObject* Sender, bool& Done) {
        EXPECT_EQ(Sender, Application);
        EXPECT_TRUE(Done);
        Note("idle");
        Done = IdleDone;
        if (++Idles >= EndInputAfterIdles)
            Display->Ended = true;
    }
    void KeyDown(TObject*, uint16_t& Key, TShiftState S) {
        Note("key " + std::to_string(Key) + Shift(S));
    }
    void KeyUp(TObject*, uint16_t& Key, TShiftState S) {
        Note("keyup " + std::to_string(Key) + Shift(S));
    }
    void Paint(TObject*) { Note("paint"); }
    void OtherPaint(TObject*) { Note("other paint"); }
};

class ApplicationLoopTest : public FormsTest {
protected:
    THooks Hooks;
    TPlainForm* Form = nullptr;

    void SetUp() override {
        FormsTest::SetUp();
        Hooks.Display = &Display;
        Form = App->CreateForm<TPlainForm>();
        Form->SetOnKeyDown(TKeyEvent::Bind<&THooks::KeyDown>(&Hooks));
        Form->SetOnKeyUp(TKeyEvent::Bind<&THooks::KeyUp>(&Hooks));
        Form->SetOnPaint(TNotifyEvent::Bind<&THooks::Paint>(&Hooks));
        App->SetOnMessage(TMessageEvent::Bind<&THooks::Message>(&Hooks));
        App->SetOnIdle(TIdleEvent::Bind<&THooks::Idle>(&Hooks));
        TestLog().clear();
    }
};

std::vector<std::string> Log(std::initializer_list<const char*> entries) {
    return {entries.begin(), entries.end()};
}

TEST_F(ApplicationLoopTest, EveryMessageGoesThroughOnMessageThenToTheForm) {
    Display.Key(WM_KEYDOWN, 65, KEYMOD_SHIFT | KEYMOD_CTRL);
    Display.Key(WM_PAINT, 0);
    Display.Key(WM_KEYUP, 65, KEYMOD_ALT);
    Display.Key(0x0400, 0); // a message no form reacts to still reaches the hook
    RunToEnd();
    // No idle turn once the input has ended: the main form closes and the quit message ends the
    // loop without reaching OnMessage.
    EXPECT_EQ(TestLog(), Log({"ShowWindow", "msg 256", "key 65SC", "msg 15", "paint", "msg 257",
                              "keyup 65A", "msg 1024"}));
    EXPECT_TRUE(App->Terminated());
    EXPECT_EQ(Display.Waits, 0);
}

TEST_F(ApplicationLoopTest, HandledSuppressesTheDispatch) {
    Hooks.HandleKeys = true;
    Display.Key(WM_KEYDOWN, 32);
    Display.Key(WM_PAINT, 0);
    RunToEnd();
    EXPECT_EQ(TestLog(), Log({"ShowWindow", "msg 256", "msg 15", "paint"}));
}

TEST_F(ApplicationLoopTest, QuitMessageComesFirstAndEndsTheLoopWithoutOnMessage) {
    Hooks.TerminateOnKey = true;
    Display.Key(WM_KEYDOWN, 32);
    Display.Key(WM_KEYDOWN, 33);
    App->Run();
    EXPECT_EQ(TestLog(), Log({"ShowWindow", "msg 256", "key 32"}));
    EXPECT_EQ(Display.Queue.size(), 1u); // the posted quit was taken before the display's input
    EXPECT_TRUE(App->Terminated());
}

TEST_F(ApplicationLoopTest, DoneLeftTrueWaitsForTheNextMessage) {
    Hooks.EndInputAfterIdles = 3;
    App->Run();
    EXPECT_EQ(TestLog(), Log({"ShowWindow", "idle", "wait", "idle", "wait", "idle", "wait"}));
}

TEST_F(ApplicationLoopTest, DoneSetFalseComesBackWithoutWaiting) {
    Hooks.IdleDone = false;
    Hooks.EndInputAfterIdles = 3;
    App->Run();
    EXPECT_EQ(TestLog(), Log({"ShowWindow", "idle", "idle", "idle"}));
    EXPECT_EQ(Display.Waits, 0);
}

TEST_F(ApplicationLoopTest, MessagesAndIdleTurnsInterleave) {
    // A frame counter as the host keeps one: one per message and one per idle turn.
    Hooks.IdleDone = false;
    Hooks.EndInputAfterIdles = 2;
    Display.Key(WM_KEYDOWN, 32);
    App->HandleMessage();
    App->HandleMessage();
    Display.Key(WM_PAINT, 0);
    App->HandleMessage();
    App->Run();
    EXPECT_EQ(TestLog(),
              Log({"msg 256", "key 32", "idle", "msg 15", "paint", "ShowWindow", "idle"}));
}

TEST_F(ApplicationLoopTest, EndedInputClosesTheMainFormWithoutAnIdleTurn) {
    RunToEnd();
    EXPECT_EQ(TestLog(), Log({"ShowWindow"}));
    EXPECT_EQ(Hooks.Idles, 0);
    EXPECT_TRUE(App->Terminated());
}

TEST_F(ApplicationLoopTest, CloseMessageClosesTheMainForm) {
    Display.Key(WM_CLOSE, 0);
    Display.Key(WM_PAINT, 0);
    App->Run();
    EXPECT_EQ(TestLog(), Log({"ShowWindow", "msg 16"}));
    EXPECT_EQ(Display.Queue.size(), 1u);
}

TEST_F(ApplicationLoopTest, MessageGoesToTheFormOfItsWindow) {
    TPlainForm* other = App->CreateForm<TPlainForm>();
    other->SetOnPaint(TNotifyEvent::Bind<&THooks::OtherPaint>(&Hooks));
    Display.Queue.push_back(TMsg{other->Handle(), WM_PAINT, 0, 0, 0});
    Display.Queue.push_back(TMsg{Form->Handle(), WM_PAINT, 0, 0, 0});
    Display.Queue.push_back(TMsg{999, WM_PAINT, 0, 0, 0}); // no such window: the main form
    RunToEnd();
    EXPECT_EQ(TestLog(),
              Log({"ShowWindow", "msg 15", "other paint", "msg 15", "paint", "msg 15", "paint"}));
}

TEST_F(ApplicationLoopTest, WithoutMainFormRunReturnsAtOnce) {
    App->DestroyComponents();
    Display.Key(WM_PAINT, 0);
    App->Run();
    EXPECT_EQ(TestLog(), Log({}));
    EXPECT_EQ(Display.Queue.size(), 1u);
}

TEST_F(ApplicationLoopTest, ProcessMessagesHandlesWaitingMessagesWithoutIdle) {
    Display.Key(WM_PAINT, 0);
    Display.Key(WM_KEYDOWN, 13);
    App->ProcessMessages();
    EXPECT_EQ(TestLog(), Log({"msg 15", "paint", "msg 256", "key 13"}));
    EXPECT_FALSE(App->Terminated());
}

TEST_F(ApplicationLoopTest, ProcessMessagesStopsAtAPostedQuitLikeRun) {
    Hooks.TerminateOnKey = true;
    Display.Key(WM_KEYDOWN, 32);
    Display.Key(WM_KEYDOWN, 33);
    App->ProcessMessages();
    EXPECT_EQ(TestLog(), Log({"msg 256", "key 32"}));
    EXPECT_EQ(Display.Queue.size(), 1u);
    EXPECT_TRUE(App->Terminated());
}

} // namespace

} // namespace lumo
