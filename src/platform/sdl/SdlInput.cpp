/*
 * Turns SDL events into answers that hold for one frame. The order is BeginFrame, HandleEvent for
 * each event, then FinishEvents, which lets at most one waiting press begin. BeginFrame clears
 * what belongs to a single frame, while held keys, the pointer, typed text and waiting presses
 * carry over. Positions are converted on arrival with the fit last given to SetView, so a press
 * already waiting keeps its place when the window changes size.
 */
#include "platform/sdl/SdlInput.h"

#include <utility>

namespace mb {

namespace {
// Gives -1 for a key without a slot, which OnKey must test before it indexes its arrays.
int KeyIndex(SDL_Keycode code) {
  switch (code) {
    case SDLK_ESCAPE: return static_cast<int>(Key::Escape);
    case SDLK_RETURN: return static_cast<int>(Key::Return);
    case SDLK_SPACE: return static_cast<int>(Key::Space);
    case SDLK_BACKSPACE: return static_cast<int>(Key::Backspace);
    case SDLK_TAB: return static_cast<int>(Key::Tab);
    case SDLK_F1: return static_cast<int>(Key::F1);
    case SDLK_F2: return static_cast<int>(Key::F2);
    case SDLK_F3: return static_cast<int>(Key::F3);
    case SDLK_UP: return static_cast<int>(Key::Up);
    case SDLK_DOWN: return static_cast<int>(Key::Down);
    case SDLK_LEFT: return static_cast<int>(Key::Left);
    case SDLK_RIGHT: return static_cast<int>(Key::Right);
    case SDLK_LSHIFT: return static_cast<int>(Key::LeftShift);
    case SDLK_a: return static_cast<int>(Key::A);
    case SDLK_g: return static_cast<int>(Key::G);
    default: return -1;
  }
}
}  // namespace

void SdlInput::SetView(const Letterbox& box, Vector2 drawablePerWindow) {
  box_ = box;
  drawablePerWindow_ = drawablePerWindow;
}

void SdlInput::BeginFrame() {
  pressBegan_ = false;
  fullscreenToggled_ = false;
  backspaces_ = 0;
  for (bool& down : keysDown_) {
    down = false;
  }
}

// Joins the queue behind presses already waiting and leaves the held state alone.
void SdlInput::InjectPress(Vector2 game) { pending_.push_back(game); }

// Mouse events count window pixels but the fit works in drawable ones: at a ratio of 2, x = 100
// becomes 200 before ToGame.
Vector2 SdlInput::WindowToGame(float x, float y) const {
  return box_.ToGame({x * drawablePerWindow_.x, y * drawablePerWindow_.y});
}

// SDL gives finger positions as fractions of the window, so the window-to-drawable ratio plays no
// part: 0.5 on a drawable 1080 wide is 540.
Vector2 SdlInput::NormalisedToGame(float x, float y) const {
  return box_.ToGame({x * box_.drawableWidth, y * box_.drawableHeight});
}

void SdlInput::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
        pending_.push_back(WindowToGame(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        held_ = true;
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
        held_ = false;
      }
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID) {
        pointer_ = WindowToGame(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        pointerKnown_ = true;
      }
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
        pointerKnown_ = false;
      }
      break;
    case SDL_FINGERDOWN:
      if (event.tfinger.touchId != SDL_MOUSE_TOUCHID) {
        pending_.push_back(NormalisedToGame(event.tfinger.x, event.tfinger.y));
        pointerKnown_ = false;  // a finger leaves no hover behind
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      OnKey(event.key, event.type == SDL_KEYDOWN);
      break;
    case SDL_TEXTINPUT:
      typed_ += event.text.text;
      break;
    default:
      break;
  }
}

// Three taps in one frame begin on three frames in a row, oldest first.
void SdlInput::FinishEvents() {
  if (!pending_.empty()) {
    pressBegan_ = true;
    pressPosition_ = pending_.front();
    pending_.pop_front();
  }
}

void SdlInput::OnKey(const SDL_KeyboardEvent& key, bool down) {
  const SDL_Keycode code = key.keysym.sym;
  // Returning here keeps Alt+Enter from also reaching the game as Return going down, and ignoring
  // repeats keeps a held key from switching back and forth.
  if (down && !key.repeat &&
      (code == SDLK_F11 || (code == SDLK_RETURN && (key.keysym.mod & KMOD_ALT) != 0))) {
    fullscreenToggled_ = true;
    return;
  }
  if (down && code == SDLK_BACKSPACE) {
    ++backspaces_;
  }
  if (down && code == SDLK_v && (key.keysym.mod & KMOD_CTRL) != 0) {
    if (char* pasted = SDL_GetClipboardText()) {  // pasted text counts as typed
      typed_ += pasted;
      SDL_free(pasted);
    }
  }
  const int k = KeyIndex(code);
  if (k < 0) {
    return;
  }
  // A key tapped and released within one frame still reports down for that frame, though it no
  // longer counts as held.
  if (down && !keys_[k] && !key.repeat) {
    keysDown_[k] = true;
  }
  keys_[k] = down;
}

bool SdlInput::PointerPosition(Vector2& screen) const {
  if (pointerKnown_) {
    screen = pointer_;
  }
  return pointerKnown_;
}

std::string SdlInput::TakeTypedText() { return std::exchange(typed_, std::string()); }

}  // namespace mb
