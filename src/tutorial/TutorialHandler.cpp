/*
 * Turns the tutorial's fixed script into steps for the step machine on the same object. Start
 * looks up that machine, hides the highlight objects and queues the whole script at once; from
 * then on the machine does the presenting. Rows name their objects by index into two arrays
 * supplied by the scene, so those arrays and the dialog box must be filled before Start runs. A
 * missing object costs a warning and that object, not the step.
 */
#include "tutorial/TutorialHandler.h"

#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "tutorial/TutorialEventHandler.h"

namespace mb {

namespace {

// Which scene array a step's objects come from.
enum class List { None, Highlights, Staged };

// The indexes in objects refer to the array chosen by list, but confirm refers to the highlights
// even when list is Staged. The row for the symbol overview shows this: it animates staged entry
// 30 and waits for a touch on highlight 13. x and y place the dialog box, and trigger may be null
// where animation is false.
struct ScriptStep {
  const char* text;
  List list;
  std::vector<int> objects;
  float x;
  float y;
  int confirm;  // entry of the highlights array, or -1
  bool selection;
  bool animation;
  const char* trigger;
};

// Row order is playing order, and rows build on earlier ones: the overview opened by "Open" stays
// up until the row with "Close", four rows later. Staged board cells are numbered 7 + 5 x + y, so
// 7, 12, 17, 22, 27 are the bottom row and 19 is x = 2, y = 2. Entry 0 is the active block, which
// joins the bottom row at "push1" and is therefore listed again at "disapear". Triggers select
// clips by exact name, so a name changes here and in the clips together. The table is built on the
// first call and then kept.
const std::vector<ScriptStep>& Script() {
  static const std::vector<ScriptStep> steps = {
      {"Welcome to Marbleton. \n This is a short introduction on how to play the game.", List::None, {}, 0, 0, -1,
       false, false, nullptr},
      {"Match blocks with the same symbol in a row or column.", List::None, {}, 0, 0, -1, false, false, nullptr},
      {"You need at least three blocks of the same type to earn points.", List::None, {}, 0, 0, -1, false, false,
       nullptr},
      {"Some symbols are worth more points than others. Diamonds the most - grapes the least.", List::None, {}, 0, 0,
       -1, false, false, nullptr},
      {"Click here for an overview of the symbols.", List::Staged, {30}, 0, 0, 13, true, true, "Open"},
      {"Matching four or five blocks will grant you a bonus multiplier.", List::None, {}, 0, 0, -1, false, false,
       nullptr},
      {"Four blocks will multiply points earned times two, five blocks multiplies them by three.", List::None, {}, 0,
       0, -1, false, false, nullptr},
      {"To win a game you have to lead by 500 points at the end of your turn.", List::None, {}, 0, 0, -1, false,
       false, nullptr},
      {"Let’s have a quick look at the game interface elements.", List::Staged, {30}, 0, 0, -1, false, true, "Close"},
      {"The game options button is located at the lower right side of the screen.", List::None, {}, 0, 0, -1, false,
       false, nullptr},
      {"Here you can change the game’s audio settings or cancel a running game in play mode.", List::Highlights, {0},
       150, -200, -1, false, false, nullptr},
      {"The turn time display shows you how much time is left to place your active block onto the board.",
       List::Highlights, {3}, 0, 160, -1, false, false, nullptr},
      {"Should you run out of time your active block will be automatically placed in the slot you had last "
       "selected.",
       List::Highlights, {3}, 0, 160, -1, false, false, nullptr},
      {"Your player name and points are always displayed at the top left side of the screen.", List::Highlights, {1},
       -220, 110, -1, false, false, nullptr},
      {"The opponent player statistics are located at the top right side of the screen.", List::Highlights, {2}, 220,
       110, -1, false, false, nullptr},
      {"The column to the right of the board shows you the upcoming blocks for the next three turns.",
       List::Highlights, {4}, 80, -50, -1, false, false, nullptr},
      {"Try to plan your turns carefully so your opponent won’t get a chance to earn points.", List::None, {}, 80, -50,
       -1, false, false, nullptr},
      {"In this case the upper preview block is a coin type block.\nLet’s take our turn and build a three coin block "
       "row.",
       List::None, {}, 80, -50, -1, false, false, nullptr},
      {"At any turn start your block is placed at the upper center of the board.", List::Staged, {0}, 0, 0, -1, false,
       true, "step1"},
      {"The first touch will move your block to a slot position.\nTouch the marked square to move your block now.",
       List::Staged, {0}, -125, -55, 6, true, true, "step2"},
      {"The second touch will place the block onto the board.\nTouch the marked square again.", List::Staged,
       {7, 12, 17, 22, 27, 0}, -110, 160, 6, true, true, "push1"},
      {"Now we created a row of three blocks.", List::Highlights, {5}, 0, 160, -1, false, false, nullptr},
      {"These blocks will now disappear and earn you points based on the type of the block.", List::Staged,
       {22, 27, 0}, 0, -240, -1, false, true, "disapear"},
      {"Floating blocks automatically drop and can trigger additional combo events.", List::Highlights, {12}, 0, -240,
       -1, false, false, nullptr},
      {"Place your blocks carefully and try to create combos for maximum points.", List::Staged,
       {19, 24, 29, 18, 23, 28}, 0, -240, -1, false, true, "drop"},
      {"The star on the rope below the name plates shows the difference in points.\nIt moves towards the player "
       "who has more points.",
       List::Highlights, {14}, 0, 0, -1, false, false, nullptr},
      {"This is a simple way to see which player is in the lead.\nWhen the star reaches a player’s win mark, that "
       "player wins the game.",
       List::None, {}, 0, 0, -1, false, false, nullptr},
      {"One last thing to know is that if the board is more than half empty there is a chance that it is "
       "automatically replenished after your turn.",
       List::None, {}, 0, 0, -1, false, false, nullptr},
      {"In this case, think about dismantling blocks because in the event of the refill your opponent gets the "
       "chance to get an advantage.",
       List::None, {}, 0, 0, -1, false, false, nullptr},
      {"This concludes our tutorial on the game basics.", List::None, {}, 0, 0, -1, false, false, nullptr},
      {"Try yourself in an online match and face players from all around the world.", List::None, {}, 0, 0, -1,
       false, false, nullptr},
  };
  return steps;
}

// Entry i of a scene array; a scene that supplies too few entries loses only what is missing.
GameObject* Entry(const std::vector<GameObject*>& entries, int i, const char* arrayName, Logger& log) {
  // A null entry counts as missing, just like an index outside the array, so callers have a single
  // null case to handle.
  if (i >= 0 && static_cast<std::size_t>(i) < entries.size() && entries[static_cast<std::size_t>(i)]) {
    return entries[static_cast<std::size_t>(i)];
  }
  log.Warning(Logger::Text("Tutorial: ", arrayName, " has no entry ", i));
  return nullptr;
}

}  // namespace

void TutorialHandler::Start() {
  tutorialEventHandler = gameObject().GetComponent<TutorialEventHandler>();
  // Highlights and touch targets share this array, so both start hidden until a step needs them.
  // The staged objects are left as the scene made them. Null entries are allowed here.
  for (GameObject* object : TutorialEventObjects) {
    if (object) {
      object->SetActive(false);
    }
  }
  BuildScript();
}

// Appends to the queue without clearing it, so a second call would make the tutorial run twice. It
// needs the machine that Start looked up, and without one it logs an error and queues nothing.
void TutorialHandler::BuildScript() {
  if (!tutorialEventHandler) {
    Log().Error("Tutorial: no step machine on the tutorial object");
    return;
  }
  for (const ScriptStep& row : Script()) {
    std::vector<GameObject*> objects;
    for (int i : row.objects) {
      // Any list other than Highlights reads the staged array. Rows with List::None have no
      // indexes, so this loop never runs for them.
      const bool highlight = row.list == List::Highlights;
      GameObject* object = highlight ? Entry(TutorialEventObjects, i, "TutorialEventObjects", Log())
                                     : Entry(TutorialObjects, i, "TutorialObjects", Log());
      // Missing objects are left out rather than kept as gaps: {22, 27, 0} without entry 27
      // becomes a list of two, so a position in the step's list need not match the one in the row.
      if (object) {
        objects.push_back(object);
      }
    }
    // -1 is tested here because Entry would log a warning for it, although most rows have no touch
    // target on purpose.
    GameObject* confirm = row.confirm >= 0 ? Entry(TutorialEventObjects, row.confirm, "TutorialEventObjects", Log())
                                           : nullptr;
    // The steps share one dialog box, so a row only changes its text and position. The trigger is
    // passed on as a pointer because it can be null, which a std::string could not be built from.
    tutorialEventHandler->AddEvent(TutorialEvent(objects, true, TutorialDialogBox, row.text, {row.x, row.y, 0.0f},
                                                 confirm, row.selection, row.animation, row.trigger));
  }
}

}  // namespace mb
