/*
 * Carries packets between transports of one process by posting events to mailboxes. A server
 * enters itself in a process-wide directory by port; a client looks it up there and creates a link
 * that both sides share and that names both mailboxes. Sends and closes post to those mailboxes,
 * and each side's callbacks for them run from its own Poll. A transport can be server and client
 * at once, since one mailbox serves both roles and the event kind tells them apart.
 */
#include "net/LoopbackTransport.h"

#include <mutex>
#include <utility>

#include "engine/runtime/Log.h"

namespace engine {

struct LoopbackTransport::Listener {
  std::string address;
  std::uint16_t port;
  // Weak, like the mailboxes in a link: queued events own their link, so an owning pointer back
  // would form a cycle and keep a mailbox alive after its transport is gone.
  std::weak_ptr<Mailbox> mailbox;
  std::map<int, std::shared_ptr<Link>> links;
  int nextConnectionId = 1;
};

namespace {

std::string Normalised(const std::string& address) { return address == "localhost" ? "127.0.0.1" : address; }
bool TakesAnyAddress(const std::string& address) { return address.empty() || address == "0.0.0.0"; }

// The listening servers of the process, by port.
struct Directory {
  std::mutex mutex;
  // Held as void because the listener type is private to the transport; ClientConnect casts it
  // back. Weak, so the directory never keeps a server alive.
  std::map<std::uint16_t, std::weak_ptr<void>> listeners;
};
Directory& TheDirectory() {
  static Directory directory;
  return directory;
}

}  // namespace

LoopbackTransport::LoopbackTransport(std::size_t maxPacketSize)
    : maxPacketSize_(maxPacketSize), mailbox_(std::make_shared<Mailbox>()) {}

// Both calls post the closing events to the other sides while this mailbox still exists; once it
// is gone, Post to it drops the event.
LoopbackTransport::~LoopbackTransport() {
  ServerStop();
  ClientDisconnect();
}

void LoopbackTransport::Post(const std::weak_ptr<Mailbox>& to, Event event) {
  if (auto mailbox = to.lock()) mailbox->events.push_back(std::move(event));
}

bool LoopbackTransport::Fits(std::span<const std::uint8_t> packet) const {
  if (packet.size() <= maxPacketSize_) return true;
  Log::Error("loopback: refused to send a packet of {} bytes: the limit is {}", packet.size(), maxPacketSize_);
  return false;
}

bool LoopbackTransport::ServerStart(const std::string& address, std::uint16_t port) {
  if (server_) {
    Log::Warning("loopback: ServerStart ignored: already listening");
    return false;
  }
  Directory& directory = TheDirectory();
  std::lock_guard lock(directory.mutex);
  auto& entry = directory.listeners[port];
  // A port seen for the first time gets an empty weak pointer here, which counts as expired and so
  // as free.
  if (!entry.expired()) {
    Log::Error("loopback: cannot listen on port {}: it is taken", port);
    return false;
  }
  server_ = std::make_shared<Listener>(Listener{Normalised(address), port, mailbox_, {}, 1});
  entry = server_;
  return true;
}

bool LoopbackTransport::ServerSend(int connectionId, std::span<const std::uint8_t> packet, int) {
  if (!server_) return false;
  auto found = server_->links.find(connectionId);
  if (found == server_->links.end() || !found->second->open) return false;
  if (!Fits(packet)) return false;
  Post(found->second->client, {Event::Kind::ClientData, found->second, {packet.begin(), packet.end()}});
  return true;
}

void LoopbackTransport::CloseLink(const std::shared_ptr<Link>& link) {
  // The first close from either side posts one event to each; a second finds the link shut and
  // does nothing.
  if (!link->open) return;
  link->open = false;
  Post(link->server, {Event::Kind::ServerDisconnected, link, {}});
  Post(link->client, {Event::Kind::ClientDisconnected, link, {}});
}

void LoopbackTransport::ServerDisconnect(int connectionId) {
  if (!server_) return;
  auto found = server_->links.find(connectionId);
  if (found == server_->links.end()) return;
  CloseLink(found->second);
  server_->links.erase(found);
}

std::string LoopbackTransport::ServerAddress(int connectionId) const {
  return "loopback:" + std::to_string(connectionId);
}

// Tells the clients, but runs no disconnected callback for this server's own connections.
void LoopbackTransport::ServerStop() {
  if (!server_) return;
  for (auto& [id, link] : server_->links) {
    link->open = false;
    Post(link->client, {Event::Kind::ClientDisconnected, link, {}});
  }
  server_->links.clear();
  {
    Directory& directory = TheDirectory();
    std::lock_guard lock(directory.mutex);
    directory.listeners.erase(server_->port);
  }
  server_.reset();
  // What the stopped server had not read yet is gone with it.
  std::erase_if(mailbox_->events, [](const Event& e) {
    return e.kind == Event::Kind::ServerConnected || e.kind == Event::Kind::ServerData ||
           e.kind == Event::Kind::ServerDisconnected;
  });
}

void LoopbackTransport::ClientConnect(const std::string& address, std::uint16_t port) {
  if (client_) {
    Log::Warning("loopback: ClientConnect ignored: already connected");
    return;
  }
  std::shared_ptr<Listener> listener;
  {
    Directory& directory = TheDirectory();
    std::lock_guard lock(directory.mutex);
    auto found = directory.listeners.find(port);
    if (found != directory.listeners.end()) listener = std::static_pointer_cast<Listener>(found->second.lock());
  }
  const std::string wanted = Normalised(address);
  if (!listener || !(TakesAnyAddress(listener->address) || listener->address == wanted)) {
    if (clientEvents.error) clientEvents.error("no loopback server listens on " + address + ":" + std::to_string(port));
    // The error callback has already run inside this call, but the disconnect waits for the next
    // Poll, as it does for a link that was made.
    mailbox_->events.push_back({Event::Kind::ClientDisconnected, nullptr, {}});
    return;
  }
  // Ids count up from 1 and are not reused while the server listens, so a late event cannot be
  // taken for a newer connection.
  const int id = listener->nextConnectionId++;
  client_ = std::make_shared<Link>(Link{id, listener->mailbox, mailbox_, true});
  listener->links.emplace(id, client_);
  Post(client_->server, {Event::Kind::ServerConnected, client_, {}});
  mailbox_->events.push_back({Event::Kind::ClientConnected, client_, {}});
}

bool LoopbackTransport::ClientConnected() const { return client_ && client_->open; }

bool LoopbackTransport::ClientSend(std::span<const std::uint8_t> packet, int) {
  if (!ClientConnected() || !Fits(packet)) return false;
  Post(client_->server, {Event::Kind::ServerData, client_, {packet.begin(), packet.end()}});
  return true;
}

void LoopbackTransport::ClientDisconnect() {
  if (!client_) return;
  CloseLink(client_);
  // The link is dropped at once, yet its disconnect event is still queued; the next Poll reports
  // it unless a new link has been made by then.
  client_.reset();
}

void LoopbackTransport::Poll() {
  // Only what has arrived so far: events posted while handling wait for the next Poll.
  std::deque<Event> events = std::exchange(mailbox_->events, {});
  for (Event& event : events) {
    if (event.packet.size() > maxPacketSize_) {
      Log::Error("loopback: refused a packet of {} bytes: the limit is {}", event.packet.size(), maxPacketSize_);
      continue;
    }
    const std::span<const std::uint8_t> packet(event.packet);
    const int id = event.link ? event.link->connectionId : 0;
    // Client events of an earlier link (before a reconnect) are stale.
    const bool current = event.link == client_;
    switch (event.kind) {
      // A callback earlier in this loop may have stopped the server. ServerStop cannot reach the
      // events already taken out of the mailbox, so each server case checks again.
      case Event::Kind::ServerConnected:
        if (server_ && serverEvents.connected) serverEvents.connected(id);
        break;
      case Event::Kind::ServerData:
        if (server_ && serverEvents.data) serverEvents.data(id, packet, 0);
        break;
      case Event::Kind::ServerDisconnected:
        // Needed when the client closed the link; after ServerDisconnect the entry is already gone
        // and this does nothing.
        if (server_) server_->links.erase(id);
        if (server_ && serverEvents.disconnected) serverEvents.disconnected(id);
        break;
      case Event::Kind::ClientConnected:
        // A link closed before this Poll skips the connected callback; its disconnect event
        // follows in the queue and is still reported.
        if (current && client_->open && clientEvents.connected) clientEvents.connected();
        break;
      case Event::Kind::ClientData:
        // The link may be closed by now: data sent before the close is still delivered, ahead of
        // the disconnect.
        if (current && clientEvents.data) clientEvents.data(packet, 0);
        break;
      case Event::Kind::ClientDisconnected:
        // With no current link the event is reported, which covers a failed connect and this
        // side's own ClientDisconnect. It is dropped only when a different link has taken over.
        if (!current && client_) break;
        // Cleared before the callback, so the callback may call ClientConnect without being
        // refused as already connected.
        client_.reset();
        if (clientEvents.disconnected) clientEvents.disconnected();
        break;
    }
  }
}

}  // namespace engine
