#pragma once
// A fresh application object as the program's one, on a display of the test's, for the life of
// the guard; the application and display before it come back afterwards.
#include "platform/display/DisplayBackend.h"
#include "platform/forms/Application.h"

namespace lumo {

class TScopedApplication {
public:
    explicit TScopedApplication(IDisplayBackend& Display);
    // Destroys the application's components (the forms), then the application.
    ~TScopedApplication();
    TScopedApplication(const TScopedApplication&) = delete;
    TScopedApplication& operator=(const TScopedApplication&) = delete;

    TApplication* Get() const { return FApp; }

private:
    TApplication* FApp;
    TApplication* FSaved;
};

} // namespace lumo
