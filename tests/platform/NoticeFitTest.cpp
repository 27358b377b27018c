// Every notice of the main menu in a 450 x 800 window: each drawn line of it, measured by the
// text the renderer draws, stays inside the panel's margins and above its OK button. The
// pictures are left in the test temp folder for a look.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/UI.h"
#include "online/NetworkManager.h"
#include "platform/headless/Headless.h"
#include "platform/sdl/SdlApp.h"
#include "scenes/GameScenes.h"
#include "scenes/MenuScenes.h"
#include "support/TestWindow.h"
#include "ui/UI_NoticeAlert.h"

namespace mb {
namespace {

struct NoticeCase {
  const char* name;
  std::string text;
};

// The names become gtest case names and part of the picture's file name, so each must be unique
// and made of letters, digits or underscores only.
std::vector<NoticeCase> EveryNotice() {
  return {
      {"Unreachable", UI_NoticeAlert::kConnectionNotice},
      {"NoReply", kNoReplyNotice},
      {"ServerFull", "Sorry the Server is currently full..."},
      {"WrongCode", "Wrong Code? No Room found!"},
      {"KeyTest", "Test bla bla "},
      // A name as long as the start-up scene takes (20 characters), leaving a running match.
      {"Walkover", "Maximilian Wohlfahrt left the match \u2014 you win (+999 XP)"},
      {"LeftAfterTheMatch", "Maximilian Wohlfahrt left the match"},
  };
}

// Climbs the parent chain from the object's own parent, so a label nested at any depth counts,
// while the panel itself does not.
bool Inside(const GameObject& object, const GameObject& panel) {
  for (const GameObject* o = object.transform.Parent(); o; o = o->transform.Parent()) {
    if (o == &panel) return true;
  }
  return false;
}

class NoticeFit : public ::testing::TestWithParam<NoticeCase> {};

TEST_P(NoticeFit, EveryLineStaysInsideThePanel) {
  std::string error;
  auto app = SdlApp::Open(test::TestWindowOptions(450, 800), error);
  ASSERT_TRUE(app) << error;
  ASSERT_TRUE(app->Renderer().Texts().HasFont());
  HeadlessAudio audio;
  MemorySettingsStore settings;
  // The devices are handed over as pointers, so app, audio and settings are declared before the
  // engine and outlive it.
  Engine engine(EngineDevices{&audio, &app->Input(), &app->Platform(), &settings}, 3);
  engine.Log().SetStandardErrorSink(false);
  audio.SetClock(&engine.Time());
  RegisterGameScenes(engine, {});
  RegisterMenuScenes(engine);
  engine.Scenes().LoadScene(kMainMenuScene);
  app->Frame(engine);
  UI_NoticeAlert* notice = UI_NoticeAlert::instance(engine);
  ASSERT_NE(notice, nullptr);
  notice->UI_Notice_MessageSet(GetParam().text);
  // Past the menu's fade-in, so the picture shows the notice as a player sees it.
  for (int i = 0; i < 150; ++i) app->Frame(engine);
  const std::string shot = ::testing::TempDir() + "marbleton-notice-" + GetParam().name + ".png";
  ASSERT_TRUE(app->SaveScreenshot(shot, error)) << error;

  const Letterbox& box = app->Box();
  GameObject* panel = engine.World().Find("UI_Notice");
  ASSERT_TRUE(panel && panel->ActiveInHierarchy());
  // From here on everything is compared in drawable pixels: sizes in scene units are multiplied by
  // the letterbox scale, and positions go through ToDrawable. The panel's position is its centre,
  // so half the width is taken off to reach the left edge.
  const float panelWidth = panel->GetComponent<UIRect>()->size.x * box.scale;
  const float panelLeft = box.ToDrawable({panel->transform.Position().x, 0.0f}).x - panelWidth * 0.5f;
  const float margin = 20.0f * box.scale;
  const GameObject* ok = engine.World().Find(menu_names::kNoticeClose);
  // Scene y grows upwards and drawable y downwards, so adding half the button's height gives its
  // top edge, and text above it must have a smaller y.
  const float okTop = box.ToDrawable({0.0f, ok->transform.Position().y + ok->GetComponent<UIRect>()->size.y * 0.5f}).y;
  std::string shown;
  for (const auto& object : engine.World().Objects()) {
    // Only labels a player can see on the panel are measured. The button's own object is left out,
    // since its text would fail the check against okTop and is no part of the notice.
    const UIText* label = object->GetComponent<UIText>();
    if (!label || !label->enabled || label->text.empty() || !object->ActiveInHierarchy() || !Inside(*object, *panel) ||
        object.get() == ok) {
      continue;
    }
    TextStyle style;
    // Adding a half before the cast rounds to the nearest pixel size: font size 25 at scale 0.75
    // is 18.75, which becomes 19.
    style.size = static_cast<int>(label->fontSize * box.scale + 0.5f);
    style.bold = label->bold;
    const TextTexture drawn = app->Renderer().Texts().Get(label->text, style);
    const float halfWidth = static_cast<float>(drawn.width) * 0.5f;
    const float halfHeight = static_cast<float>(drawn.height) * 0.5f;
    const Vector2 at = box.ToDrawable({object->transform.Position().x, object->transform.Position().y});
    EXPECT_GE(at.x - halfWidth, panelLeft + margin) << "'" << label->text << "' runs out on the left";
    EXPECT_LE(at.x + halfWidth, panelLeft + panelWidth - margin) << "'" << label->text << "' runs out on the right";
    EXPECT_LE(at.y + halfHeight, okTop) << "'" << label->text << "' runs into the OK button";
    // Lines are joined by one space in the order the world lists its objects. The exact comparison
    // below therefore catches a lost, repeated or reordered line, and also fails if no label was
    // measured at all. The trailing space of "Test bla bla " has to survive too.
    shown += (shown.empty() ? "" : " ") + label->text;
  }
  EXPECT_EQ(shown, GetParam().text) << "every word is shown, in order";
}

INSTANTIATE_TEST_SUITE_P(AtPhoneSize, NoticeFit, ::testing::ValuesIn(EveryNotice()),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace mb
