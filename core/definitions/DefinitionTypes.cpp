/*
 * Tells the engine's type registry which definition classes and value records exist, under which
 * text name and with which parent. The calls form one tree for items and one for skills, both
 * rooted in ScriptableObjectNonAlloc, followed by three records that name no parent.
 */
#include "core/definitions/DefinitionTypes.h"

#include "core/items/AmmoItem.h"
#include "core/skills/BonusSkill.h"
#include "core/skills/Buff.h"
#include "core/skills/BuffSkill.h"
#include "core/items/DyeItem.h"
#include "core/items/EquipmentItem.h"
#include "core/items/ExtendBankItem.h"
#include "core/items/Item.h"
#include "core/skills/PassiveSkill.h"
#include "core/items/QuestItem.h"
#include "core/items/RuneItem.h"
#include "core/items/ScriptableItem.h"
#include "core/items/SummonableItem.h"
#include "core/definitions/ScriptableObjectNonAlloc.h"
#include "core/skills/ScriptableSkill.h"
#include "core/skills/Skill.h"
#include "core/items/UsableItem.h"
#include "core/items/WeaponItem.h"
#include "engine/assets/Reflection.h"

namespace kv {

void RegisterDefinitionTypes() {
  using engine::Types;
  // Its own parent, engine::Asset, is not registered here.
  Types::Register<ScriptableObjectNonAlloc, engine::Asset>("ScriptableObjectNonAlloc");

  // Parents stand above their children throughout; a new kind goes below the class it derives
  // from, with that class as second argument.
  Types::Register<ScriptableItem, ScriptableObjectNonAlloc>("ScriptableItem");
  Types::Register<QuestItem, ScriptableItem>("QuestItem");
  Types::Register<RuneItem, ScriptableItem>("RuneItem");
  Types::Register<UsableItem, ScriptableItem>("UsableItem");
  Types::Register<EquipmentItem, UsableItem>("EquipmentItem");
  Types::Register<WeaponItem, EquipmentItem>("WeaponItem");
  Types::Register<AmmoItem, EquipmentItem>("AmmoItem");
  Types::Register<DyeItem, UsableItem>("DyeItem");
  Types::Register<ExtendBankItem, UsableItem>("ExtendBankItem");
  Types::Register<SummonableItem, UsableItem>("SummonableItem");
  // Four steps below the root: PetItem, SummonableItem, UsableItem, ScriptableItem,
  // ScriptableObjectNonAlloc.
  Types::Register<PetItem, SummonableItem>("PetItem");
  Types::Register<MountItem, SummonableItem>("MountItem");

  Types::Register<ScriptableSkill, ScriptableObjectNonAlloc>("ScriptableSkill");
  Types::Register<BonusSkill, ScriptableSkill>("BonusSkill");
  Types::Register<PassiveSkill, BonusSkill>("PassiveSkill");
  Types::Register<BuffSkill, BonusSkill>("BuffSkill");

  // The compiler checks the member pointer but not the text beside it, so a renamed method needs
  // both changed.
  Types::Register<Item>("Item").Method("ToolTip_Example", &Item::ToolTip_Example);
  Types::Register<Skill>("Skill").Method("ToolTip_Example", &Skill::ToolTip_Example);
  Types::Register<Buff>("Buff");
}

}  // namespace kv
