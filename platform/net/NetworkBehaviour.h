#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string_view>
#include <cstddef>
#include <typeindex>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/assets/Fields.h"

namespace engine {

class NetworkConnection;
class NetworkIdentity;
class NetworkReader;
class NetworkWriter;
class SyncObject;
class SyncVarBase;
class SyncVarLayout;
struct SyncVarSteps;
struct RemoteCall;
template <auto Body, class... Rules>
class Command;
template <auto Body, class... Rules>
class ClientRpc;
template <auto Body, class... Rules>
class TargetRpc;
template <class Self, class Parent>
class SyncVarLevel;

// Who receives a component's state: every observer of its object, or the owning
// connection alone.
enum class SyncMode : std::uint8_t { Observers, Owner };

template <>
struct EnumText<SyncMode> {
  static std::string_view Name(SyncMode mode) { return mode == SyncMode::Owner ? "Owner" : "Observers"; }
  static std::optional<SyncMode> Parse(std::string_view text) {
    if (text == "Observers") return SyncMode::Observers;
    if (text == "Owner") return SyncMode::Owner;
    return std::nullopt;
  }
};

// A component of a networked object (one with a NetworkIdentity on it or above
// it). It carries synchronised state and remote calls:
//
// - Synchronised variables, declared once per class level (see SyncVar.h): each
//   level numbers its dirty bits from the count of variables its direct parent
//   class declares. The initial state writes every level's variables in
//   declaration order, with no mask; a change writes, per level, the whole 64-bit
//   dirty mask and then that level's variables whose bits are set.
// - Synchronised lists and dictionaries (SyncList.h, SyncDictionary.h), written
//   before the variables in the order they were created.
// - Commands, observer calls and owner calls (RemoteCall.h).
//
// The server sends a component's changes at most every syncInterval seconds, to
// every observer or, with SyncMode::Owner, to the owning connection alone. A
// component with a state of its own overrides OnSerialize and the reading steps.
class NetworkBehaviour : public Component {
 public:
  float syncInterval = 0.1f;
  SyncMode syncMode = SyncMode::Observers;

  // The identity of the object; raises MissingReference when there is none.
  NetworkIdentity& netIdentity() const;
  std::uint32_t netId() const;
  // Side flags of the object (all false while it is not spawned).
  bool isServer() const;
  bool isClient() const;
  bool isLocalPlayer() const;
  // This client owns the object.
  bool hasAuthority() const;
  NetworkConnection* connectionToClient() const;
  NetworkConnection* connectionToServer() const;
  // Position among the networked components of the object; -1 before it is spawned.
  int componentIndex() const { return componentIndex_; }

  std::uint64_t syncVarDirtyBits() const { return syncVarDirtyBits_; }
  void SetDirtyBit(std::uint64_t bits) {
    if (bits == 0) return;
    syncVarDirtyBits_ |= bits;
    NoteChange();
  }
  // Forgets the changes of the variables and the collections.
  void ClearAllDirtyBits();
  // A variable or a collection has changed since the last send.
  bool IsDirty() const;
  // Goes up with every change of a variable or a collection on this side (a
  // write, or a received state as it is applied): what a reader copied of them
  // holds while it stays.
  std::uint64_t stateVersion() const { return stateVersion_; }
  // Goes up with every change of a collection's elements but a Set that keeps
  // the element's kind (see SyncList): what a reader worked out of the kinds
  // alone holds while it stays.
  std::uint32_t kindsVersion() const { return kindsVersion_; }

  // The object's side and observers, as its identity last told its networked
  // components: a frame reads them here without touching the identity.
  struct SpawnFlags {
    bool client = false;    // isClient
    bool hidden = false;    // isHidden
    bool observed = false;  // observers not empty
    // Started on the server: set as this component's OnStartServer begins and
    // cleared once its OnStopServer has run (isServer holds from the spawn on).
    bool server = false;
    bool localPlayer = false;  // isLocalPlayer
    friend bool operator==(const SpawnFlags&, const SpawnFlags&) = default;
  };
  const SpawnFlags& spawnFlags() const { return spawnFlags_; }

  // The component's state: true when something was written.
  virtual bool OnSerialize(NetworkWriter& writer, bool initialState);
  // Reads what OnSerialize wrote and applies it; a refused state changes nothing.
  void OnDeserialize(NetworkReader& reader, bool initialState);

  void Fields(FieldVisitor& visitor) override;

