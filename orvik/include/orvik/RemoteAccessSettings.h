#pragma once

#include <cstdint>
#include <string>

#include "orvik/OrvikApi.h"

// Process-wide settings of every remote transfer (CurlLoader, DownloadFile). Each transfer reads
// them when it starts.
struct ORVIK_API RemoteAccessSettings {
    // PEM bundle of the certificates a TLS peer is checked against, in place of the system's
    // store; empty: the system's store. Peers are always verified.
    std::u16string caFile;
    // SSH host keys are checked against this file; an unknown or changed key fails the transfer.
    // Empty: defaultKnownHostsFile().
    std::u16string knownHostsFile;
    // SSH user key pair for public-key logins; empty: libcurl's default (~/.ssh/id_rsa).
    std::u16string sshPrivateKeyFile;
    std::u16string sshPublicKeyFile;
    // A transfer slower than lowSpeedLimit bytes/s for lowSpeedTime seconds is abandoned.
    std::int32_t lowSpeedLimit = 1;
    std::int32_t lowSpeedTime = 60;
    // file:// sources; off, since a remote source must not reach local files.
    bool allowFileUrls = false;

    static RemoteAccessSettings get();
    static void set(const RemoteAccessSettings& settings);
    // "vuna/known_hosts" in the XDG data folder.
    static std::u16string defaultKnownHostsFile();
};
