/*
 * Keeps the network side of one scene object: its components, its observers, which components
 * changed, and which start callbacks have run. In the 64-bit masks used throughout, bit i stands
 * for the component at index i of behaviours_. On the sending side NoteChange sets bits,
 * DueComponents picks those whose interval has passed, WriteState serializes them and ClearDirty
 * forgets them. On the receiving side ReadState parses a state into pending values, and ApplyState
 * then commits them. Flags that components need are copied into them by PublishFlags whenever they
 * change.
 */
#include "net/NetworkIdentity.h"

#include <array>
#include <bit>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Fields.h"
#include "engine/runtime/Log.h"
#include "engine/scene/World.h"
#include "net/NetworkBehaviour.h"
#include "net/NetworkClient.h"
#include "net/NetworkConnection.h"
#include "net/NetworkReader.h"
#include "net/NetworkServer.h"
#include "net/NetworkWriter.h"
#include "net/NetworkWriterPool.h"

namespace engine {
namespace {

// One bit per component in a std::uint64_t mask, so this cannot grow without changing the masks
// and what is sent.
constexpr std::size_t kMaxComponents = 64;
// Rounding of summed frame times must not cost a component its turn.
constexpr double kIntervalTolerance = 1e-6;

std::uint64_t Bit(std::size_t index) { return std::uint64_t{1} << index; }

}  // namespace

// Serves loading and saving alike: the current values go to the visitor, and whatever it leaves in
// the locals is taken back. A text that does not parse throws before assetId_ or sceneId_ is
// changed.
void NetworkIdentity::Fields(FieldVisitor& visitor) {
  std::string assetText = assetId_.empty() ? std::string() : assetId_.ToString();
  visitor.Field("assetId", assetText);
  if (assetText.empty()) {
    assetId_ = Guid{};
  } else if (auto parsed = Guid::Parse(assetText)) {
    assetId_ = *parsed;
  } else {
    throw AssetError("assetId \"" + assetText + "\" is not an 8-4-4-4-12 hexadecimal id");
  }
  // The field is signed, so an id with the top bit set shows as a negative number; the cast back
  // restores the same 64 bits.
  auto scene = static_cast<std::int64_t>(sceneId_);
  visitor.Field("sceneId", scene);
  sceneId_ = static_cast<std::uint64_t>(scene);
}

// The order found here gives each component its index, and so its bit in a state's mask. Both ends
// must find the same components in the same order, or a part reaches the wrong one.
void NetworkIdentity::CollectBehaviours() const {
  behavioursCollected_ = true;
  std::vector<NetworkBehaviour*> found = sceneObject().GetComponentsInChildren<NetworkBehaviour>(true);
  if (found.size() > kMaxComponents) {
    Log::Error("\"{}\" has {} networked components: only the first 64 take part", sceneObject().name(),
               found.size());
    found.resize(kMaxComponents);
  }
  behaviours_.Assign(found);
  for (std::size_t i = 0; i < found.size(); ++i) {
    found[i]->componentIndex_ = static_cast<int>(i);
    found[i]->FindIdentity();  // kept, so that a change finds its identity at once
    found[i]->spawnFlags_ = published_;
  }
}

void NetworkIdentity::Hide() {
  NetworkServer* server = world().Find<NetworkServer>();
  if (!isServer_ || !server || !server->active()) {
    Log::Warning("Hide of \"{}\" ignored: the object is not spawned on an active server", sceneObject().name());
    return;
  }
  forceHidden_ = true;
  // The flag is set and published before the rebuild, so that the rebuild already runs with the
  // new value.
  PublishFlags();
  server->RebuildObservers(*this);
}

void NetworkIdentity::Show() {
  NetworkServer* server = world().Find<NetworkServer>();
  if (!isServer_ || !server || !server->active()) {
    Log::Warning("Show of \"{}\" ignored: the object is not spawned on an active server", sceneObject().name());
    return;
  }
  forceHidden_ = false;
  PublishFlags();
  server->RebuildObservers(*this);
}

void NetworkIdentity::OnDestroy() {
  // An id of 0 means not spawned, or already reset by ResetNetworkState, so there is nobody to
  // tell. An object that is both server and client reports to the server only.
  if (netId_ == 0) return;
  if (isServer_) {
    if (NetworkServer* server = world().Find<NetworkServer>()) server->OnIdentityDestroyed(*this);
  } else if (isClient_) {
    if (NetworkClient* client = world().Find<NetworkClient>()) client->OnIdentityDestroyed(*this);
  }
}

// False when Add refuses the connection; the observers are then unchanged and nothing needs
// publishing.
bool NetworkIdentity::AddObserver(NetworkConnection& connection) {
  if (!observers_.Add(connection.connectionId(), &connection)) return false;
  PublishFlags();
  return true;
}

void NetworkIdentity::RemoveObserver(int connectionId) {
  observers_.Remove(connectionId);
  PublishFlags();
}

// For removal while walking the list: the caller must go on from the returned iterator, not from
// the one it passed in.
ObserverList::iterator NetworkIdentity::RemoveObserver(ObserverList::iterator at) {
  const auto next = observers_.Remove(at);
  PublishFlags();
  return next;
}

void NetworkIdentity::ClearObservers() {
  observers_.Clear();
  PublishFlags();
}

void NetworkIdentity::SetClient(bool value, bool localPlayer) {
  isClient_ = value;
  isLocalPlayer_ = localPlayer;
  PublishFlags();
}

// Runs after any change to the fields it gathers. Most calls end at the comparison: a second
// observer, for example, leaves "has observers" true, so no component is touched.
void NetworkIdentity::PublishFlags() {
  const NetworkBehaviour::SpawnFlags flags{isClient_, forceHidden_, !observers_.empty(), false, isLocalPlayer_};
  if (flags == published_) return;
  // Stored before the check below, because CollectBehaviours hands published_ to the components it
  // finds later.
  published_ = flags;
  // Components not collected yet are told when they are.
  if (!behavioursCollected_) return;
  for (NetworkBehaviour* c : behaviours_) {
    // Each component's own: its server start and stop move it.
    const bool server = c->spawnFlags_.server;
    c->spawnFlags_ = flags;
    c->spawnFlags_.server = server;
  }
}

// The counter moves even without a server; the rest needs one. A negative index lists the identity
// and wakes its components without marking any of them as changed.
void NetworkIdentity::NoteChange(int componentIndex) {
  ++changes_;
  if (!server_) return;
  if (componentIndex >= 0) dirtyComponents_ |= Bit(static_cast<std::size_t>(componentIndex));
  if (!server_->IsListed(*this)) server_->ListChanged(*this);
  WakeBehaviours();
}

void NetworkIdentity::WakeBehaviours() {
  if (!maySleep_) return;
  // Cleared before the loop, so that a change noted from within Wake returns at once instead of
  // starting over.
  maySleep_ = false;
  for (NetworkBehaviour* c : behaviours()) c->Wake();
}

std::uint64_t NetworkIdentity::allComponents() const {
  const std::size_t count = behaviours().size();
  // Three components give 8 - 1 = 0b111. A full list needs its own case, since shifting a 64-bit
  // value by 64 is undefined.
  return count >= kMaxComponents ? ~std::uint64_t{0} : Bit(count) - 1;
}

// Returns the changed components that may be sent at this time. Those still inside their interval
// stay in dirtyComponents_ and are looked at again on the next call.
std::uint64_t NetworkIdentity::DueComponents(double now) {
  std::uint64_t due = 0;
  const auto& components = behaviours();
  // Drops bits without a component, which keeps the index into components below in range.
  dirtyComponents_ &= allComponents();
  // Clearing the lowest set bit each round visits only the noted ones: 0b1010 gives index 1, then
  // 3.
  for (std::uint64_t noted = dirtyComponents_; noted != 0; noted &= noted - 1) {
    const std::size_t i = static_cast<std::size_t>(std::countr_zero(noted));
    const NetworkBehaviour& component = *components[i];
    // Its changes may have been forgotten since they were noted.
    if (!component.IsDirty()) dirtyComponents_ &= ~Bit(i);
    else if (now - component.lastSyncTime_ + kIntervalTolerance >= component.syncInterval) due |= Bit(i);
  }
  return due;
}

// Only hints to the processor cache, with no effect on results. The steps go from the identity's
// own fields to what those point to, so a caller should run them in order, with other work in
// between.
void NetworkIdentity::PrefetchForSend(int step) const {
  if (step == 0) {
    __builtin_prefetch(&netId_);
    __builtin_prefetch(&observers_);
  } else if (step == 1) {
    if (dirtyComponents_ == 0) return;
    // The first changed component, most often the only one: its table's line
    // and the line of its send fields.
    const auto first = static_cast<std::size_t>(std::countr_zero(dirtyComponents_));
    // Uses behaviours_ as it stands, and the noted bits are not trimmed until DueComponents runs,
    // so the index has to be checked.
    if (first >= behaviours_.size()) return;
    const NetworkBehaviour& component = *behaviours_[first];
    __builtin_prefetch(&component);
    __builtin_prefetch(&component.syncVarDirtyBits_);
  } else if (observers_.size() > 1) {
    __builtin_prefetch(observers_.begin());
  }
}

// Serializes each chosen component once and copies the bytes to one or both outputs; either may be
// null. An output gets a mask, then a size and the bytes for each set bit in rising order, which
// is what ReadState expects. The result tells which components were really written, and may be
// fewer than asked for.
NetworkIdentity::WrittenState NetworkIdentity::WriteState(std::uint64_t components, bool initialState,
                                                          NetworkWriter* owner, NetworkWriter* observers) {
  struct Part {
    std::size_t index, begin, end;
  };
  std::array<Part, kMaxComponents> parts;
  std::size_t partCount = 0;
  WrittenState written;
  PooledNetworkWriter scratch = NetworkWriterPool::Get();
  const auto& list = behaviours();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if ((components & Bit(i)) == 0) continue;
    const std::size_t begin = scratch->size();
    NetworkBehaviour& component = *list[i];
    try {
      component.OnSerialize(*scratch, initialState);
    } catch (const std::exception& error) {
      // Retried at every send until it writes: said once.
      if (!component.stateWriteFailed_)
        Log::Error("the state of component {} of \"{}\" is left out: {}", i, sceneObject().name(), error.what());
      component.stateWriteFailed_ = true;
      // Removes the half-written bytes; without a part or a bit, the receiver sees no trace of
      // this component.
      scratch->Truncate(begin);
      continue;
    }
    component.stateWriteFailed_ = false;
    // Offsets and not pointers, since the scratch buffer may move as it grows.
    parts[partCount++] = {i, begin, scratch->size()};
    written.owner |= Bit(i);
    // The owner gets everything, the observers only what is meant for them. If components 0 and 2
    // are written and 2 is not in Observers mode, the masks are 0b101 and 0b001.
    if (list[i]->syncMode == SyncMode::Observers) written.observers |= Bit(i);
  }
  const auto emit = [&](NetworkWriter& out, std::uint64_t mask) {
    out.WriteVarUInt(mask);
    for (std::size_t p = 0; p < partCount; ++p) {
      if ((mask & Bit(parts[p].index)) == 0) continue;
      out.WriteVarUInt(parts[p].end - parts[p].begin);
      out.WriteBytes(scratch->bytes().subspan(parts[p].begin, parts[p].end - parts[p].begin));
    }
  };
  if (owner) emit(*owner, written.owner);
  if (observers) emit(*observers, written.observers);
  return written;
}

