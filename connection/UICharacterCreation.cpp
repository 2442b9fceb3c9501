/*
 * Keeps four list indices as the player's choices and redraws the preview from them each frame.
 * The arrow messages come in through HandleMessage and move an index with Step; Update then shows
 * the looks, the class and whether the name is allowed, and binds the buttons. Create sends the
 * same indices with the typed name. Update runs Hide while the window is closed or the manager is
 * out of the lobby, so the choices last only as long as the window is open.
 */
#include "connection/UICharacterCreation.h"

#include "connection/CharacterCreateMsg.h"
#include "connection/NetworkManagerMMO.h"
#include "core/items/EquipmentItem.h"
#include "engine/assets/Fields.h"
#include "engine/scene/Message.h"
#include "engine/scene/World.h"
#include "hud/common/UIUtils.h"
#include "net/NetworkClient.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Image.h"
#include "ui/widgets/InputField.h"
#include "ui/widgets/Text.h"

namespace kv {
namespace {

// The look's front picture, shown as the preview.
constexpr std::string_view kPreviewSprite = "idle_down_0";

// An empty list has no valid index, so even the starting index 0 fails here and the callers show
// nothing instead of reading past the end.
template <class T>
bool InRange(int index, const std::vector<T>& list) {
  return index >= 0 && static_cast<std::size_t>(index) < list.size();
}

}  // namespace

void UICharacterCreation::Show() {
  if (engine::SceneObject* shown = panel.get()) shown->SetActive(true);
}

// Update calls this on each frame the window is closed, so a name or an index set beforehand does
// not last until the next opening.
void UICharacterCreation::Hide() {
  if (ui::InputField* input = nameInput.get()) input->text("");
  m_IndexHair = m_IndexBody = m_IndexBeard = m_IndexClass = 0;
  if (engine::SceneObject* shown = panel.get()) shown->SetActive(false);
}

// Reads the panel's own switch; a panel that is not set counts as closed.
bool UICharacterCreation::IsVisible() const {
  const engine::SceneObject* shown = panel.get();
  return shown && shown->activeSelf();
}

int UICharacterCreation::Step(int index, int by, int count) {
  if (count <= 0) return 0;
  // The second % lifts a negative remainder: from 0 back in a list of 3, -1 % 3 is -1 and (-1 + 3)
  // % 3 is 2, the last entry. Forward from 2, 3 % 3 is 0. The test above keeps an empty list from
  // dividing by zero.
  return ((index + by) % count + count) % count;
}

int UICharacterCreation::ClassCount() const {
  return manager ? static_cast<int>(manager->playerClassInfo.size()) : 0;
}

// Points into the manager's own list, so the result is good only while the manager lives and the
// list stays in place. Null means no manager, which LookCount turns into 0.
const std::vector<const EquipmentItem*>* UICharacterCreation::Looks(Look look) const {
  if (!manager) return nullptr;
  return look == Look::Body ? &manager->playerBody : look == Look::Beard ? &manager->playerBeard : &manager->playerHair;
}

int UICharacterCreation::LookCount(Look look) const {
  const auto* looks = Looks(look);
  return looks ? static_cast<int>(looks->size()) : 0;
}

void UICharacterCreation::ShowLook(ui::Image* image, ui::Text* name, Look look, int index) const {
  const auto* looks = Looks(look);
  // An index outside the list and a null entry both end as no choice: the picture is switched off
  // and the name emptied. A look without the preview sprite still shows its name.
  const EquipmentItem* chosen =
      looks && InRange(index, *looks) ? (*looks)[static_cast<std::size_t>(index)] : nullptr;
  const engine::Sprite* picture = nullptr;
  if (chosen)
    for (const engine::Sprite* sprite : chosen->sprites)
      if (sprite && sprite->name() == kPreviewSprite) {
        picture = sprite;
        break;
      }
  if (image) {
    image->sprite = picture;
    image->enabled(picture != nullptr);  // no picture shows nothing, not a blank square
  }
  if (name) name->text = chosen ? chosen->name() : "";
}

void UICharacterCreation::Update() {
  NetworkManagerMMO* network = manager.get();
  if (!IsVisible() || !network || network->state != NetworkState::Lobby) {
    Hide();
    return;
  }
  Show();
  ShowLook(PreviewBody.get(), previewBodyName.get(), Look::Body, m_IndexBody);
  // The beard goes into the image called PreviewEyes, beside the beard's name.
  ShowLook(PreviewEyes.get(), previewBeardName.get(), Look::Beard, m_IndexBeard);
  ShowLook(PreviewHair.get(), previewHairName.get(), Look::Hair, m_IndexHair);
  const NetworkManagerMMO::ClassInfo* chosen =
      InRange(m_IndexClass, network->playerClassInfo) ? &network->playerClassInfo[static_cast<std::size_t>(m_IndexClass)]
                                                      : nullptr;
  if (ui::Image* icon = previewClassIcon.get()) {
    icon->sprite = chosen ? chosen->icon : nullptr;
    icon->enabled(icon->sprite != nullptr);
  }
  if (ui::Text* label = previewClass.get()) label->text = chosen ? chosen->name : "";
  const std::string typed = nameInput ? nameInput->text() : std::string();
  const bool allowed = network->IsAllowedCharacterName(typed);
  if (ui::Button* create = createButton.get()) create->interactable = allowed;
  // An empty field brings no warning, so the window does not open with an error before anything is
  // typed.
  if (engine::SceneObject* warning = invalidNameMsg.get()) warning->SetActive(!typed.empty() && !allowed);
  UIUtils::BindClick(createButton.get(), [this] { Create(); });
  UIUtils::BindClick(cancelButton.get(), [this] { Hide(); });
}

void UICharacterCreation::Create() const {
  const std::string typed = nameInput ? nameInput->text() : std::string();
  // The name is read and tested again at the click, since it may have changed after Update last
  // set the button.
  if (!manager || !manager->IsAllowedCharacterName(typed)) return;
  // The four indices are plain ints, so a swapped order would still compile and send the wrong
  // look: class, body, beard, hair.
  world().Get<engine::NetworkClient>().Send(CharacterCreateMsg{typed, m_IndexClass, m_IndexBody, m_IndexBeard, m_IndexHair});
}

bool UICharacterCreation::HandleMessage(std::string_view name, const engine::MessageArg& arg) {
  using Table = engine::MessageTable<UICharacterCreation>;
  // Built once, on the first message, and shared by all instances. The base class gets a message
  // only when the table does not take it.
  static const Table table{{
      {"ButtonClassNext", &Table::Call<&UICharacterCreation::ButtonClassNext>},
      {"ButtonClassPrevious", &Table::Call<&UICharacterCreation::ButtonClassPrevious>},
      {"ButtonBodyNext", &Table::Call<&UICharacterCreation::ButtonBodyNext>},
      {"ButtonBodyPrevious", &Table::Call<&UICharacterCreation::ButtonBodyPrevious>},
      {"ButtonBeardNext", &Table::Call<&UICharacterCreation::ButtonBeardNext>},
      {"ButtonBeardPrevious", &Table::Call<&UICharacterCreation::ButtonBeardPrevious>},
      {"ButtonHairNext", &Table::Call<&UICharacterCreation::ButtonHairNext>},
      {"ButtonHairPrevious", &Table::Call<&UICharacterCreation::ButtonHairPrevious>},
  }};
  return table.Dispatch(*this, name, arg) || Component::HandleMessage(name, arg);
}

// The four indices are not visited, so they start from the first entry.
void UICharacterCreation::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("manager", manager);
  visitor.Field("panel", panel);
  visitor.Field("nameInput", nameInput);
  visitor.Field("invalidNameMsg", invalidNameMsg);
  visitor.Field("createButton", createButton);
  visitor.Field("cancelButton", cancelButton);
  visitor.Field("previewClass", previewClass);
  visitor.Field("previewClassIcon", previewClassIcon);
  visitor.Field("PreviewBody", PreviewBody);
  visitor.Field("PreviewEyes", PreviewEyes);
  visitor.Field("PreviewHair", PreviewHair);
  visitor.Field("previewBodyName", previewBodyName);
  visitor.Field("previewBeardName", previewBeardName);
  visitor.Field("previewHairName", previewHairName);
}

}  // namespace kv
