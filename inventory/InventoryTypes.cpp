/*
 * Enters the usable item classes in the type registry, each under its own class name and with
 * UsableItem as its base. The work is one flat list of calls that keeps no state of its own, so a
 * kind left out of the list is not registered by this function.
 */
#include "inventory/InventoryTypes.h"

#include "engine/assets/Reflection.h"
#include "inventory/items/GroundBuildItem.h"
#include "inventory/items/LaunchSpellItem.h"
#include "inventory/items/LearnEmojiItem.h"
#include "inventory/items/LearnTitleItem.h"
#include "inventory/items/LootBoxItem.h"
#include "inventory/items/MoneyItem.h"
#include "inventory/items/MonsterScrollItem.h"
#include "inventory/items/PlayerGradeItem.h"
#include "inventory/items/PotionItem.h"
#include "inventory/items/ResetAttributePoint.h"
#include "inventory/items/ResetSpellsPoints.h"
#include "inventory/items/SummonObjectItem.h"
#include "inventory/items/UpgradeSkillItem.h"
#include "inventory/items/WarpItem.h"

namespace kv {

void RegisterInventoryTypes() {
  using engine::Types;
  // The class is a template argument, so a kind added here also needs its header included above.
  // The text is a separate argument that the compiler does not compare with the class name, so
  // renaming a class leaves the registered name as it was.
  Types::Register<PotionItem, UsableItem>("PotionItem");
  Types::Register<LaunchSpellItem, UsableItem>("LaunchSpellItem");
  Types::Register<ResetAttributePoint, UsableItem>("ResetAttributePoint");
  Types::Register<ResetSpellsPoints, UsableItem>("ResetSpellsPoints");
  Types::Register<UpgradeSkillItem, UsableItem>("UpgradeSkillItem");
  Types::Register<GroundBuildItem, UsableItem>("GroundBuildItem");
  Types::Register<MonsterScrollItem, UsableItem>("MonsterScrollItem");
  Types::Register<WarpItem, UsableItem>("WarpItem");
  Types::Register<SummonObjectItem, UsableItem>("SummonObjectItem");
  Types::Register<LootBoxItem, UsableItem>("LootBoxItem");
  Types::Register<LearnEmojiItem, UsableItem>("LearnEmojiItem");
  Types::Register<LearnTitleItem, UsableItem>("LearnTitleItem");
  Types::Register<PlayerGradeItem, UsableItem>("PlayerGradeItem");
  Types::Register<MoneyItem, UsableItem>("MoneyItem");
}

}  // namespace kv