// Throws on malformed data, with no component changed beyond its pending values, and those are
// dropped. On success the caller passes the returned mask to ApplyState.
std::uint64_t NetworkIdentity::ReadState(NetworkReader& reader, bool initialState) {
  const auto& list = behaviours();
  const std::uint64_t mask = reader.ReadVarUInt();
  // With three components, mask 0b1000 shifted by 3 leaves 1 and is refused. A full list skips the
  // test: each bit has a component, and a shift by 64 would be undefined.
  if (list.size() < kMaxComponents && (mask >> list.size()) != 0)
    throw EndOfDataError("a state names a component beyond the " + std::to_string(list.size()) + " of \"" +
                         sceneObject().name() + "\"");
  // The whole framing is checked before any component reads its part.
  std::array<std::span<const std::uint8_t>, kMaxComponents> parts;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if ((mask & Bit(i)) == 0) continue;
    const std::uint64_t size = reader.ReadVarUInt();
    // Compared while still 64 bits wide, before the cast to std::size_t could cut a huge size down
    // to a small one.
    if (size > reader.remaining())
      throw EndOfDataError("the state of component " + std::to_string(i) + " runs past the end of its message");
    parts[i] = reader.ReadBytes(static_cast<std::size_t>(size));
  }
  try {
    for (std::size_t i = 0; i < list.size(); ++i) {
      if ((mask & Bit(i)) == 0) continue;
      // A reader over this part alone, so a component that reads too much or too little cannot
      // shift the data of the next.
      NetworkReader part(parts[i], reader.spawned());
      list[i]->OnDeserializePending(part, initialState);
    }
  } catch (...) {
    // Covers the whole mask, including components whose part was not reached, so OnDropPending
    // must cope with having nothing pending.
    for (std::size_t i = 0; i < list.size(); ++i)
      if ((mask & Bit(i)) != 0) list[i]->OnDropPending();
    throw;
  }
  return mask;
}

