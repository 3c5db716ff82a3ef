/*
 * Builds the game's figure and an orb out of simple shapes and renders them as indexed sprites.
 * For the figure, Standing or Tucked supplies joint positions, Build turns them into a list of
 * parts, Transform places that list in the cell and RenderSprite draws it. The orb skips the pose
 * and lists its parts directly. No state is kept between calls, so sprites can be drawn in any
 * order.
 */
#include "game/art/Figure.h"

#include <cmath>
#include <vector>

#include "game/art/Inks.h"
#include "game/art/Sprite.h"

namespace lumo {

namespace art {
namespace {

constexpr float kPi = 3.14159265f;

const Tones kHelmet{kHelmetDark, kHelmetMid, kHelmetLight, kWhite};
const Tones kVisor{kVisorDark, kVisorMid, kVisorMid, kVisorLight};
const Tones kEyes{kEyeGlow, kEyeGlow, kEyeCore, kEyeCore};
const Tones kSuit{kSuitDark, kSuitMid, kSuitLight, kSuitShine};
const Tones kGear{kGearDark, kGearMid, kGearLight, kGearShine};
const Tones kScarf{kScarfDark, kRed, kRed, kScarfLight};
const Tones kBulb{kBulbMid, kBulbMid, kBulbLight, kWhite};
// One ink in all four places gives the thin stalk a single flat colour.
const Tones kStalk{kAntenna, kAntenna, kAntenna, kAntenna};

enum Group { kHead, kVisorGroup, kTorso, kScarfGroup, kArmL, kArmR, kLegL, kLegR, kBootL, kBootR };

// The figure is modelled with its feet at the origin, x to the right, y down (so the body has
// negative y), in pixels.
struct Pose {
    // In the paired arrays index 0 is the side with negative x and index 1 the side with positive
    // x.
    Vec head;
    float headTilt;
    Vec neck, hip;
    Vec shoulder[2], hand[2];
    Vec knee[2], ankle[2];
    Vec boot[2];
    Vec scarfMid, scarfEnd;
    // Selects the branch in Build, so it must agree with the joints: tucked legs are drawn without
    // thighs or a belt.
    bool tucked;
};

void AddHead(std::vector<Part>& parts, const Pose& pose) {
    const float c = std::cos(pose.headTilt), s = std::sin(pose.headTilt);
    // Turns an offset from the head's centre by the tilt, in radians. With y down a positive tilt
    // is clockwise: (0, -5) turned by a quarter ends at (5, 0). The whole head follows the tilt
    // because its parts go through here or take the angle themselves.
    auto at = [&](float x, float y) {
        return Vec{pose.head.x + x * c - y * s, pose.head.y + x * s + y * c};
    };
    parts.push_back(Part::Capsule(at(1.2f, -5.4f), at(2.4f, -8.0f), 0.8f, kStalk, kHead, 8));
    // Applies to the part pushed last, so it must stay directly after the stalk.
    parts.back().lined = false;
    parts.push_back(Part::Circle(at(2.7f, -8.6f), 1.45f, kBulb, kHead, 12));
    parts.push_back(Part::Circle(pose.head, 6.8f, kHelmet, kHead, 9));
    parts.push_back(Part::Ellipse(at(0, 0.4f), 5.0f, 3.3f, pose.headTilt, kVisor, kVisorGroup, 10));
    // Eyes on pixel centres, so both come out one pixel wide.
    for (float side : {-1.0f, 1.0f}) {
        parts.push_back(Part::Ellipse(at(2.5f * side, 0.5f), 0.75f, 1.4f, pose.headTilt, kEyes,
                                      kVisorGroup, 11));
    }
}

std::vector<Part> Build(const Pose& pose) {
    std::vector<Part> parts;
    // Scarf tail first: it flies behind everything.
    parts.push_back(Part::Capsule(pose.neck, pose.scarfMid, 1.35f, kScarf, kScarfGroup, 1));
    parts.push_back(Part::Capsule(pose.scarfMid, pose.scarfEnd, 1.1f, kScarf, kScarfGroup, 1));
    if (pose.tucked) {
        // Both knees up in front of the chest as one bundle, boots under them.
        parts.push_back(Part::Circle({pose.hip.x, pose.hip.y - 1.6f}, 5.2f, kSuit, kTorso, 4));
        for (int i = 0; i < 2; ++i) {
            const auto side = static_cast<size_t>(i);
            // Both shins share kLegL and both boots share kBootL, so the bundle is not split into
            // a left and a right leg.
            parts.push_back(
                Part::Capsule(pose.knee[side], pose.ankle[side], 2.4f, kSuit, kLegL, 6));
            parts.push_back(Part::Ellipse(pose.boot[side], 2.3f, 1.5f, 0, kGear, kBootL, 7));
        }
    } else {
        for (int i = 0; i < 2; ++i) {
            const auto side = static_cast<size_t>(i);
            const int leg = i == 0 ? kLegL : kLegR;
            const int boot = i == 0 ? kBootL : kBootR;
            const Vec hipJoint{pose.hip.x + (i == 0 ? -2.3f : 2.3f), pose.hip.y};
            parts.push_back(Part::Capsule(hipJoint, pose.knee[side], 1.95f, kSuit, leg, 2));
            parts.push_back(Part::Capsule(pose.knee[side], pose.ankle[side], 1.8f, kSuit, leg, 2));
            parts.push_back(Part::Ellipse(pose.boot[side], 2.7f, 1.85f, 0, kGear, boot, 3));
        }
        parts.push_back(Part::Capsule({pose.neck.x, pose.neck.y + 1.0f},
                                      {pose.hip.x, pose.hip.y - 0.6f}, 4.4f, kSuit, kTorso, 4));
        // The belt reaches 3.9 + 0.75 = 4.65 pixels to each side, just past the torso's radius of
        // 4.4. It sits 0.9 above the hip.
        const Vec beltL{pose.hip.x - 3.9f, pose.hip.y - 0.9f};
        const Vec beltR{pose.hip.x + 3.9f, pose.hip.y - 0.9f};
        parts.push_back(Part::Capsule(beltL, beltR, 0.75f, kGear, kTorso, 5));
    }
    parts.push_back(Part::Capsule({pose.neck.x - 3.3f, pose.neck.y},
                                  {pose.neck.x + 3.3f, pose.neck.y}, 1.5f, kScarf, kScarfGroup, 6));
    for (int i = 0; i < 2; ++i) {
        const auto side = static_cast<size_t>(i);
        const int arm = i == 0 ? kArmL : kArmR;
        parts.push_back(Part::Capsule(pose.shoulder[side], pose.hand[side], 1.6f, kSuit, arm, 8));
        // When tucked, the hand has the same radius as the arm, so it does not bulge in front of
        // the shins.
        parts.push_back(Part::Circle(pose.hand[side], pose.tucked ? 1.6f : 1.9f, kGear, arm, 8));
    }
    AddHead(parts, pose);
    return parts;
}

// The boots are centred at -2.0 with a half height of 1.85, so they end just above the origin;
// moving them changes where the figure stands in its cell. The scarf hangs to the left only.
Pose Standing() {
    Pose p{};
    p.head = {0, -20.4f};
    p.headTilt = 0;
    p.neck = {0, -14.4f};
    p.hip = {0, -8.6f};
    p.shoulder[0] = {-4.1f, -13.0f};
    p.shoulder[1] = {4.1f, -13.0f};
    p.hand[0] = {-7.4f, -8.4f};
    p.hand[1] = {7.4f, -8.4f};
    p.knee[0] = {-2.5f, -5.8f};
    p.knee[1] = {2.5f, -5.8f};
    p.ankle[0] = {-2.7f, -3.3f};
    p.ankle[1] = {2.7f, -3.3f};
    p.boot[0] = {-3.1f, -2.0f};
    p.boot[1] = {3.1f, -2.0f};
    p.scarfMid = {-6.4f, -13.2f};
    p.scarfEnd = {-9.0f, -14.4f};
    p.tucked = false;
    return p;
}

// Knees pulled up to the chest, hands on the shins, the scarf streaming behind the spin.
Pose Tucked(float phase) {
    Pose p{};
    p.head = {0, -20.6f};
    p.headTilt = 0;
    p.neck = {0, -14.6f};
    p.hip = {0, -10.4f};
    p.shoulder[0] = {-4.2f, -13.2f};
    p.shoulder[1] = {4.2f, -13.2f};
    p.knee[0] = {-2.5f, -12.6f};
    p.knee[1] = {2.5f, -12.6f};
    p.ankle[0] = {-2.9f, -10.0f};
    p.ankle[1] = {2.9f, -10.0f};
    p.boot[0] = {-3.3f, -8.0f};
    p.boot[1] = {3.3f, -8.0f};
    p.hand[0] = {-5.4f, -11.0f};
    p.hand[1] = {5.4f, -11.0f};
    // Two full waves in one turn, back at zero when phase reaches 1, so the animation loops
    // without a jump. The scarf's middle and end swing in opposite directions: at phase 0.125 they
    // are at -14.3 and -15.4.
    const float flutter = std::sin(phase * 2 * kPi * 2);
    p.scarfMid = {-6.8f, -15.2f + 0.9f * flutter};
    p.scarfEnd = {-10.2f, -14.2f - 1.2f * flutter};
    p.tucked = true;
    return p;
}

// Cell coordinates of the model's origin: the feet end at row 31.
const Vec kFeet{32, 31};

} // namespace

IndexedImage DrawFigureStanding() {
    std::vector<Part> parts = Build(Standing());
    Transform(parts, {0, 0}, 0, kFeet);
    return RenderSprite(parts, kCellSize, kOutline);
}

IndexedImage DrawFigureJump(int frame) {
    // Frames count from 1. Frame 1 is upright, and the last one stops a step short of the full
    // turn, so the loop does not show the upright pose twice.
    const float phase = static_cast<float>(frame - 1) / kJumpFrames;
    std::vector<Part> parts = Build(Tucked(phase));
    // A little lower than standing, so the antenna clears the cell's top when upright.
    Transform(parts, {0, -15.0f}, phase * 2 * kPi, {kFeet.x, kFeet.y + 2});
    return RenderSprite(parts, kCellSize, kOutline);
}

// Group numbers here are separate from the Group enum, since these parts are never mixed with the
// figure's. The ball spans -23 to -3 above the same origin the figure stands on.
IndexedImage DrawOrb() {
    const Tones glow{kBulbMid, kBulbMid, kBulbLight, kWhite};
    const Tones ring{kGearDark, kGearMid, kGearLight, kGearShine};
    std::vector<Part> parts;
    parts.push_back(Part::Ellipse({0, -4.0f}, 11.0f, 2.6f, 0, ring, 1, 1));
    parts.push_back(Part::Circle({0, -13.0f}, 10.0f, glow, 2, 2));
    // Wider than the ball, 12.5 against 10, so the tilted band sticks out on both sides.
    parts.push_back(Part::Ellipse({0, -11.0f}, 12.5f, 2.2f, -0.18f, ring, 3, 3));
    Transform(parts, {0, 0}, 0, kFeet);
    return RenderSprite(parts, kCellSize, kOutline);
}

} // namespace art

} // namespace lumo
