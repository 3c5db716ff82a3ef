#include "platform/forms/Application.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>

#include "platform/display/DisplayBackend.h"
#include "platform/rtl/Program.h"
#include "platform/rtl/SystemCalls.h"

namespace lumo {

// Never deleted: forms and handlers may refer to it until the very end of the program.
TApplication* Application = new TApplication(nullptr);

const TClassInfo& TApplication::StaticClass() {
    static const TClassInfo info{"TApplication", &TComponent::StaticClass(), nullptr, {}, {}, {}};
    return info;
}

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}

namespace {

std::function<void()>& LoopDriver() {
    static std::function<void()> driver;
    return driver;
}

} // namespace

void SetLoopDriver(std::function<void()> Driver) {
    LoopDriver() = std::move(Driver);
}

void TApplication::Run() {
    if (FMainForm == nullptr)
        return;
    FMainForm->Show();
    if (LoopDriver()) {
        LoopDriver()();
        return;
    }
    while (!FTerminated)
        HandleMessage();
}

void TApplication::HandleMessage() {
    if (ProcessMessage())
        return;
    if (CurrentDisplay().InputEnded()) {
        if (FMainForm != nullptr)
            FMainForm->Close();
        else
            Terminate();
        return;
    }
    Idle();
}

void TApplication::ProcessMessages() {
    while (!FTerminated && ProcessMessage()) {
    }
}

bool TApplication::ProcessMessage() {
    TMsg msg;
    if (FQuitPosted) {
        FQuitPosted = false;
        msg.message = WM_QUIT;
    } else if (!CurrentDisplay().PeekMessage(msg)) {
        return false;
    }
    if (msg.message == WM_QUIT) {
        FTerminated = true;
        return true;
    }
    bool handled = false;
    if (FOnMessage)
        FOnMessage(msg, handled);
    if (!handled) {
        TForm* target = TForm::FindByHandle(msg.hwnd);
        if (target == nullptr)
            target = FMainForm;
        if (target != nullptr)
            target->WndProc(msg);
    }
    return true;
}

void TApplication::Idle() {
    bool done = true;
    try {
        if (FOnIdle)
            FOnIdle(this, done);
    } catch (...) {
        HandleCurrentException(this);
    }
    if (done)
        CurrentDisplay().WaitMessage();
}

void TApplication::Terminate() {
    FQuitPosted = true;
}

void TApplication::HandleException(TObject* Sender, Exception* E) {
    if (E == nullptr || dynamic_cast<EAbort*>(E) != nullptr)
        return;
    if (FOnException)
        FOnException(Sender, E);
    else
        ShowException(E);
}

void TApplication::HandleCurrentException(TObject* Sender) {
    try {
        throw;
    } catch (Exception& e) {
        HandleException(Sender, &e);
    } catch (const std::exception& e) {
        Exception wrapped(e.what());
        HandleException(Sender, &wrapped);
    } catch (...) {
        Exception wrapped("Unknown exception");
        HandleException(Sender, &wrapped);
    }
}

void TApplication::ShowException(Exception* E) {
    CurrentDisplay().ShowErrorDialog(E->Message());
}

const std::string& TApplication::ExeName() const {
    if (FExeName.empty())
        FExeName = ExecutablePath();
    return FExeName;
}

void TApplication::FormCreated(TForm* Form) {
    if (FMainForm == nullptr && Form != nullptr) {
        Form->Handle();
        FMainForm = Form;
    }
}

void TApplication::FormDestroyed(TForm* Form) {
    if (FMainForm == Form)
        FMainForm = nullptr;
}

std::string ExceptionClassName(const std::exception& E) {
    const char* raw = typeid(E).name();
    std::string name = ReadableClassName(raw);
#ifndef __EMSCRIPTEN__
    // The browser's module goes without the full demangler; elsewhere it reads the rest.
    if (name.empty()) {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> demangled(
            abi::__cxa_demangle(raw, nullptr, nullptr, &status), &std::free);
        if (status == 0 && demangled)
            name = demangled.get();
    }
#endif
    if (name.empty())
        name = raw;
    // The host's own classes are named as a player knows them, without their namespace.
    constexpr std::string_view kOwn = "lumo::";
    if (name.starts_with(kOwn))
        name.erase(0, kOwn.size());
    return name;
}

namespace {

// The run-time's frame around Body; Write gets the last-resort line before the forms go.
template <typename Write>
int RunMainWith(const std::function<void()>& Body, const Write& WriteLine) {
    int result = 0;
    try {
        Body();
    } catch (const std::exception& e) {
        // The one form of every error line, with the class for whoever reads the report.
        WriteLine(ReportLine(TReportKind::Error, ExceptionClassName(e) + ": " + e.what()));
        result = 1;
    } catch (...) {
        WriteLine(ReportLine(TReportKind::Error, "an exception of an unknown type"));
        result = 1;
    }
    if (Application != nullptr)
        Application->DestroyComponents();
    return result;
}

} // namespace

// Not through std::cerr: a program that names no stream links no iostreams and no locales (a
// sixth of the browser's module).
int RunMain(const std::function<void()>& Body) {
    return RunMainWith(Body, [](const std::string& line) { WriteStandardError(line); });
}

int RunMain(const std::function<void()>& Body, std::ostream& Err) {
    return RunMainWith(Body, [&Err](const std::string& line) { Err << line << std::flush; });
}

} // namespace lumo
