/*
 * Carries a component's synchronised state and remote calls between a world's server and its
 * clients. A changed variable or collection sets a dirty bit and tells the identity; a send writes
 * the masks and the changed values, collections first. Reading follows the same order in two
 * steps: values are read aside and noted in the pending masks, then committed or dropped together.
 * Variables are found through a layout that is opened level by level while the component is made.
 * Outgoing calls are checked here, then sent as messages naming the object, the component index
 * and the call's hash.
 */
#include "net/NetworkBehaviour.h"

#include <bit>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/runtime/Log.h"
#include "engine/scene/World.h"
#include "net/NetworkClient.h"
#include "net/NetworkIdentity.h"
#include "net/NetworkMessages.h"
#include "net/NetworkServer.h"
#include "net/RemoteCall.h"
#include "net/SyncObject.h"
#include "net/SyncVar.h"
#include "net/SyncVarLayout.h"

namespace engine {
namespace {

// One bit per collection in the 64-bit dirty and pending masks.
constexpr std::size_t kMaxSyncObjects = 64;

}  // namespace

NetworkIdentity* NetworkBehaviour::FindIdentity() const {
  // Only a found identity is kept: while there is none, each call searches again, so a component
  // may be asked before its object has one.
  if (!identity_) identity_ = GetComponentInParent<NetworkIdentity>(true);
  return identity_;
}

NetworkIdentity& NetworkBehaviour::netIdentity() const {
  NetworkIdentity* identity = FindIdentity();
  if (!identity) throw MissingReference("\"" + name() + "\" has no NetworkIdentity on it or above it");
  return *identity;
}

std::uint32_t NetworkBehaviour::netId() const {
  NetworkIdentity* identity = FindIdentity();
  return identity ? identity->netId() : 0;
}

void NetworkBehaviour::Sleep(double until) {
  if (NetworkIdentity* identity = FindIdentity()) identity->maySleep_ = true;
  Component::Sleep(until);
}

bool NetworkBehaviour::isServer() const {
  NetworkIdentity* identity = FindIdentity();
  return identity && identity->isServer();
}

bool NetworkBehaviour::isClient() const {
  NetworkIdentity* identity = FindIdentity();
  return identity && identity->isClient();
}

bool NetworkBehaviour::isLocalPlayer() const {
  NetworkIdentity* identity = FindIdentity();
  return identity && identity->isLocalPlayer();
}

bool NetworkBehaviour::hasAuthority() const {
  NetworkIdentity* identity = FindIdentity();
  return identity && identity->hasAuthority();
}

NetworkConnection* NetworkBehaviour::connectionToClient() const {
  NetworkIdentity* identity = FindIdentity();
  return identity ? identity->connectionToClient() : nullptr;
}

NetworkConnection* NetworkBehaviour::connectionToServer() const {
  NetworkIdentity* identity = FindIdentity();
  return identity ? identity->connectionToServer() : nullptr;
}

void NetworkBehaviour::ClearAllDirtyBits() {
  syncVarDirtyBits_ = 0;
  // left &= left - 1 clears the lowest set bit, so only changed collections are visited: 0b1010
  // gives places 1 and 3.
  for (std::uint64_t left = syncObjectsDirty_; left != 0; left &= left - 1)
    syncObjects_[static_cast<std::size_t>(std::countr_zero(left))]->ClearChanges();
  syncObjectsDirty_ = 0;
}

void NetworkBehaviour::SyncObjectChanged(std::size_t index) {
  syncObjectsDirty_ |= std::uint64_t{1} << index;
  NoteChange();
}

void NetworkBehaviour::NoteChange() {
  // Before it is spawned nothing is sent, and the component may not be on an object yet.
  if (identity_) identity_->NoteChange(componentIndex_);
}

bool NetworkBehaviour::IsDirty() const { return syncVarDirtyBits_ != 0 || syncObjectsDirty_ != 0; }

void NetworkBehaviour::Fields(FieldVisitor& visitor) {
  visitor.Field("syncInterval", syncInterval);
  visitor.Field("syncMode", syncMode);
}

void NetworkBehaviour::OpenSyncVarLevel(std::type_index self, std::type_index parent) {
  // The level opened last is handed on as the one beneath the new level, so base classes must open
  // theirs first. Places count from 0 again in each level.
  syncVarLayout_ = &SyncVarLayout::Open(syncVarLayout_, self, parent);
  syncVarsPlaced_ = 0;
}

std::uint8_t NetworkBehaviour::AddSyncVar(std::type_index ownerClass, std::size_t ownerSize,
                                          const SyncVarBase& variable, std::size_t size,
                                          const SyncVarSteps& steps) {
  // Catches a variable declared ahead of its class's own level, which would otherwise be placed in
  // the parent's.
  if (!syncVarLayout_ || syncVarLayout_->type() != ownerClass)
    throw std::logic_error(std::string("a synchronised variable of ") + ownerClass.name() +
                           " comes before the class's SyncVarLevel");
  // It finds its component by this distance, and a send finds it by the same.
  const std::ptrdiff_t offset = reinterpret_cast<const char*>(&variable) - reinterpret_cast<const char*>(this);
  // The whole variable must lie within the owner class: with an ownerSize of 128, 16 bytes at
  // offset 120 end at 136 and are refused.
  if (offset <= 0 || static_cast<std::size_t>(offset) + size > ownerSize)
    throw std::logic_error(std::string("a synchronised variable of ") + ownerClass.name() +
                           " lies outside its component");
  const std::size_t bit = syncVarLayout_->Place(syncVarsPlaced_, offset, steps);
  ++syncVarsPlaced_;
  return static_cast<std::uint8_t>(bit);
}

SyncVarBase& NetworkBehaviour::Variable(const SyncVarLayout& level, std::size_t place) const {
  // The variable is a member of this component: its place is a fixed distance from the start.
  const char* start = reinterpret_cast<const char*>(this);
  // Constness is cast away because the read and commit steps change the variable through this same
  // lookup.
  return *reinterpret_cast<SyncVarBase*>(const_cast<char*>(start + level.offset(place)));
}

void NetworkBehaviour::AddSyncObject(SyncObject& object) {
  if (syncObjects_.size() >= kMaxSyncObjects)
    throw std::logic_error("a component has more than 64 synchronised collections");
  // The place is the collection's bit in the masks and its position in the stream, so both sides
  // must create their collections in the same order. Only the pointer is kept, so the collection
  // has to live as long as the component.
  object.index_ = syncObjects_.size();
  syncObjects_.push_back(&object);
  hasSyncObjects_ = true;
}

bool NetworkBehaviour::RunsHooksOnServerWrites() const {
  // A server without a local client runs no hooks on its writes. On a host the server's write is
  // also the client's change, as NetworkClient skips state messages there.
  if (!isServer()) return false;
  const NetworkServer* server = world().Find<NetworkServer>();
  return server && server->localClientActive();
}

bool NetworkBehaviour::OnSerialize(NetworkWriter& writer, bool initialState) {
  // Both parts are written before the results are joined; a short-circuited || would leave the
  // variables out whenever a collection had been written.
  const bool objects = WriteSyncObjects(writer, initialState);
  const bool variables = WriteSyncVars(writer, initialState);
  return objects || variables;
}

void NetworkBehaviour::OnDeserialize(NetworkReader& reader, bool initialState) {
  try {
    OnDeserializePending(reader, initialState);
  } catch (...) {
    // Parts read before the failure are still waiting aside; dropping them keeps them from being
    // applied with a later state.
    OnDropPending();
    throw;
  }
  OnCommitPending();
}

void NetworkBehaviour::OnDeserializePending(NetworkReader& reader, bool initialState) {
  ReadSyncObjects(reader, initialState);
  ReadSyncVars(reader, initialState);
}

bool NetworkBehaviour::WriteSyncObjects(NetworkWriter& writer, bool initialState) const {
  if (!hasSyncObjects_) return false;
  if (initialState) {
    for (const SyncObject* object : syncObjects_) object->WriteAll(writer);
    return true;
  }
  const std::uint64_t dirty = syncObjectsDirty_;
  // The mask goes out even when it is 0, because ReadSyncObjects expects one in every change of a
  // component with collections.
  writer.WriteUInt64(dirty);
  for (std::size_t i = 0; i < syncObjects_.size(); ++i)
    if (dirty & (std::uint64_t{1} << i)) syncObjects_[i]->WriteDelta(writer);
  return dirty != 0;
}

bool NetworkBehaviour::WriteSyncVars(NetworkWriter& writer, bool initialState) const {
  if (!syncVarLayout_) return false;
  bool wrote = false;
  for (const SyncVarLayout* level : syncVarLayout_->levels()) {
    // Each level repeats the whole mask. With bits 0 and 1 in a base level, bit 2 in a derived one
    // and only bit 2 dirty, the stream holds mask 4, mask 4, then the derived variable.
    if (!initialState) writer.WriteUInt64(syncVarDirtyBits_);
    // A change writes only the variables whose bits are set: the others are not touched.
    for (std::size_t i = 0; i < level->size(); ++i) {
      if (!initialState && (syncVarDirtyBits_ & level->bit(i)) == 0) continue;
      level->steps(i).write(Variable(*level, i), writer);
      wrote = true;
    }
  }
  return wrote;
}

void NetworkBehaviour::ReadSyncObjects(NetworkReader& reader, bool initialState) {
  if (syncObjects_.empty()) return;
  const std::uint64_t dirty = initialState ? ~std::uint64_t{0} : reader.ReadUInt64();
  // With 3 collections a mask of 0b1000 shifted by 3 leaves 1 and is refused. At 64 collections
  // every bit is valid, and the shift, undefined at the full width, is skipped.
  if (!initialState && syncObjects_.size() < kMaxSyncObjects && (dirty >> syncObjects_.size()) != 0)
    throw EndOfDataError("changes of a collection beyond the " + std::to_string(syncObjects_.size()) +
                         " of the component");
  for (std::size_t i = 0; i < syncObjects_.size(); ++i) {
    const std::uint64_t bit = std::uint64_t{1} << i;
    if (!(dirty & bit)) continue;
    pendingObjects_ |= bit;  // before the read: a refused one is dropped too
    if (initialState) syncObjects_[i]->ReadAllPending(reader);
    else syncObjects_[i]->ReadDeltaPending(reader);
  }
}

void NetworkBehaviour::ReadSyncVars(NetworkReader& reader, bool initialState) {
  if (!syncVarLayout_) return;
  for (const SyncVarLayout* level : syncVarLayout_->levels()) {
    const std::uint64_t dirty = initialState ? ~std::uint64_t{0} : reader.ReadUInt64();
    for (std::size_t i = 0; i < level->size(); ++i)
      if (dirty & level->bit(i)) {
        pendingVars_ |= level->bit(i);
        level->steps(i).readPending(Variable(*level, i), reader);
      }
  }
}

template <class VisitObject, class VisitVariable>
void NetworkBehaviour::ForEachPending(VisitObject visitObject, VisitVariable visitVariable) {
  // Only what was read: the others' places lie all over a large component, and
  // a client applies the few changes of many objects each frame.
  const std::uint64_t objects = std::exchange(pendingObjects_, 0);
  // Both masks are emptied before any visit, so a step that throws leaves no old bits behind for
  // the next state.
  const std::uint64_t variables = std::exchange(pendingVars_, 0);
  for (std::size_t i = 0; i < syncObjects_.size(); ++i)
    if (objects & (std::uint64_t{1} << i)) visitObject(*syncObjects_[i]);
  if (!syncVarLayout_ || variables == 0) return;
  for (const SyncVarLayout* level : syncVarLayout_->levels())
    for (std::size_t i = 0; i < level->size(); ++i)
      if (variables & level->bit(i)) visitVariable(level->steps(i), Variable(*level, i));
}

void NetworkBehaviour::OnCommitPending() {
  ForEachPending([](SyncObject& object) { object.CommitPending(); },
                 [](const SyncVarSteps& steps, SyncVarBase& variable) { steps.commitPending(variable); });
}

void NetworkBehaviour::OnDropPending() {
  ForEachPending([](SyncObject& object) { object.DropPending(); },
                 [](const SyncVarSteps& steps, SyncVarBase& variable) { steps.dropPending(variable); });
}

void NetworkBehaviour::SendCommandInternal(const RemoteCall& call, std::span<const std::uint8_t> arguments) {
  NetworkClient* client = world().Find<NetworkClient>();
  if (!client || !client->active()) {
    Log::Error("Command {} on \"{}\" not sent: no client is active", call.methodName, name());
    return;
  }
  // Authority is asked for only when the call's source is Owner; other commands pass without it.
  if (call.source == CommandSource::Owner && !hasAuthority()) {
    Log::Warning("Command {} on \"{}\" not sent: this client does not own the object", call.methodName, name());
    return;
  }
  if (netId() == 0 || componentIndex_ < 0) {
    Log::Warning("Command {} on \"{}\" not sent: the object is not spawned", call.methodName, name());
    return;
  }
  client->Send(CommandMessage{netId(), componentIndex_, call.hash, arguments});
}

void NetworkBehaviour::SendRpcInternal(const RemoteCall& call, std::span<const std::uint8_t> arguments) {
  NetworkServer* server = world().Find<NetworkServer>();
  if (!server || !server->active() || !isServer()) {
    Log::Error("RPC {} on \"{}\" not sent: the object is not spawned on an active server", call.methodName, name());
    return;
  }
  // Observer calls and owner calls travel in the same message; the receiver tells which call it is
  // by the hash.
  server->SendToObservers(netIdentity(), RpcMessage{netId(), componentIndex_, call.hash, arguments});
}

void NetworkBehaviour::SendTargetRpcInternal(const RemoteCall& call, NetworkConnection* target,
                                             std::span<const std::uint8_t> arguments) {
  NetworkServer* server = world().Find<NetworkServer>();
  if (!server || !server->active() || !isServer()) {
    Log::Error("TargetRPC {} on \"{}\" not sent: the object is not spawned on an active server", call.methodName,
               name());
    return;
  }
  // A null target means the owner, so only an object without an owning connection ends in the
  // warning.
  if (!target) target = connectionToClient();
  if (!target) {
    Log::Warning("TargetRPC {} on \"{}\" not sent: the object has no owner", call.methodName, name());
    return;
  }
  target->Send(RpcMessage{netId(), componentIndex_, call.hash, arguments});
}

}  // namespace engine
