/*
 * Assembles overlay elements as scene objects with components attached. The picture, label and
 * button builders start from ScreenObject, which sets the position relative to the parent, and
 * return the new component so the caller can fill in text, colour or sprite. WrappedLabel builds
 * on ScreenLabel, once for the hidden source text and once per visible line.
 */
#include "scenes/ScreenParts.h"

#include "engine/Scene.h"
#include "tutorial/DialogBoxLines.h"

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

void StyleLabel(UIText& label, float fontSize, Color color, bool bold, float outline) {
  label.fontSize = fontSize;
  label.color = color;
  label.bold = bold;
  label.outline = outline;
}

UIText& ScreenLabel(SceneWorld& world, const std::string& name, GameObject* parent, Vector3 at, float fontSize,
                    Color color, bool bold) {
  UIText& label = ScreenObject(world, name, parent, at).AddComponent<UIText>();
  // No outline is passed, so it is set to 0; a caller wanting one styles the label again
  // afterwards.
  StyleLabel(label, fontSize, color, bold);
  return label;
}

UIText& WrappedLabel(SceneWorld& world, const std::string& name, GameObject* parent, Vector3 at, float fontSize,
                     float width, int lines, Color color, bool bold) {
  UIText& source = ScreenLabel(world, name, parent, at, fontSize, color, bold);
  // Only the text component is switched off: the lines are children of this object, so
  // deactivating the object would hide them too.
  source.enabled = false;
  auto& wrap = source.gameObject().AddComponent<DialogBoxLines>();
  wrap.Source = &source;
  wrap.LineSpacing = fontSize * 1.25f;
  // DejaVu Sans letters average under 0.6 of the size (bold 0.64) in running text.
  wrap.MaxChars = static_cast<std::size_t>(width / (fontSize * (bold ? 0.64f : 0.6f)));
  // MaxChars is cut to a whole number: width 600 at size 30 gives 600 / 18 = 33 letters, or 31 in
  // bold.
  for (int i = 0; i < lines; ++i) {
    wrap.Lines.push_back(&ScreenLabel(world, name + "/Line" + std::to_string(i), &source.gameObject(), {}, fontSize,
                                      color, bold));
  }
  return source;
}

UIButton& ScreenButton(SceneWorld& world, const std::string& name, GameObject* parent, const std::string& label,
                       Vector3 at, Vector2 size, std::function<void()> onClick) {
  GameObject& object = ScreenObject(world, name, parent, at);
  object.AddComponent<UIRect>(size.x, size.y);
  // No picture is added here; callers that want a visible face attach a UIImage to the same
  // object.
  UIButton& button = object.AddComponent<UIButton>();
  button.label = label;
  button.onClick = std::move(onClick);
  return button;
}

}  // namespace mb
