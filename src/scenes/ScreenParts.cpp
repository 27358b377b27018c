/*
 * Each builder creates a named object under the given parent, attaches its components and returns
 * a reference for further set-up. All go through ScreenObject, so positions are local to the
 * parent.
 */
#include "scenes/ScreenParts.h"

#include "engine/Scene.h"

namespace mb {

GameObject& ScreenObject(SceneWorld& world, const std::string& name, GameObject* parent, Vector3 at) {
  GameObject& object = world.Create(name, parent);
  object.transform.localPosition = at;
  return object;
}

UIImage& ScreenImage(SceneWorld& world, const std::string& name, GameObject* parent, const std::string& sprite,
                     Vector3 at, Vector2 size, int layer) {
  GameObject& object = ScreenObject(world, name, parent, at);
  object.AddComponent<UIRect>(size.x, size.y, layer);
  UIImage& image = object.AddComponent<UIImage>();
  image.sprite = Sprite{sprite};
  return image;
}

// Overwrites all four properties; ScreenLabel omits the outline, which therefore becomes 0. The
// text itself is left for the caller.
void StyleLabel(UIText& label, float fontSize, Color color, bool bold, float outline) {
  label.fontSize = fontSize;
  label.color = color;
  label.bold = bold;
  label.outline = outline;
}

UIText& ScreenLabel(SceneWorld& world, const std::string& name, GameObject* parent, Vector3 at, float fontSize,
                    Color color, bool bold) {
  UIText& label = ScreenObject(world, name, parent, at).AddComponent<UIText>();
  StyleLabel(label, fontSize, color, bold);
  return label;
}

// Adds no picture; a caller wanting a face attaches a UIImage to the returned button's object.
// Whatever onClick captures by pointer must still exist when the button is pressed.
UIButton& ScreenButton(SceneWorld& world, const std::string& name, GameObject* parent, const std::string& label,
                       Vector3 at, Vector2 size, std::function<void()> onClick) {
  GameObject& object = ScreenObject(world, name, parent, at);
  object.AddComponent<UIRect>(size.x, size.y);
  UIButton& button = object.AddComponent<UIButton>();
  button.label = label;
  button.onClick = std::move(onClick);
  return button;
}

}  // namespace mb
