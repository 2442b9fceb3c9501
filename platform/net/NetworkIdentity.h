#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "engine/scene/Component.h"
#include "net/BehaviourList.h"
#include "net/Guid.h"
#include "net/NetworkBehaviour.h"
#include "net/ObserverList.h"

namespace engine {

class NetworkConnection;
class NetworkReader;
class NetworkServer;
class NetworkWriter;

// Makes a scene object networked: the server spawns it under a network id, and
// every client that observes it gets a copy with the same id. The object's
// networked components (NetworkBehaviour, on it and below it) are numbered in
// that order when it is spawned, and stay as they are while it is; their states
// travel together.
//
// A spawnable template carries the asset id by which clients find it; an object
// placed in a scene carries a scene id instead. On the server, `observers` are
// the connections that see the object; Hide forces it hidden from all of them but
// its owner (who keeps seeing its own objects), Show gives it back to the
// interest rule.
//
// It lies on a line boundary, so that what a send reads of it takes two lines.
class alignas(64) NetworkIdentity final : public Component {
 public:
  std::uint32_t netId() const { return netId_; }
  const Guid& assetId() const { return assetId_; }
  void assetId(const Guid& value) { assetId_ = value; }
  std::uint64_t sceneId() const { return sceneId_; }
  void sceneId(std::uint64_t value) { sceneId_ = value; }

  bool isServer() const { return isServer_; }
  bool isClient() const { return isClient_; }
  bool isLocalPlayer() const { return isLocalPlayer_; }
  // This client owns the object.
  bool hasAuthority() const { return hasAuthority_; }
  // Server: the owning connection, or none.
  NetworkConnection* connectionToClient() const { return connectionToClient_; }
  // Client: the connection to the server.
  NetworkConnection* connectionToServer() const { return connectionToServer_; }
  // Server: the connections that observe the object, by connection id.
  const ObserverList& observers() const { return observers_; }

  bool isHidden() const { return forceHidden_; }
  // Server only (a warning elsewhere).
  void Hide();
  void Show();

  // The networked components, in component-index order (at most 64).
  std::span<NetworkBehaviour* const> behaviours() const {
    if (!behavioursCollected_) CollectBehaviours();
    return behaviours_;
  }

  // How many times the synchronised state of the object has changed: code can
  // tell whether anything changed while it ran.
  std::uint64_t changes() const { return changes_; }
  // Wakes the networked components that sleep: something they may read changed.
  // Nothing is read when none has slept since they were last all woken.
  void WakeBehaviours();

  // "assetId" (8-4-4-4-12 text) and "sceneId".
  void Fields(FieldVisitor& visitor) override;

 protected:
  void OnDestroy() override;

 private:
  friend class NetworkServer;
  friend class NetworkClient;
  friend class NetworkBehaviour;

  struct WrittenState {
    std::uint64_t owner = 0;      // components in the owner's copy
    std::uint64_t observers = 0;  // those in every other observer's copy
  };

  // The component at that index changed a variable or collection (-1: one the
  // object does not number); on the server the object is listed for the next send.
  void NoteChange(int componentIndex);
  std::uint64_t allComponents() const;
  void CollectBehaviours() const;
  // The components whose changes are due: dirty, and their send interval has
  // passed. Only those noted as changed are visited.
  std::uint64_t DueComponents(double now);
  // Writes the state of the chosen components: for the owner every one of them,
  // for other observers those not limited to the owner. Either writer may be absent.
  // Each copy is a var-uint mask of component indices, then per component its
  // var-uint size and bytes. A component whose writer fails is left out, logged
  // once until it writes again; its changes wait for the next send.
  WrittenState WriteState(std::uint64_t components, bool initialState, NetworkWriter* owner,
                          NetworkWriter* observers);
  // Reads a copy WriteState wrote aside and returns the components it holds; raises
  // EndOfDataError for a malformed copy, keeping nothing of it. ApplyState applies
  // what was read, so that a state is applied whole or not at all.
  std::uint64_t ReadState(NetworkReader& reader, bool initialState);
  void ApplyState(std::uint64_t components);
  // Asks for the lines a send of this object reads, one step down the pointers
  // at a time, so that a loop over many objects can ask some objects ahead: 0
  // the identity's own, 1 its first changed component (found in step 0's
  // lines), 2 its observers beyond the first (in a block of their own).
  void PrefetchForSend(int step) const;
  // Forgets the changes of the components; sentAt, when given, is when they were sent.
  void ClearDirty(std::uint64_t components, std::optional<double> sentAt);

  // Observers and the client and local-player flags change here only, so that
  // the networked components are told (NetworkBehaviour::spawnFlags).
  bool AddObserver(NetworkConnection& connection);
  void RemoveObserver(int connectionId);
  ObserverList::iterator RemoveObserver(ObserverList::iterator at);
  void ClearObservers();
  void SetClient(bool value, bool localPlayer);
  void PublishFlags();

  void StartServer();
  void StopServer();
  void StartClient();
  void StopClient();
  void StartAuthority();
  void StartLocalPlayer();
  // Back to an object that is not spawned.
  void ResetNetworkState();

  // What the broadcast reads of an object, together: 120 bytes, its second and
  // third lines.
  std::uint32_t netId_ = 0;
  // Place in the server's list of changed objects, valid in the list's generation.
  std::uint32_t dirtyIndex_ = 0;
  std::uint32_t dirtyGeneration_ = 0;
  mutable bool behavioursCollected_ = false;
  // A component has slept since WakeBehaviours last woke them all.
  bool maySleep_ = false;
  // Components that may have changes not sent: every one that has, by index.
  std::uint64_t dirtyComponents_ = 0;
  NetworkConnection* connectionToClient_ = nullptr;
  mutable BehaviourList behaviours_;

  ObserverList observers_;
  bool isServer_ = false;
  bool isClient_ = false;
  bool isLocalPlayer_ = false;
  bool hasAuthority_ = false;
  bool forceHidden_ = false;
  NetworkServer* server_ = nullptr;  // the server that spawned it, while it is spawned
  std::uint64_t changes_ = 0;
  // What the components were last told.
  NetworkBehaviour::SpawnFlags published_;

  bool serverStarted_ = false;
  bool clientStarted_ = false;
  bool authorityStarted_ = false;
  bool localPlayerStarted_ = false;
  Guid assetId_;
  std::uint64_t sceneId_ = 0;
  NetworkConnection* connectionToServer_ = nullptr;
};

}  // namespace engine
