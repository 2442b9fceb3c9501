/*
 * Tells the type registry about the item and skill definitions, with the base class of each, and
 * about three value records. Within the two families a base is registered before the types that
 * name it, and a new type should keep to that order.
 */
#include "core/DefinitionTypes.h"

#include "core/AmmoItem.h"
#include "core/BonusSkill.h"
#include "core/Buff.h"
#include "core/BuffSkill.h"
#include "core/DyeItem.h"
#include "core/EquipmentItem.h"
#include "core/ExtendBankItem.h"
#include "core/Item.h"
#include "core/PassiveSkill.h"
#include "core/QuestItem.h"
#include "core/RuneItem.h"
#include "core/ScriptableItem.h"
#include "core/ScriptableObjectNonAlloc.h"
#include "core/ScriptableSkill.h"
#include "core/Skill.h"
#include "core/UsableItem.h"
#include "core/WeaponItem.h"
#include "platform/engine/Reflection.h"

namespace kv {

void RegisterDefinitionTypes() {
  using engine::Types;
  // The common root of both families, itself an engine asset.
  Types::Register<ScriptableObjectNonAlloc, engine::Asset>("ScriptableObjectNonAlloc");

  Types::Register<ScriptableItem, ScriptableObjectNonAlloc>("ScriptableItem");
  Types::Register<QuestItem, ScriptableItem>("QuestItem");
  Types::Register<RuneItem, ScriptableItem>("RuneItem");
  Types::Register<UsableItem, ScriptableItem>("UsableItem");
  // Equipment is a usable item, so weapons and ammo are reached through both bases.
  Types::Register<EquipmentItem, UsableItem>("EquipmentItem");
  Types::Register<WeaponItem, EquipmentItem>("WeaponItem");
  Types::Register<AmmoItem, EquipmentItem>("AmmoItem");
  Types::Register<DyeItem, UsableItem>("DyeItem");
  Types::Register<ExtendBankItem, UsableItem>("ExtendBankItem");

  Types::Register<ScriptableSkill, ScriptableObjectNonAlloc>("ScriptableSkill");
  Types::Register<BonusSkill, ScriptableSkill>("BonusSkill");
  Types::Register<PassiveSkill, BonusSkill>("PassiveSkill");
  Types::Register<BuffSkill, BonusSkill>("BuffSkill");

  // The records name no base, as they are not assets. The tooltip example is registered by name on
  // Item and Skill, but not on Buff.
  Types::Register<Item>("Item").Method("ToolTip_Example", &Item::ToolTip_Example);
  Types::Register<Skill>("Skill").Method("ToolTip_Example", &Skill::ToolTip_Example);
  Types::Register<Buff>("Buff");
}

}  // namespace kv
