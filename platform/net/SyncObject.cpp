/*
 * Ties a collection to its owner, which decides whether changes are recorded and whether writes
 * are refused.
 */
#include "net/SyncObject.h"

#include <stdexcept>

#include "net/NetworkBehaviour.h"

namespace engine {

SyncObject::SyncObject(NetworkBehaviour* owner) : owner_(owner) {
  if (owner_) owner_->AddSyncObject(*this);
}

bool SyncObject::RecordsChanges() const { return owner_ && owner_->isServer(); }

// Needs no null check: Record gets here only after RecordsChanges has found an owner.
void SyncObject::NoteChange() { owner_->SyncObjectChanged(index_); }

void SyncObject::CheckWritable() const {
  if (owner_ && owner_->isClient() && !owner_->isServer())
    throw std::logic_error("a synchronised collection of \"" + owner_->name() + "\" can be changed on the server only");
}

}  // namespace engine
