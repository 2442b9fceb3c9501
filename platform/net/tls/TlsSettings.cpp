#include "platform/net/tls/TlsSettings.h"

#include "platform/engine/UserFolders.h"

namespace engine {

std::filesystem::path TlsSettings::DefaultDataFolder() { return UserFolders::Data(); }

}  // namespace engine
