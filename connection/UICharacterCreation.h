#pragma once

#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace ui {
class Button;
class Image;
class InputField;
class Text;
}  // namespace ui

namespace kv {

class EquipmentItem;
class NetworkManagerMMO;

// The creation window of the lobby: a class, a body, a beard and a hair style from
// the network manager's lists, and a name; it sends the creation request. The
// server decides; its answer closes the window.
class UICharacterCreation : public engine::Component {
 public:
  engine::Ref<NetworkManagerMMO> manager;
  engine::Ref<engine::SceneObject> panel;
  engine::Ref<ui::InputField> nameInput;
  engine::Ref<engine::SceneObject> invalidNameMsg;
  engine::Ref<ui::Button> createButton;
  engine::Ref<ui::Button> cancelButton;
  int m_IndexHair = 0;
  int m_IndexBody = 0;
  int m_IndexBeard = 0;
  int m_IndexClass = 0;
  engine::Ref<ui::Text> previewClass;
  engine::Ref<ui::Image> previewClassIcon;
  engine::Ref<ui::Image> PreviewBody;
  engine::Ref<ui::Image> PreviewEyes;
  engine::Ref<ui::Image> PreviewHair;
  // The chosen looks' names, beside their pictures (a look may have none).
  engine::Ref<ui::Text> previewBodyName;
  engine::Ref<ui::Text> previewBeardName;
  engine::Ref<ui::Text> previewHairName;

  void Show();
  // Sends the creation request of the typed name and the choices, when the name
  // is allowed (the create button's action).
  void Create() const;
  // Empties the name, puts every choice back to the first and closes.
  void Hide();
  bool IsVisible() const;

  // The arrows: one step along the list, round from the last to the first.
  void ButtonClassNext() { m_IndexClass = Step(m_IndexClass, 1, ClassCount()); }
  void ButtonClassPrevious() { m_IndexClass = Step(m_IndexClass, -1, ClassCount()); }
  void ButtonBodyNext() { m_IndexBody = Step(m_IndexBody, 1, LookCount(Look::Body)); }
  void ButtonBodyPrevious() { m_IndexBody = Step(m_IndexBody, -1, LookCount(Look::Body)); }
  void ButtonBeardNext() { m_IndexBeard = Step(m_IndexBeard, 1, LookCount(Look::Beard)); }
  void ButtonBeardPrevious() { m_IndexBeard = Step(m_IndexBeard, -1, LookCount(Look::Beard)); }
  void ButtonHairNext() { m_IndexHair = Step(m_IndexHair, 1, LookCount(Look::Hair)); }
  void ButtonHairPrevious() { m_IndexHair = Step(m_IndexHair, -1, LookCount(Look::Hair)); }

  void Fields(engine::FieldVisitor& visitor) override;
  bool HandleMessage(std::string_view name, const engine::MessageArg& arg) override;

 protected:
  void Update() override;

 private:
  enum class Look { Body, Beard, Hair };
  static int Step(int index, int by, int count);
  int ClassCount() const;
  const std::vector<const EquipmentItem*>* Looks(Look look) const;
  int LookCount(Look look) const;
  void ShowLook(ui::Image* image, ui::Text* name, Look look, int index) const;
};

}  // namespace kv
