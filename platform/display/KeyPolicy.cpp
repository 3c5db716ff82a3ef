#include "platform/display/KeyPolicy.h"

namespace lumo {

TKeyAction TKeyPolicy::Down(TKeyRole Role, bool Alt, bool Repeat, bool TakesScreenshots) {
    if (Role == TKeyRole::Enter && Alt) {
        FEnterUpIsTheToggles = true;
        return Repeat ? TKeyAction::Drop : TKeyAction::ToggleFullscreen;
    }
    if (Role == TKeyRole::Screenshot && TakesScreenshots)
        return Repeat ? TKeyAction::Drop : TKeyAction::Screenshot;
    return TKeyAction::ToForm;
}

TKeyAction TKeyPolicy::Up(TKeyRole Role) {
    // Alt may be let go before Enter: the release is the toggle's all the same.
    if (Role == TKeyRole::Enter && FEnterUpIsTheToggles) {
        FEnterUpIsTheToggles = false;
        return TKeyAction::Drop;
    }
    return TKeyAction::ToForm;
}

} // namespace lumo
