#include "tests/support/ScopedApplication.h"

namespace lumo {

TScopedApplication::TScopedApplication(IDisplayBackend& Display)
    : FApp(new TApplication(nullptr)), FSaved(Application) {
    Application = FApp;
    SetCurrentDisplay(&Display);
}

TScopedApplication::~TScopedApplication() {
    FApp->DestroyComponents();
    Application = FSaved;
    TObject::Free(FApp);
    SetCurrentDisplay(nullptr);
}

} // namespace lumo
