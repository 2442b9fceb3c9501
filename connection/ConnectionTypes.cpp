/*
 * Fills the engine's type registry with the component classes of connecting, login, the lobby and
 * the patcher, each under a string equal to its class name. Data files can name a type by such a
 * string, as the benchmark's buff files do with "BenchBuff", so changing a string here breaks data
 * that uses the old one.
 */
#include "connection/ConnectionTypes.h"

#include "connection/ErrorWindow.h"
#include "connection/NetworkAuthenticatorMMO.h"
#include "connection/NetworkManagerMMO.h"
#include "connection/NetworkStartPositionForClass.h"
#include "connection/NotificationManager.h"
#include "connection/PatcherControl.h"
#include "connection/PatcherLoaderView.h"
#include "connection/RequiredUpdateMainBuildView.h"
#include "connection/SelectableCharacter.h"
#include "connection/UICharacterCreation.h"
#include "connection/UICharacterSelection.h"
#include "connection/UILogin.h"
#include "connection/UIPub.h"
#include "connection/UIServerLabel.h"
#include "connection/UpdateInfoWindow.h"
#include "engine/assets/Reflection.h"
#include "net/NetTypes.h"

namespace kv {

void RegisterConnectionTypes() {
  using engine::Component;
  using engine::Types;
  // Runs ahead of the registrations below, three of which give an engine network class as their
  // base.
  engine::RegisterNetTypes();
  // The second template argument is the class registered as the base: this manager, the
  // authenticator and the start position each extend an engine network class, while the others go
  // in directly under Component.
  Types::Register<NetworkManagerMMO, engine::NetworkManager>("NetworkManagerMMO");
  Types::Register<NetworkAuthenticatorMMO, engine::NetworkAuthenticator>("NetworkAuthenticatorMMO");
  Types::Register<NetworkStartPositionForClass, engine::NetworkStartPosition>("NetworkStartPositionForClass");
  Types::Register<NotificationManager, Component>("NotificationManager");
  // Login and the lobby.
  Types::Register<UILogin, Component>("UILogin");
  Types::Register<UIServerLabel, Component>("UIServerLabel");
  Types::Register<UIPub, Component>("UIPub");
  Types::Register<SelectableCharacter, Component>("SelectableCharacter");
  Types::Register<UICharacterSelection, Component>("UICharacterSelection");
  Types::Register<UICharacterCreation, Component>("UICharacterCreation");
  // The patcher scene.
  Types::Register<PatcherControl, Component>("PatcherControl");
  Types::Register<PatcherLoaderView, Component>("PatcherLoaderView");
  Types::Register<UpdateInfoWindow, Component>("UpdateInfoWindow");
  Types::Register<RequiredUpdateMainBuildView, Component>("RequiredUpdateMainBuildView");
  Types::Register<ErrorWindow, Component>("ErrorWindow");
}

}  // namespace kv