 protected:
  // Reading a state takes two steps, so that an object applies a state only once
  // every component's part of it has been read: the part is read aside (raising
  // EndOfDataError for a malformed one), then applied, or dropped when a part was
  // refused. A component with a state of its own overrides all three.
  virtual void OnDeserializePending(NetworkReader& reader, bool initialState);
  virtual void OnCommitPending();
  virtual void OnDropPending();

  virtual void OnStartServer() {}
  virtual void OnStopServer() {}
  virtual void OnStartClient() {}
  virtual void OnStopClient() {}
  virtual void OnStartAuthority() {}
  virtual void OnStopAuthority() {}
  virtual void OnStartLocalPlayer() {}

  // Rests as any component does, and tells its identity, whose changes then
  // have someone to wake.
  void Sleep(double until = std::numeric_limits<double>::infinity());

 private:
  friend class NetworkIdentity;
  friend class SyncVarBase;
  friend class SyncObject;
  template <class Self, class Parent>
  friend class SyncVarLevel;
  template <auto Body, class... Rules>
  friend class Command;
  template <auto Body, class... Rules>
  friend class ClientRpc;
  template <auto Body, class... Rules>
  friend class TargetRpc;

  // A variable or a collection changed: the object is sent at the next send,
  // and its components wake.
  void NoteChange();
  void SyncObjectChanged(std::size_t index);
  void StateChanged() { ++stateVersion_; }
  void KindsChanged() { ++kindsVersion_; }
  // The variable at that place of a level of this component's layout.
  SyncVarBase& Variable(const SyncVarLayout& level, std::size_t place) const;
  // The collections, then the variables with their steps, that a read left
  // waiting; forgets them.
  template <class VisitObject, class VisitVariable>
  void ForEachPending(VisitObject visitObject, VisitVariable visitVariable);
  void OpenSyncVarLevel(std::type_index self, std::type_index parent);
  // Places a variable of `size` bytes of the class `ownerClass` (of `ownerSize`
  // bytes) and returns its dirty bit's number; raises std::logic_error for one
  // out of order or lying outside the component.
  std::uint8_t AddSyncVar(std::type_index ownerClass, std::size_t ownerSize, const SyncVarBase& variable,
                          std::size_t size, const SyncVarSteps& steps);
  void AddSyncObject(SyncObject& object);
  // On a host a variable's change hook runs when the server writes it.
  bool RunsHooksOnServerWrites() const;

  bool WriteSyncObjects(NetworkWriter& writer, bool initialState) const;
  bool WriteSyncVars(NetworkWriter& writer, bool initialState) const;
  void ReadSyncObjects(NetworkReader& reader, bool initialState);
  void ReadSyncVars(NetworkReader& reader, bool initialState);

  void SendCommandInternal(const RemoteCall& call, std::span<const std::uint8_t> arguments);
  void SendRpcInternal(const RemoteCall& call, std::span<const std::uint8_t> arguments);
  void SendTargetRpcInternal(const RemoteCall& call, NetworkConnection* target,
                             std::span<const std::uint8_t> arguments);
  NetworkIdentity* FindIdentity() const;

  // What a send reads, together with syncInterval and syncMode just before:
  // 40 bytes, so that they lie in one line more often than not.
  bool stateWriteFailed_ = false;
  bool hasSyncObjects_ = false;  // syncObjects_ is not empty; a send reads no further
  std::uint64_t syncVarDirtyBits_ = 0;
  std::uint64_t syncObjectsDirty_ = 0;  // by place in syncObjects_: those with changes not sent
  double lastSyncTime_ = 0;
  const SyncVarLayout* syncVarLayout_ = nullptr;  // the last level opened; none without variables
  std::vector<SyncObject*> syncObjects_;

  std::uint64_t pendingObjects_ = 0;    // by place in syncObjects_: read, not yet applied or dropped
  std::uint64_t pendingVars_ = 0;       // by variable bit: read, not yet applied or dropped
  int componentIndex_ = -1;
  // In the room before the identity pointer, beside the state version that the
  // frame reads: 32 bits, which a reader would need 2^32 kind changes between two
  // reads to be fooled by.
  std::uint32_t kindsVersion_ = 0;
  mutable NetworkIdentity* identity_ = nullptr;
  std::uint64_t stateVersion_ = 0;
  SpawnFlags spawnFlags_;
  // In that level, while the component is made (at most 64); in the room after
  // the flags, so that a derived component's frame fields follow them closely.
  std::uint8_t syncVarsPlaced_ = 0;
};

}  // namespace engine
