/*
 * Keeps one chosen index into the options and builds the pop-up list only while it is open. Show
 * creates a blocker under the topmost rectangle and a row per option; a click on a row comes back
 * through Choose, which sets the value and then hides. Hide destroys the rows and the blocker
 * again, and expanded_ makes a repeated Show or Hide do nothing. Both public value setters end in
 * Set, which updates the caption before listeners run.
 */
#include "ui/widgets/Dropdown.h"

#include "engine/assets/Fields.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "ui/events/PointerEventData.h"
#include "ui/rect/Canvas.h"
#include "ui/widgets/DropdownItem.h"
#include "ui/widgets/EventTrigger.h"
#include "ui/widgets/Image.h"
#include "ui/widgets/Text.h"

namespace ui {
namespace {

// An open list draws over everything, and its blocker just under it.
constexpr int kListOrder = 30000;

}  // namespace

void Dropdown::OptionData::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("text", text);
  visitor.Field("image", image);
}

// Choosing the current index again returns first, without a warning or an event. An index outside
// the options leaves the value as it was.
void Dropdown::Set(int index, bool notify) {
  if (index == value_) return;
  if (index < 0 || index >= static_cast<int>(options.size())) {
    engine::Log::Warning("the drop-down \"{}\" has no option {}; it keeps {}", name(), index, value_);
    return;
  }
  value_ = index;
  RefreshShownValue();
  if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const std::string& text : texts) options.push_back({text, nullptr});
  // ClearOptions leaves -1, so the first options added afterwards select option 0; listeners are
  // not told.
  if (value_ < 0) value_ = 0;
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options.clear();
  value_ = -1;
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  // The options are a public vector and can shrink without the value following, so the range is
  // checked here; an index outside it empties the caption.
  bool chosen = value_ >= 0 && value_ < static_cast<int>(options.size());
  const OptionData* option = chosen ? &options[static_cast<std::size_t>(value_)] : nullptr;
  if (Text* caption = captionText.get()) caption->text = option ? option->text : std::string();
  if (Image* picture = captionImage.get()) {
    picture->sprite = option ? option->image : nullptr;
    // An enabled image without a sprite would draw as a flat rectangle, so it is switched off.
    picture->enabled(picture->sprite != nullptr);
  }
}

RectTransform* Dropdown::RootRect() const {
  RectTransform* root = rectTransform();
  // Climbs parent by parent and keeps the last rectangle found; the result is null only when this
  // object has none itself.
  for (RectTransform* r = root; r; r = r->parentRect()) root = r;
  return root;
}

void Dropdown::Show() {
  RectTransform* list = listTemplate.get();
  RectTransform* root = RootRect();
  if (expanded_ || !list || !root || !isActiveAndEnabled() || !IsInteractable()) return;
  engine::World& w = world();
  // A press anywhere but on the list lands on the blocker and closes it.
  engine::SceneObject& blocker = w.CreateObject("Blocker", &root->transform());
  // Anchored to opposite corners with no extra size, the blocker covers the whole root rectangle.
  auto& area = blocker.AddComponent<RectTransform>();
  area.anchorMin({0, 0});
  area.anchorMax({1, 1});
  area.sizeDelta({0, 0});
  area.anchoredPosition({0, 0});
  auto& layer = blocker.AddComponent<Canvas>();
  layer.overrideSorting = true;
  layer.sortingOrder = kListOrder - 1;
  // Invisible, but still a graphic with raycastTarget on, which gives pointers something to hit.
  blocker.AddComponent<Image>().color = engine::Color::clear();
  // The listener holds a bare `this`, and the blocker hangs under the root, not under this object.
  // Hide has to destroy it, which is why OnDisable must keep calling Hide.
  blocker.AddComponent<EventTrigger>().On(EventTriggerType::PointerClick).AddListener([this](PointerEventData*) {
    Hide();
  });
  blocker_ = &blocker;

  Canvas* own = list->sceneObject().GetComponent<Canvas>();
  // The canvas stays on the list after closing, so later openings find and reuse it.
  if (!own) own = &list->sceneObject().AddComponent<Canvas>();
  own->overrideSorting = true;
  own->sortingOrder = kListOrder;

  RectTransform* content = listContent ? listContent.get() : list;
  if (!itemTemplate) engine::Log::Error("the drop-down \"{}\" has no item template; its list is empty", name());
  for (std::size_t i = 0; itemTemplate && i < options.size(); ++i) {
    engine::SceneObject& row = w.Instantiate(*itemTemplate, {}, engine::Quaternion::identity(), &content->transform());
    auto* item = row.GetComponent<DropdownItem>();
    if (!item) {
      engine::Log::Error("the item template of the drop-down \"{}\" has no DropdownItem at its root", name());
      w.Destroy(row);
      // Every row comes from the same template, so the next one would fail too. The list still
      // opens, and the blocker can close it.
      break;
    }
    row.name(std::to_string(i));
    // A clicked row hands this index back to this owner's Choose.
    item->dropdown = this;
    item->index = static_cast<int>(i);
    if (Text* label = item->text.get()) label->text = options[i].text;
    if (Image* picture = item->image.get()) {
      picture->sprite = options[i].image;
      picture->enabled(picture->sprite != nullptr);
    }
    if (Graphic* mark = item->checkmark.get()) mark->enabled(static_cast<int>(i) == value_);
    rows_.emplace_back(&row);
  }
  list->sceneObject().SetActive(true);
  expanded_ = true;
}

void Dropdown::Hide() {
  if (!expanded_) return;
  // Cleared before anything is torn down, so a nested Hide returns at once.
  expanded_ = false;
  if (RectTransform* list = listTemplate.get()) list->sceneObject().SetActive(false);
  for (auto& row : rows_)
    if (engine::SceneObject* object = row.get()) world().Destroy(*object);
  rows_.clear();
  if (engine::SceneObject* blocker = blocker_.get()) world().Destroy(*blocker);
  blocker_ = nullptr;
}

void Dropdown::Choose(int index) {
  // Listeners run while the list is still open. Choosing the row already checked changes nothing
  // but still closes the list.
  value(index);
  Hide();
}

void Dropdown::OnPointerClick(PointerEventData& event) {
  if (event.button == InputButton::Left) Show();
}

void Dropdown::OnSubmit(BaseEventData&) { Show(); }

void Dropdown::OnEnable() {
  Selectable::OnEnable();
  RefreshShownValue();
}

void Dropdown::OnDisable() {
  Hide();
  Selectable::OnDisable();
}

void Dropdown::Fields(engine::FieldVisitor& visitor) {
  Selectable::Fields(visitor);
  visitor.Field("template", listTemplate);
  visitor.Field("listContent", listContent);
  visitor.Field("itemTemplate", itemTemplate);
  visitor.Field("captionText", captionText);
  visitor.Field("captionImage", captionImage);
  visitor.Field("options", options);
  // Visited directly, not through Set, so there is no range check and no event.
  visitor.Field("value", value_);
  visitor.Field("onValueChanged", onValueChanged.persistentCalls);
}

}  // namespace ui