void NetworkIdentity::ApplyState(std::uint64_t components) {
  const auto& list = behaviours();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if ((components & Bit(i)) == 0) continue;
    NetworkBehaviour* c = list[i];
    LifeSteps::Guard(*c, "OnDeserialize", [c] { c->OnCommitPending(); });
  }
}

// Without sentAt the changes are forgotten but the interval is not restarted. With sentAt 10.0 and
// an interval of 0.5, the next change is due at 10.5.
void NetworkIdentity::ClearDirty(std::uint64_t components, std::optional<double> sentAt) {
  const auto& list = behaviours();
  components &= allComponents();
  for (std::uint64_t left = components; left != 0; left &= left - 1) {
    NetworkBehaviour& component = *list[static_cast<std::size_t>(std::countr_zero(left))];
    component.ClearAllDirtyBits();
    if (sentAt) component.lastSyncTime_ = *sentAt;
  }
  dirtyComponents_ &= ~components;
}

void NetworkIdentity::StartServer() {
  if (serverStarted_) return;
  serverStarted_ = true;
  for (NetworkBehaviour* c : behaviours()) {
    // Set just before the component's own callback, which thus sees it; components later in the
    // list do not have it yet. StopServer goes the other way and clears it after the callback.
    c->spawnFlags_.server = true;
    LifeSteps::Guard(*c, "OnStartServer", [c] { c->OnStartServer(); });
  }
}

