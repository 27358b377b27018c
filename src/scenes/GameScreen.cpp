/*
 * Builds the overlay of a match and hands its parts to the board, match, event and lead objects
 * that drive them. BuildGameScreen creates the parts from back to front: board and scenery, name
 * plates and timer, lead track and characters, point table, then the parent of the banners and
 * tokens. Banners and tokens are stored as prefabs, wrapped so that each one made later gets its
 * size and look. The preload list names pictures and texts the match shows only later;
 * PreloadOverlayPictures extends that same list from the canvas, so it has to run after
 * BuildGameScreen and does nothing without the list.
 */
#include "scenes/GameScreen.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/FieldObjectTypes.h"
#include "board/GameHandler.h"
#include "board/MatchController.h"
#include "effects/EffectContent.h"
#include "effects/SceneryContent.h"
#include "effects/UIElementShake.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Sprite.h"
#include "engine/UI.h"
#include "events/EventBanner.h"
#include "events/GameEventHandler.h"
#include "match/ConditionHandler.h"
#include "scenes/BoardContent.h"
#include "scenes/BoardLook.h"
#include "scenes/MatchPanels.h"
#include "ui/MultiplierBadge.h"
#include "scenes/ScreenMotion.h"
#include "scenes/ScreenParts.h"
#include "scenes/WavyLabel.h"

