#pragma once
// What the forms tests share: an in-memory display that counts what the loop asks of it, a
// fixture with a fresh application, a log of events, and small form and component classes
// whose definitions (TestBase.dfm, TestChild.dfm) are compiled into the test program.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "tests/support/MemoryDisplay.h"
#include "tests/support/ScopedApplication.h"

namespace lumo {

// Everything the test classes and the display do, in order.
std::vector<std::string>& TestLog();
void Note(std::string entry);

class TTestDisplay : public TMemoryDisplay {
public:
    int Waits = 0;
    std::vector<HWND> Shown;
    HWND NextHandle = 1;

    void WaitMessage() override {
        ++Waits;
        Note("wait");
    }
    HWND CreateWindowHandle() override { return NextHandle++; }
    void ShowWindow(HWND hwnd) override {
        Shown.push_back(hwnd);
        Note("ShowWindow");
    }
    void ShowErrorDialog(const std::string& message) override {
        TMemoryDisplay::ShowErrorDialog(message);
        Note("dialog " + message);
    }

    void Key(UINT message, WPARAM key, LPARAM mods = 0, HWND hwnd = 0) {
        Queue.push_back(TMsg{hwnd, message, key, mods, 0});
    }
};

// A fresh application and display for each test; the global ones come back afterwards.
class FormsTest : public ::testing::Test {
protected:
    TTestDisplay Display;
    TApplication* App = nullptr;

    void SetUp() override;
    void TearDown() override;

    // Runs the application with the input ending after what is queued.
    void RunToEnd() {
        Display.Ended = true;
        App->Run();
    }

private:
    std::optional<TScopedApplication> FScope;
};

class TTestWidget : public TComponent {
    LUMO_CLASS_INFO
public:
    explicit TTestWidget(TComponent* AOwner) : TComponent(AOwner) {}
    ~TTestWidget() override;

    int32_t FCount = 0;
    double FRatio = 0.0;
    std::string FText;
    bool FFlag = false;
    int32_t FLimit = 0;
    TNotifyEvent FOnPing;

    void SetLimit(int32_t Value); // refuses negative values
};

// Switches of the base form's handlers.
struct TTestSwitches {
    bool ThrowInCreate = false;
    bool ThrowInShow = false;
    bool ThrowInDestroy = false;
};

// Receives the application's exceptions and notes them.
class TExceptionRecorder : public TObject {
public:
    void AppException(TObject* Sender, Exception* E);
    void Install() {
        Application->SetOnException(TExceptionEvent::Bind<&TExceptionRecorder::AppException>(this));
    }
};
TTestSwitches& Switches();

class TTestBase : public TForm {
    LUMO_CLASS_INFO
public:
    explicit TTestBase(TComponent* AOwner);

    TTestWidget* Widget1 = nullptr;
    std::vector<TComponent*> Inserted;

    void Notification(TComponent* AComponent, TOperation Operation) override;

    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void FormPaint(TObject* Sender);
    void FormShow(TObject* Sender);
    void WidgetPing(TObject* Sender);
};

class TTestChild : public TTestBase {
    LUMO_CLASS_INFO
public:
    using TTestBase::TTestBase;

    TTestWidget* Widget2 = nullptr;

    void FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void ChildShow(TObject* Sender);
};

// A form without definitions whose handlers the loop tests set in code.
class TPlainForm : public TForm {
    LUMO_CLASS_INFO
public:
    using TForm::TForm;
};

} // namespace lumo
