#pragma once
// TBounceForm: balls bouncing in the screen's limits on the frame host. Space adds
// a ball, up to kMaxBalls; Esc or F12 ends, as on every form of the host.
#include <cstdint>

// Everything a game uses of the frame host, in one include.
#include "runner/Game.h"

// The example's own names live in a namespace of its own, as another game's would; the frame
// host's come from namespace lumo.
namespace bounce {

using lumo::TClassInfo;
using lumo::TComponent;
using lumo::TDDSprite;
using lumo::TLumoform;
using lumo::TObject;
using lumo::TShiftState;

class TBounceForm : public TLumoform {
    LUMO_CLASS_INFO
public:
    static constexpr int32_t kMaxBalls = 16;

    explicit TBounceForm(TComponent* AOwner);

    // Set when the form definition is read.
    TDDSprite* Ball1 = nullptr;
    TDDSprite* Ball2 = nullptr;
    TDDSprite* Ball3 = nullptr;

    // The overlay: how many balls there are.
    void UpdateStats() override;

    // Published handlers, named in BounceForm.dfm.
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);

    void AddBall();
};

// The form the main program creates.
extern TBounceForm* BounceForm;

} // namespace bounce