namespace mb {

namespace {
// Banners slide across the middle of the screen, their line in large bold letters.
Prefab BannerWithLook(Prefab banner, GameEventHandler& events, const char* fixedText) {
  // The builder runs whenever a banner is made, long after this function has returned, so it keeps
  // a pointer to the handler, which must outlive the prefab.
  GameEventHandler* queue = &events;
  return Prefab{banner.name, [build = banner.build, queue, fixedText](GameObject& object) {
                  // The wrapped build goes first, because the loop below can only style children
                  // that already exist.
                  build(object);
                  object.AddComponent<UIRect>(layout::kBanner.x, layout::kBanner.y);
                  object.AddComponent<BannerLook>().queue = queue;
                  for (GameObject* child : object.transform.Children()) {
                    if (auto* text = child->GetComponent<UIText>()) {
                      StyleLabel(*text, layout::kBannerFont, palette::kWhite, true, layout::kBannerOutline);
                      // A null text leaves the line as the prefab built it; only the Won and Lost
                      // banners pass one. The pointer is kept, not the characters, so it has to be
                      // a string literal or live as long.
                      if (fixedText) {
                        text->text = fixedText;
                      }
                    }
                  }
                }};
}

// Wraps the token the same way: its own build first, then a rect that gives it its size on the
// overlay.
Prefab TokenWithLook(Prefab token) {
  return Prefab{token.name, [build = token.build](GameObject& object) {
                  build(object);
                  object.AddComponent<UIRect>(layout::kPointToken.x, layout::kPointToken.y);
                }};
}

// A name plate: the accent-coloured plate that shakes while its score counts, with the name,
// the level on a badge and the score.
GameObject& NamePlate(SceneWorld& world, GameObject& canvas, const char* name, const char* sprite, Vector3 at) {
  GameObject& plate = ScreenImage(world, name, &canvas, sprite, at, {400.0f, 250.0f}).gameObject();
  plate.AddComponent<UIElementShake>();
  return plate;
}

// Hands the labels back through references because they belong to different holders: the score to
// the match, the name to the returned screen and the level to the board. The pointers are valid
// only after this call.
void PlateLabels(SceneWorld& world, GameObject& plate, UIText*& score, UIText*& playerName, UIText*& level,
                 const std::string& scoreName, const std::string& nameName, const std::string& levelName) {
  score = &ScreenLabel(world, scoreName, &plate, {20.0f, -30.0f, 0.0f}, layout::kPlateScoreFont, palette::kPanelText, true);
  score->text = "0";
  MakeWavy(world, *score);
  playerName = &ScreenLabel(world, nameName, &plate, {40.0f, 70.0f, 0.0f}, 32.0f, palette::kPanelText, true);
  UIImage& badge = ScreenImage(world, levelName, &plate, "UI/LevelBadge", {-150.0f, 70.0f, 0.0f}, {76.0f, 76.0f});
  // The level text sits on the badge object itself, so the one object carries both picture and
  // number.
  level = &badge.gameObject().AddComponent<UIText>();
  StyleLabel(*level, 34.0f, palette::kPanelText, true);
}

GameObject& TurnArrow(SceneWorld& world, GameObject& canvas, const char* name, Vector3 at, bool pointLeft) {
  UIImage& arrow = ScreenImage(world, name, &canvas, "UI/TurnArrow", at, {64.0f, 64.0f});
  // The art points right; the left arrow is the same picture mirrored.
  arrow.gameObject().GetComponent<UIRect>()->flipX = pointLeft;
  // Both arrows start hidden; the event handler receives pointers to them.
  arrow.gameObject().SetActive(false);
  return arrow.gameObject();
}

Animator& Character(SceneWorld& world, GameObject& canvas, const char* name, const char* side, Vector3 at) {
  GameObject& object = ScreenObject(world, name, &canvas, at);
  object.AddComponent<UIRect>(layout::kCharacter.x, layout::kCharacter.y);
  object.AddComponent<SpriteRenderer>();
  Animator& animator = object.AddComponent<Animator>();
  CharacterLook& look = object.AddComponent<CharacterLook>();
  look.animator = &animator;
  // The side is "Local" or "Remote", the same two words the preload list uses in its Character
  // paths.
  look.Side = side;
  return animator;
}
}  // namespace

// Everything the match shows only later, drawn when the scene starts.
static void PreloadLaterPictures(SceneWorld& world, const GameEventHandler& events) {
  // The list lives on an object of its own in the scene, where PreloadOverlayPictures finds it by
  // type.
  SpritePreload& preload = world.Create("Preload").AddComponent<SpritePreload>();
  // Two sides, four states and four frames make 32 pictures, such as "Character/Local/win/3", all
  // at the one character size.
  for (const char* side : {"Local", "Remote"}) {
    for (const char* state : {"kurbeln", "leerlauf", "win", "loose"}) {
      for (int frame = 0; frame < 4; ++frame) {
        preload.pictures.push_back(
            {Sprite{std::string("Character/") + side + "/" + state + "/" + std::to_string(frame)}, layout::kCharacter});
      }
    }
  }
  // These are the same seven names as in kBanners below; a banner added there needs its name here
  // too, or its picture is not listed ahead of time.
  for (const char* banner : {"Run", "YourTurn", "OpponentsTurn", "Nothing", "Combo", "Won", "Lost"}) {
    preload.pictures.push_back({Sprite{std::string("Banner/") + banner}, layout::kBanner});
  }
  // An entry is a picture together with a size, so each look is listed once for every button size.
  for (const Vector2 button : {layout::kPointsButton, layout::kChoiceButton, layout::kPlayAgainButton}) {
    for (const char* look : kButtonLooks) {
      preload.pictures.push_back({Sprite{look}, button});
    }
  }
  preload.pictures.push_back({Sprite{"Effect/PointToken"}, layout::kPointToken});
  preload.pictures.push_back({Sprite{"UI/Panel"}, layout::kEndPanel});
  preload.pictures.push_back({Sprite{"UI/Panel"}, layout::kPointTable});
  // Banner lines, digits included: numbers are set digit by digit.
  std::vector<std::string> banner{GameEventHandler::kLocalTurnText, GameEventHandler::kOpponentTurnText, "Hurry Up",
                                  "You Win!", "You Lose"};
  // The block's name and the count after it are separate texts: the name is listed with its spaces
  // and colon, the digits come from the loop further down.
  for (int code = 0; code < kBlockTypeCount; ++code) {
    banner.push_back(std::string(" ") + BlockPluralName(code) + ": ");
  }
  // Combos 2 to 8 are asked for; a count without a line of its own gives null and is left out.
  for (int combo = 2; combo < 9; ++combo) {
    if (const char* line = events.ComboText(combo)) {
      banner.emplace_back(line);
    }
  }
  for (char digit = '0'; digit <= '9'; ++digit) {
    banner.emplace_back(1, digit);
    // Digits are needed in three styles: here for the end panel and the name plates, and through
    // the banner list for the banners.
    preload.texts.push_back({std::string(1, digit), layout::kEndScoreFont, true, 0.0f, palette::kPanelText});
    preload.texts.push_back({std::string(1, digit), layout::kPlateScoreFont, true, 0.0f, palette::kPanelText});
  }
  // Font, outline and colour repeat what BannerWithLook gives the banner text; change them in both
  // places together.
  for (const std::string& line : banner) {
    preload.texts.push_back({line, layout::kBannerFont, true, layout::kBannerOutline, palette::kWhite});
  }
  preload.texts.push_back({" : ", layout::kEndScoreFont, true, 0.0f, palette::kPanelText});
  preload.texts.push_back({kYouWin, layout::kEndTitleFont, true, 0.0f, palette::kWon});
  preload.texts.push_back({kYouLose, layout::kEndTitleFont, true, 0.0f, palette::kBad});
}

// Walks the canvas as it stands at the time of the call and adds the pictures found there, so
// overlay parts created later are not covered.
void PreloadOverlayPictures(SceneWorld& world, const GameObject& canvas) {
  SpritePreload* preload = world.FindObjectOfType<SpritePreload>();
  if (!preload) {
    return;
  }
  // Starts with what is already listed, so nothing is entered twice. The key is name and size
  // together: one picture at two sizes stays two entries.
  std::set<std::pair<std::string, std::pair<float, float>>> listed;
  for (const SpritePreload::Entry& entry : preload->pictures) {
    listed.insert({entry.sprite.name, {entry.size.x, entry.size.y}});
  }
  const auto add = [&](const std::string& name, Vector2 size) {
    // The insert comes last, so a nameless picture or one under a unit wide or high never enters
    // the set; its second value is true only the first time a pair is seen.
    if (!name.empty() && size.x >= 1.0f && size.y >= 1.0f && listed.insert({name, {size.x, size.y}}).second) {
      preload->pictures.push_back({Sprite{name}, size});
    }
  };
  // An explicit stack replaces recursion, so the depth of the overlay does not matter.
  std::vector<const GameObject*> open{&canvas};
  while (!open.empty()) {
    const GameObject& object = *open.back();
    open.pop_back();
    // Children are queued before the object itself is judged, so those below an object without a
    // rect, or below one behind the scene, are still visited.
    for (const GameObject* child : object.transform.Children()) {
      open.push_back(child);
    }
    // The scenery behind the scene shows from the first frame, its clouds at sizes of their own.
    const auto* rect = object.GetComponent<UIRect>();
    if (!rect || rect->layer < 0) {
      continue;
    }
    const auto* image = object.GetComponent<UIImage>();
    if (image && !image->sprite.name.empty()) {
      add(image->sprite.name, rect->size);
    } else if (object.GetComponent<UIButton>()) {
      // A button without a picture of its own may wear each of the shared looks, so all of them
      // are listed at its size.
      for (const char* look : kButtonLooks) {
        add(look, rect->size);
      }
    }
  }
}

GameScreen BuildGameScreen(Engine& engine, GameVariant variant, Camera* camera, GameHandler& board,
                           MatchController& match, GameEventHandler& events, ConditionHandler& condition) {
  SceneWorld& world = engine.World();
  // In this function the flag only chooses object names; positions and sizes are the same for both
  // variants.
  const bool online = variant == GameVariant::Online;
  GameScreen screen;

  GameObject& canvas = world.Create("Canvas");
  canvas.AddComponent<UICanvas>();
  // The board's SceneCamera must be set before this call: the "Next" caption over the preview
  // column is placed through it, not through the camera parameter, and is left out when it is
  // null.
  SlotCues& cues = BuildBoardLook(engine, canvas, board, match);
  AddSelectionPulse(*cues.SelectionRing, variant, match);
  BuildScenery(engine, canvas);
  events.RootUICanvas = &canvas;
  events.MainCamera = camera;

  // The top band: both name plates with the turn timer between them.
  match.LocalPlayerUI = &NamePlate(world, canvas, "LocalPlayerUI", "UI/Plate/Local", {225.0f, 1765.0f, 0.0f});
  match.RemotePlayerUI = &NamePlate(world, canvas, online ? "RemotePlayerUI" : "AiPlayerUI", "UI/Plate/Remote",
                                    {855.0f, 1765.0f, 0.0f});
  PlateLabels(world, *match.LocalPlayerUI, match.LocalPlayerScore, screen.localName, board.LocalLevelText,
              "LocalPlayerScore", "LocalPlayerName", "LocalLevelText");
  PlateLabels(world, *match.RemotePlayerUI, match.RemotePlayerScore, screen.remoteName, board.RemoteLevelText,
              online ? "RemotePlayerScore" : "AiPlayerScore", online ? "RemotePlayerName" : "AiPlayerName",
              online ? "RemoteLevelText" : "AiLevelText");
  // The board and the match share one score label. PlateLabels has to run first, since it creates
  // the label; the event handler's point labels below depend on it too.
  board.LocalPointText = match.LocalPlayerScore;
  UIImage& timerFace = ScreenImage(world, "TurnTimeText", &canvas, "UI/Timer", {540.0f, 1765.0f, 0.0f}, {150.0f, 150.0f});
  // The seconds are a text on the same object as the timer's face.
  screen.turnTime = &timerFace.gameObject().AddComponent<UIText>();
  StyleLabel(*screen.turnTime, 64.0f, palette::kPanelText, true);
  match.TurnTimeText = screen.turnTime;
  UIImage& badge = ScreenImage(world, "MultiplierBadge", &canvas, "UI/Panel", {540.0f, 1648.0f, 0.0f}, {130.0f, 60.0f});
  auto& multiplier = badge.gameObject().AddComponent<MultiplierBadge>();
  multiplier.match = &match;
  multiplier.label = &ScreenLabel(world, "MultiplierBadgeText", &badge.gameObject(), {}, 40.0f, palette::kPanelText, true);
  auto& timerLook = timerFace.gameObject().AddComponent<TimerLook>();
  timerLook.label = screen.turnTime;
  timerLook.face = &timerFace;
  events.LocalPointLabel = &match.LocalPlayerScore->gameObject();
  events.RemotePointLabel = &match.RemotePlayerScore->gameObject();
  events.UI_LeftPlayer_Arrow = &TurnArrow(world, canvas, online ? "UI_LeftPlayer_Arrow" : "UI_Lplayer",
                                          {438.0f, 1765.0f, 0.0f}, true);
  events.UI_RightPlayer_Arrow = &TurnArrow(world, canvas, online ? "UI_RightPlayer_Arrow" : "UI_Rplayer",
                                           {642.0f, 1765.0f, 0.0f}, false);

  // Under the plates: the lead indicator between the two characters. The track is scaled so
  // that the indicator's travel of IndicatorHalfRange parent units spans most of its width.
  GameObject& track = ScreenObject(world, "LeadTrack", &canvas, {540.0f, 1480.0f, 0.0f});
  // Canvas units per track unit, so IndicatorHalfRange must be set and above zero by now. With a
  // half range of 3, a unit is 100, and the marker travels 300 to either side, 600 of the track's
  // 660.
  const float unit = 300.0f / condition.IndicatorHalfRange;
  track.transform.localScale = {unit, unit, 1.0f};
  // Dividing by the unit cancels the track's scale, so the track still measures 660 by 44 on the
  // canvas. The marker and the win lines are sized the same way.
  track.AddComponent<UIRect>(660.0f / unit, 44.0f / unit);
  track.AddComponent<UIImage>().sprite = Sprite{"UI/LeadTrack"};
  // As a child of the track, the marker is moved in track units, from minus to plus
  // IndicatorHalfRange.
  condition.IndicatorTransform = &world.Create("Indicator", &track);
  condition.IndicatorTransform->AddComponent<UIRect>(84.0f / unit, 84.0f / unit);
  condition.IndicatorTransform->AddComponent<UIImage>().sprite = Sprite{"UI/LeadMarker"};
  // The win lines at either end of the travel, in the colour of the side that wins there, and
  // the lead in points under the marker, travelling with it.
  for (const bool local : {true, false}) {
    // The local side wins at the left end, canvas x 540 - 300 = 240, and the remote side at the
    // right end, x 840.
    UIImage& mark = ScreenImage(world, local ? "LeadWinMarkLocal" : "LeadWinMarkRemote", &track, "UI/Panel",
                                {(local ? -1.0f : 1.0f) * condition.IndicatorHalfRange, 0.0f, 0.0f},
                                {14.0f / unit, 76.0f / unit});
    mark.color = local ? palette::kLocal : palette::kRemote;
  }
  GameObject& leadHolder = ScreenObject(world, "LeadNumber", condition.IndicatorTransform, {0.0f, -66.0f / unit, 0.0f});
  // The inverse scale undoes the track's, so the label's font size and outline count in canvas
  // units again. The holder's own offset is still in track units, hence its division.
  leadHolder.transform.localScale = {1.0f / unit, 1.0f / unit, 1.0f};
  condition.LeadText = &ScreenLabel(world, "LeadNumberText", &leadHolder, {}, 38.0f, palette::kWhite, true);
  condition.LeadText->outline = 3.0f;
  condition.LocalLeadColor = palette::kLocal;
  condition.RemoteLeadColor = palette::kRemote;
  condition.localape = &Character(world, canvas, "localape", "Local", {100.0f, 1480.0f, 0.0f});
  condition.remoteape = &Character(world, canvas, "remoteape", "Remote", {980.0f, 1480.0f, 0.0f});

  // The table's object exists before BuildPointTable runs, which is handed the board that points
  // to it.
  board.PointTableObject = &world.Create("PointTable", &canvas).AddComponent<Animator>();
  BuildPointTable(engine, canvas, variant, board, match);

  PreloadLaterPictures(world, events);

  // Banners and tokens come last, so they cross everything else.
  events.EventParent = &world.Create("Events", &canvas);
  // The order here is the order of the prefabs in EventSprites.
  static constexpr std::pair<const char*, const char*> kBanners[] = {
      {"Run", nullptr}, {"YourTurn", nullptr}, {"OpponentsTurn", nullptr}, {"Nothing", nullptr},
      {"Combo", nullptr}, {"Won", "You Win!"}, {"Lost", "You Lose"}};
  for (const auto& [name, fixedText] : kBanners) {
    events.EventSprites.push_back(BannerWithLook(EventBannerPrefab(name, variant), events, fixedText));
  }
  // The glow, the smoke and the point tokens only show, and end themselves as they play out:
  // where nothing is shown the match makes none.
  if (engine.ShowsScene()) {
    // Without a shown scene these lists get no entries from here and the token template stays
    // unset, so code that makes effects has to cope with that.
    events.EventChargeEffects.push_back(ChargeEffectPrefab());
    events.EventRemoveEffects.push_back(RemoveEffectPrefab());
    events.PointEffectTemplate = TokenWithLook(PointTokenPrefab(variant));
  }
  // Carries the two name labels and the timer label to the caller; the other parts are already
  // attached to the objects passed in.
  return screen;
}

}  // namespace mb