void NetworkIdentity::StopServer() {
  if (!serverStarted_) return;
  serverStarted_ = false;
  for (NetworkBehaviour* c : behaviours()) {
    LifeSteps::Guard(*c, "OnStopServer", [c] { c->OnStopServer(); });
    c->spawnFlags_.server = false;
  }
}

void NetworkIdentity::StartClient() {
  if (clientStarted_) return;
  clientStarted_ = true;
  for (NetworkBehaviour* c : behaviours()) LifeSteps::Guard(*c, "OnStartClient", [c] { c->OnStartClient(); });
}

void NetworkIdentity::StopClient() {
  // Authority ends before the client does, and also when the client was never started.
  if (authorityStarted_) {
    authorityStarted_ = false;
    for (NetworkBehaviour* c : behaviours())
      LifeSteps::Guard(*c, "OnStopAuthority", [c] { c->OnStopAuthority(); });
  }
  if (!clientStarted_) return;
  clientStarted_ = false;
  for (NetworkBehaviour* c : behaviours()) LifeSteps::Guard(*c, "OnStopClient", [c] { c->OnStopClient(); });
}

void NetworkIdentity::StartAuthority() {
  if (authorityStarted_) return;
  authorityStarted_ = true;
  for (NetworkBehaviour* c : behaviours()) LifeSteps::Guard(*c, "OnStartAuthority", [c] { c->OnStartAuthority(); });
}

// Runs once per spawn: StopClient leaves localPlayerStarted_ set, and only ResetNetworkState
// clears it.
void NetworkIdentity::StartLocalPlayer() {
  if (localPlayerStarted_) return;
  localPlayerStarted_ = true;
  for (NetworkBehaviour* c : behaviours())
    LifeSteps::Guard(*c, "OnStartLocalPlayer", [c] { c->OnStartLocalPlayer(); });
}

// Returns the object to its unspawned state without calling any stop callback. StopServer and
// StopClient must come first: once the started flags are cleared here they return early, and the
// components would keep their server flag, which PublishFlags preserves.
void NetworkIdentity::ResetNetworkState() {
  netId_ = 0;
  isServer_ = false;
  isClient_ = false;
  isLocalPlayer_ = false;
  hasAuthority_ = false;
  forceHidden_ = false;
  serverStarted_ = false;
  clientStarted_ = false;
  authorityStarted_ = false;
  localPlayerStarted_ = false;
  connectionToClient_ = nullptr;
  connectionToServer_ = nullptr;
  observers_.Clear();
  // After the fields and observers are cleared, so that the components receive the cleared values.
  PublishFlags();
  // From here on NoteChange only counts, until a server is set again.
  server_ = nullptr;
  dirtyGeneration_ = 0;
  dirtyComponents_ = 0;
}

}  // namespace engine
