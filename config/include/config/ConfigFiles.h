#pragma once

#include <cstdint>
#include <string>

#include "orvik/ConfigBasePtr.h"

namespace config {

// The program's configuration files in one folder: loading them so that the user's settings
// survive every damaged or foreign file, and saving them atomically.
class ConfigFiles {
public:
    enum class Outcome : std::uint8_t {
        Loaded,     // read as it was
        Created,    // there was no file: a new root (from the template for the main file)
        Recovered,  // the file was damaged or of another kind: kept as backupPath, a new root made
        Kept,       // the file was damaged and could not be backed up: a new root in memory only,
                    // which is never saved over the file
    };

    struct File {
        ConfigBasePtr base;  // always holds a root
        Outcome outcome = Outcome::Loaded;
        std::u16string backupPath;
        bool saved = false;  // a new root was written to the file
        bool saveAllowed = true;
    };

    // An empty folder means defaultFolder().
    explicit ConfigFiles(std::u16string folder = {});

    // $XDG_CONFIG_HOME/vuna, else ~/.config/vuna.
    static std::u16string defaultFolder();

    const std::u16string& folder() const { return m_folder; }
    void setFolder(std::u16string folder);
    // The template of a new main file ("Default.cfg"); empty for none.
    const std::u16string& templatePath() const { return m_template; }
    void setTemplatePath(std::u16string path) { m_template = std::move(path); }

    std::u16string mainPath() const;       // vuna.cfg
    std::u16string tempFilesPath() const;  // tmpfiles.cfg
    std::u16string sharedFolder() const;   // shared/
    std::u16string localPath() const;      // shared/local.cfg
    std::u16string serverPath() const;     // shared/server.cfg

    File loadMain() const;
    File loadTempFiles() const;
    File loadLocal() const;
    File loadServer() const;

    // Loads a file whose root must be of rootType; a new root comes from templatePath when that
    // is a sound file of the same type, else from the defaults.
    static File load(const std::u16string& path, std::uint32_t rootType,
                     const std::u16string& templatePath = {});
    // False on any failure, for a file that must not be overwritten and without root; the old
    // file is then as it was.
    static bool save(const File& file);

private:
    std::u16string m_folder;
    std::u16string m_template;
};

}  // namespace config
