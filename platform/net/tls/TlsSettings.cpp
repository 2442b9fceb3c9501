/*
 * Asks UserFolders for the data folder, which keeps that dependency out of TlsSettings.h.
 */
#include "net/tls/TlsSettings.h"

#include "engine/runtime/UserFolders.h"

namespace engine {

std::filesystem::path TlsSettings::DefaultDataFolder() { return UserFolders::Data(); }

}  // namespace engine
