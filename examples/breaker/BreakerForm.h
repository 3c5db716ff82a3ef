#pragma once
// TBreakerForm: a wall breaker on the frame host. Left and Right move the paddle, Space launches
// the ball and, after the last ball is lost, starts a new game; Esc or F12 ends, as on every form
// of the host. The paddle and the ball are sprites of the form definition; the wall is drawn by
// the form itself after the background (AfterStage), from the brick cells of the image.
#include <cstdint>

#include "host/Lumoform.h"
#include "sprite/DDSprite.h"

// The example's own names live in a namespace of their own, as another game's would; the frame
// host's come from namespace lumo.
namespace breaker {

using lumo::TClassInfo;
using lumo::TComponent;
using lumo::TDDSprite;
using lumo::TLumoform;
using lumo::TObject;
using lumo::TShiftState;
using lumo::TTraceFields;

class TBreakerForm : public TLumoform {
    LUMO_CLASS_INFO
public:
    static constexpr int32_t kColumns = 8;
    static constexpr int32_t kRows = 5;
    static constexpr int32_t kLives = 3;
    // The launch angle comes from the host's generator (platform/rtl/Random.h) from this seed,
    // set when the form is made, so that the same keys give the same game every time.
    static constexpr uint32_t kSeed = 42;

    explicit TBreakerForm(TComponent* AOwner);

    // Set when the form definition is read; drawn and moved in this order.
    TDDSprite* Paddle = nullptr;
    TDDSprite* Ball = nullptr;

    // The overlay: the score and the lives, or the end of the game.
    void UpdateStats() override;
    // The wall, between the background and the sprites.
    void AfterStage(int32_t Stage) override;
    // "score", "lives" and "bricks" (left in the wall) at the end of each trace line.
    void AddTraceFields(TTraceFields& Fields) override;

    // Published handlers, named in BreakerForm.dfm.
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void FormKeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void BallCheckLimits(TDDSprite* Sprite, bool& DoDefaultProcessing);

private:
    // Waiting: the ball rides on the paddle until Space. Over: the last ball is lost.
    enum class TPlay { Waiting, Moving, Over };

    void NewGame();
    void NewWall();
    void Launch();
    void LoseBall();
    void HitPaddle();
    void HitBrick();

    TPlay FPlay = TPlay::Waiting;
    int32_t FScore = 0;
    int32_t FLives = kLives;
    int32_t FBricksLeft = 0;
    bool FBricks[kRows][kColumns] = {};
};

// The form the main program creates.
extern TBreakerForm* BreakerForm;

} // namespace breaker
