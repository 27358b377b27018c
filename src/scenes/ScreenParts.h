#pragma once
// Small builders for the screen overlay: pictures, labels and buttons placed in pixels of the
// 1080 x 1920 portrait screen (origin bottom-left), relative to their parent. And the palette.

#include <functional>
#include <string>

#include "engine/Math.h"
#include "engine/Sprite.h"
#include "engine/UI.h"

namespace mb {

class GameObject;
class SceneWorld;

namespace palette {
inline constexpr Color kPanelText{0.227f, 0.165f, 0.102f, 1.0f};  // #3A2A1A
inline constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kSkyOutline{0.114f, 0.239f, 0.420f, 1.0f};  // #1D3D6B
inline constexpr Color kGood{1.0f, 0.824f, 0.247f, 1.0f};          // #FFD23F
inline constexpr Color kBad{0.898f, 0.282f, 0.302f, 1.0f};         // #E5484D
inline constexpr Color kLocal{1.0f, 0.541f, 0.239f, 1.0f};         // #FF8A3D
inline constexpr Color kRemote{0.557f, 0.357f, 1.0f, 1.0f};        // #8E5BFF
inline constexpr Color kWon{0.243f, 0.6f, 0.243f, 1.0f};           // a deep leaf green
}  // namespace palette

// Sizes of overlay elements that more than one place needs to know.
namespace layout {
inline constexpr Vector2 kCharacter{180.0f, 240.0f};
inline constexpr Vector2 kBanner{940.0f, 220.0f};
inline constexpr Vector2 kPointToken{60.0f, 60.0f};
inline constexpr Vector2 kPointsButton{280.0f, 120.0f};
inline constexpr Vector2 kChoiceButton{560.0f, 130.0f};
inline constexpr Vector2 kPlayAgainButton{520.0f, 140.0f};
inline constexpr Vector2 kEndPanel{820.0f, 640.0f};
inline constexpr Vector2 kPointTable{1000.0f, 260.0f};
inline constexpr float kBannerFont = 70.0f;
inline constexpr float kBannerOutline = 4.0f;
inline constexpr float kPlateScoreFont = 88.0f;
inline constexpr float kEndTitleFont = 88.0f;
inline constexpr float kEndScoreFont = 60.0f;
}  // namespace layout

// The end-of-match titles.
inline constexpr const char* kYouWin = "You win!";
inline constexpr const char* kYouLose = "You lose";

GameObject& ScreenObject(SceneWorld& world, const std::string& name, GameObject* parent, Vector3 at);
UIImage& ScreenImage(SceneWorld& world, const std::string& name, GameObject* parent, const std::string& sprite,
                     Vector3 at, Vector2 size, int layer = 0);
UIText& ScreenLabel(SceneWorld& world, const std::string& name, GameObject* parent, Vector3 at, float fontSize,
                    Color color = palette::kPanelText, bool bold = false);
// A label whose text is shown wrapped at word boundaries over up to `lines` lines that fit in
// `width` (a paragraph of DejaVu Sans at that size, by its wide letters); the returned label
// holds the text and is itself not drawn.
UIText& WrappedLabel(SceneWorld& world, const std::string& name, GameObject* parent, Vector3 at, float fontSize,
                     float width, int lines, Color color = palette::kPanelText, bool bold = false);
// Gives an existing label its look.
void StyleLabel(UIText& label, float fontSize, Color color, bool bold, float outline = 0.0f);
UIButton& ScreenButton(SceneWorld& world, const std::string& name, GameObject* parent, const std::string& label,
                       Vector3 at, Vector2 size, std::function<void()> onClick);

}  // namespace mb
