#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vuna {

class ConfigServerClient;

// The per-machine id sent as "SysId": a keyed hash of the machine id for this program, the same in
// every run. The raw machine id never leaves the computer.
std::u16string ConfigMachineId();
std::u16string ConfigMachineId(std::u16string_view machineId);

// One registration of this computer as master; false with the reason when the client raised a
// failure (no answer to read).
bool RegisterConfigMaster(ConfigServerClient& client, std::u16string_view accountId, int32_t& error,
                          std::u16string& uploadId, std::string& reason);
bool UnregisterConfigMaster(ConfigServerClient& client, std::u16string_view accountId, std::string& reason);

}  // namespace vuna
