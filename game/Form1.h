#pragma once
// TForm1: the jumping game. The player's figure falls onto the bottom platform, rides, jumps on
// Space, lands, scores, scrolls the field, falls out and starts again.
#include <cstdint>
#include <optional>

#include "host/Lumoform.h"
#include "sprite/DDSprite.h"

namespace lumo {

class TForm1 : public TLumoform {
    LUMO_CLASS_INFO
public:
    explicit TForm1(TComponent* AOwner);

    // Set when the form definition is read.
    TDDSprite* DDSprite1 = nullptr;
    TDDSprite* DDSprite2 = nullptr;
    TDDSprite* DDSprite3 = nullptr;
    TDDSprite* DDSprite4 = nullptr;
    TDDSprite* DDSprite5 = nullptr;
    TDDSprite* DDSprite6 = nullptr;
    TDDSprite* DDSprite7 = nullptr;
    TDDSprite* DDSprite8 = nullptr;

    void UpdateStats() override;
    // Notes where the player starts its move, so that a long frame cannot carry it over a
    // platform's landing window unseen.
    void DoFrame() override;
    // score, high, standing and last.
    void AddTraceFields(TTraceFields& Fields) override;
    // The high score, or the running score once that is higher.
    bool BestSoFar(int32_t& Best) const override;
    // Raises the high score to Best (and redraws the score line) when Best is higher.
    void ShowKeptBest(int32_t Best) override;

    // Published handlers.
    void DDSprite1CheckLimits(TDDSprite* Sprite, bool& DoDefaultProcessing);
    void FormShow(TObject* Sender);
    void FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void FormCreate(TObject* Sender);

    void NewGame();
    float RandomSpeed();
    void GameOver();

    // From the fall out of the bottom until Space starts a new game.
    bool IsOver() const;
    int32_t HighScore() const { return FHighScore; }
    int32_t Score() const { return FScore; }
    int32_t LastPlatform() const { return FLastPlatform; }
    int32_t StandingOn() const { return FStandingOn; }

private:
    int32_t FHighScore = 0;
    int32_t FScore = 0;
    int32_t FLastPlatform = 0;
    int32_t FStandingOn = 0;
    // The player's Y before this frame's move; known only while a frame runs, so a limits check
    // called outside a frame judges the landing by the window alone.
    std::optional<int16_t> FMoveStartY;

public:
    // For tests that set up a position of the game directly.
    void SetGameState(int32_t Score, int32_t HighScore, int32_t LastPlatform, int32_t StandingOn) {
        FScore = Score;
        FHighScore = HighScore;
        FLastPlatform = LastPlatform;
        FStandingOn = StandingOn;
    }
    void SetStatsY(int32_t Value) { FStatsY = Value; }
};

// The form the main program creates.
extern TForm1* Form1;

// One draw of the run-time library's generator turned into a platform speed (pixels per ms).
float SpeedFromDraw(uint32_t r);

} // namespace lumo
