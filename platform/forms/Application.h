#pragma once
/// \file
/// TApplication: the program's forms, its message loop with the OnMessage and OnIdle hooks, and
/// the application-wide exception handling.
///
/// Each turn of the loop (Run) does exactly this:
///   1. take the next message: the application's own posted quit message first, else the
///      display's next input message;
///   2. the quit message ends the loop; OnMessage is not called for it;
///   3. any other message: OnMessage(Msg, Handled); an exception escaping OnMessage is not caught
///      and leaves Run. Unless Handled, the message goes to the window procedure of the form whose
///      handle is Msg.hwnd (else the main form), which passes exceptions to HandleException;
///   4. no message: when the display's input has ended, the main form is closed (as Esc would
///      close it) and the turn ends; otherwise the idle turn: Done := true, OnIdle(Sender, Done)
///      with exceptions to HandleException, and, if Done is still true, the display's
///      WaitMessage.
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include "platform/forms/Form.h"
#include "platform/forms/FormEvents.h"
#include "platform/rtl/Classes.h"

namespace lumo {

/// The program's forms and its message loop; the one instance is Application.
class TApplication : public TComponent {
    LUMO_CLASS_INFO
public:
    /// An application without forms; it owns, and at the end frees, the forms it creates.
    explicit TApplication(TComponent* AOwner = nullptr);

    /// Nothing to prepare; kept so that main reads as the framework's main programs do.
    void Initialize() {}

    /// Creates a form of class F owned by the application (TForm::Create). The first form
    /// created becomes the main form once its creation has completed; its window is created then.
    template <class F> F* CreateForm() {
        F* form = nullptr;
        CreateForm(form);
        return form;
    }
    /// The same, with Reference holding the form while its definitions and OnCreate run.
    template <class F> void CreateForm(F*& Reference) {
        TForm::Create<F>(this, &Reference);
        FormCreated(Reference);
    }

    /// Shows the main form and runs the message loop until the application terminates (or hands
    /// it to the loop driver, SetLoopDriver). Without a main form it returns at once.
    void Run();
    /// One turn of the loop (steps 1 to 4 above).
    void HandleMessage();
    /// Handles every waiting message (steps 1 to 3) without an idle turn.
    void ProcessMessages();
    /// Posts the quit message: the loop ends when it takes it.
    void Terminate();
    /// True once the loop has taken the quit message.
    bool Terminated() const { return FTerminated; }

    /// The first form created, once its creation completed; null before. Closing it terminates.
    TForm* MainForm() const { return FMainForm; }

    /// Called with every message the loop takes but the quit message (step 3).
    const TMessageEvent& OnMessage() const { return FOnMessage; }
    /// Binds the OnMessage handler; an empty event unbinds it.
    void SetOnMessage(TMessageEvent Value) { FOnMessage = Value; }
    /// Called on every idle turn (step 4).
    const TIdleEvent& OnIdle() const { return FOnIdle; }
    /// Binds the OnIdle handler; an empty event unbinds it.
    void SetOnIdle(TIdleEvent Value) { FOnIdle = Value; }
    /// Called by HandleException in place of the default report.
    const TExceptionEvent& OnException() const { return FOnException; }
    /// Binds the OnException handler; an empty event unbinds it.
    void SetOnException(TExceptionEvent Value) { FOnException = Value; }

    /// The application's handling of an exception: nothing for EAbort, else OnException when a
    /// handler is bound, else the default report ShowException.
    void HandleException(TObject* Sender, Exception* E);
    /// HandleException for the exception being handled; call it only inside a catch block.
    /// Exceptions that are not the framework's are reported with their own text.
    void HandleCurrentException(TObject* Sender);
    /// The default report: the error dialog with the exception's message.
    void ShowException(Exception* E);

    /// The executable's full file name (from the system unless set, e.g. by tests).
    const std::string& ExeName() const;
    /// Replaces the executable's file name that ExeName reports.
    void SetExeName(std::string Value) { FExeName = std::move(Value); }

private:
    friend class TForm;
    /// Step 1 to 3; false when no message was waiting.
    bool ProcessMessage();
    void Idle();
    void FormCreated(TForm* Form);
    void FormDestroyed(TForm* Form);

    TForm* FMainForm = nullptr;
    bool FQuitPosted = false;
    bool FTerminated = false;
    TMessageEvent FOnMessage;
    TIdleEvent FOnIdle;
    TExceptionEvent FOnException;
    mutable std::string FExeName;
};

/// The program's application object. It lives for the whole program; tests may point it at their
/// own instance for a while.
extern TApplication* Application;

/// Who turns Run's loop. Natively nobody: Run turns it itself until the application terminates.
/// A web page cannot wait inside a turn, so its platform sets a driver (empty unsets it): Run,
/// once the main form is shown, calls it and returns, and the driver turns the loop from the
/// browser's frames (HandleMessage until Terminated).
void SetLoopDriver(std::function<void()> Driver);

/// The main program's frame. Runs Body (Initialize, CreateForm, Run) and ends the program the way
/// the run-time does:
/// - Body returns: the application's components (its forms) are destroyed, result 0;
/// - an exception escapes Body (from OnMessage during Run, or from form creation): the line
///   "NAME: error: CLASS: MESSAGE" (ReportLine) goes to Err, then the components are destroyed
///   (OnDestroy fires as usual), result 1.
/// main returns the result: `return RunMain([] { ... });`.
int RunMain(const std::function<void()>& Body);
/// RunMain with the report of an escaping exception going to Err instead of standard error.
int RunMain(const std::function<void()>& Body, std::ostream& Err);

/// The class name of an exception object as the last-resort report names it.
std::string ExceptionClassName(const std::exception& E);

/// The source form of a mangled class name as typeid gives it (N4lumo9ExceptionE is
/// lumo::Exception) for names in namespaces, std and classes; empty for anything else
/// (templates, for one), which the full demangler reads where there is one.
std::string ReadableClassName(std::string_view Mangled);

} // namespace lumo
