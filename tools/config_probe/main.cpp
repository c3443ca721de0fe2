// config_probe COMMAND ARGS...: prints what the configuration's name templates and file
// collections compute.
//   expand-name TEMPLATE YYYY-MM-DD          the template expanded for the day
//   expand-index TEMPLATE PATH WIDTH INDEX   the merge-target name
//   dated TEXT | remote PATH | regex EXPRESSION TEXT   true or false
//   files FILE YYYY-MM-DD [--base DIR] [--group NAME] [--debug]
//       FILE is a session file, or with --group a configuration file and one of its file groups;
//       one line per collected file, "label<TAB>full path", in result order. --base replaces the
//       patterns' folder; --debug sets the debug level to 3 and writes the debug log to stderr.
//   favorites CONFIG SETNAME                 one line per collected file: 1 or 0 (its Open mark), a
//       tab, the path; the first set of that name in the configuration's collections
//   dictionary CONFIG PREFIX KEY=VALUE...    stores the pairs into the Dictionary of the recent
//       settings, saves the file and prints every entry as "Text<TAB>DisplayName" in order
//   macro-project FOLDER VERSION [CODEFILE...]   writes the .NET macro solution and project into
//       FOLDER/sln; true or false

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "config/ConfigWrappers.h"
#include "config/DictionaryTranslations.h"
#include "config/FavoriteSetFiles.h"
#include "config/FileGroupScan.h"
#include "config/FileNameTemplates.h"
#include "config/MacroProject.h"
#include "config/XMLConfigFactoryImpl.h"
#include "engine/MatchesRegex.h"
#include "orvik/ConfigBasePtr.h"
#include "orvik/DebugMessenger.h"
#include "orvik/TextConvert.h"

namespace {

int usage() {
    std::fprintf(
        stderr,
        "usage: config_probe expand-name TEMPLATE YYYY-MM-DD | expand-index TEMPLATE PATH WIDTH INDEX |\n"
        "       dated TEXT | remote PATH | regex EXPRESSION TEXT | files FILE YYYY-MM-DD [--base DIR] "
        "[--group NAME] [--debug] |\n"
        "       favorites CONFIG SETNAME | dictionary CONFIG PREFIX KEY=VALUE... |\n"
        "       macro-project FOLDER VERSION [CODEFILE...]\n");
    return 2;
}

bool parseDate(const std::string& text, SYSTEMTIME& date) {
    unsigned y = 0, m = 0, d = 0;
    if (std::sscanf(text.c_str(), "%4u-%2u-%2u", &y, &m, &d) != 3 || m < 1 || m > 12 || d < 1 || d > 31)
        return false;
    date = SYSTEMTIME{};
    date.wYear = static_cast<unsigned short>(y);
    date.wMonth = static_cast<unsigned short>(m);
    date.wDay = static_cast<unsigned short>(d);
    return true;
}

void printLine(const std::u16string& text) { std::printf("%s\n", Orvik::toUtf8(text).c_str()); }

int files(const std::vector<std::string>& args) {
    if (args.size() < 2) return usage();
    SYSTEMTIME date{};
    if (!parseDate(args[1], date)) return usage();
    std::u16string base, group;
    bool debug = false;
    for (size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "--base" && i + 1 < args.size())
            base = Orvik::fromUtf8(args[++i]);
        else if (args[i] == "--group" && i + 1 < args.size())
            group = Orvik::fromUtf8(args[++i]);
        else if (args[i] == "--debug")
            debug = true;
        else
            return usage();
    }
    ConfigBasePtr file = createConfigBase();
    const std::u16string name = Orvik::fromUtf8(args[0]);
    if (!file->load(name.c_str(), GetConfigFactory())) {
        std::fprintf(stderr, "%s: not loaded\n", args[0].c_str());
        return 1;
    }
    Orvik::DebugMessenger& log = Orvik::DebugMessenger::getInstance();
    if (debug) {
        log.setLevel(Orvik::eLevelDebug);
        log.openDumpFile(u"/dev/stderr", true);
    } else {
        log.setLevel(Orvik::eLevelNone);
    }
    std::vector<vuna::MatchingFile> found;
    if (group.empty()) {
        const CISession session(file->getRoot(), false);
        if (!session.get()) {
            std::fprintf(stderr, "%s: no session\n", args[0].c_str());
            return 1;
        }
        found = vuna::CollectSessionFiles(date, session, base.c_str(), session.getUsePatterns(), nullptr);
    } else {
        const CIAppConfig root(file->getRoot(), false);
        const CIFileGroups groups = root.get() ? root.getFileGroups() : CIFileGroups();
        const CIFileGroup chosen(groups.get() ? groups.get()->FindGroupByName(group.c_str()) : nullptr,
                                 false);
        if (!chosen.get()) {
            std::fprintf(stderr, "%s: no file group \"%s\"\n", args[0].c_str(), Orvik::toUtf8(group).c_str());
            return 1;
        }
        vuna::ScanFileGroup(found, date, chosen, base.c_str(), chosen.getUsePatterns(), nullptr);
    }
    if (debug) log.closeDumpFile();
    for (const vuna::MatchingFile& f : found) printLine(f.prefix + u"\t" + vuna::MatchingFilePath(f.entry));
    return 0;
}

int favorites(const std::vector<std::string>& args) {
    if (args.size() != 2) return usage();
    ConfigBasePtr file = createConfigBase();
    const std::u16string name = Orvik::fromUtf8(args[0]);
    if (!file->load(name.c_str(), GetConfigFactory())) {
        std::fprintf(stderr, "%s: not loaded\n", args[0].c_str());
        return 1;
    }
    const CIAppConfig root(file->getRoot(), false);
    const std::u16string setName = Orvik::fromUtf8(args[1]);
    CIFavoriteSet set;
    for (uint64_t i = 0; root.get() && i < root.getFavoriteSetCollectionCount() && !set.get(); ++i) {
        const CIFavoriteSetCollection collection = root.getFavoriteSetCollection(i);
        if (collection.get())
            set = CIFavoriteSet(collection.get()->FindFavoriteSetByName(setName.c_str()), false);
    }
    if (!set.get()) {
        std::fprintf(stderr, "%s: no favorite set \"%s\"\n", args[0].c_str(), args[1].c_str());
        return 1;
    }
    for (const Orvik::FileFind::Entry& entry : vuna::CollectFavoriteSetFiles(set))
        printLine(std::u16string(entry.flag ? u"1" : u"0") + u"\t" + vuna::MatchingFilePath(entry));
    return 0;
}

int dictionary(const std::vector<std::string>& args) {
    if (args.size() < 2) return usage();
    ConfigBasePtr file = createConfigBase();
    const std::u16string name = Orvik::fromUtf8(args[0]);
    CIAppConfig root;
    if (file->load(name.c_str(), GetConfigFactory())) root = CIAppConfig(file->getRoot(), false);
    if (!root.get()) {
        file = createConfigBase();
        if (ConfigObject* made = file->createRoot(name.c_str(), GetConfigFactory(), AppConfig::kTypeId))
            made->Release();
        root = CIAppConfig(file->getRoot(), false);
    }
    const CIRecentSettings recent = root.get() ? root.getRecentSettings() : CIRecentSettings();
    const CIDictionary dict(recent.get() ? recent.get()->GetDictionary() : nullptr, false);
    if (!dict.get()) {
        std::fprintf(stderr, "%s: no dictionary\n", args[0].c_str());
        return 1;
    }
    std::vector<std::u16string> keys, values;
    for (size_t i = 2; i < args.size(); ++i) {
        const size_t eq = args[i].find('=');
        if (eq == std::string::npos) return usage();
        keys.push_back(Orvik::fromUtf8(args[i].substr(0, eq)));
        values.push_back(Orvik::fromUtf8(args[i].substr(eq + 1)));
    }
    vuna::StoreDictionaryTranslations(dict, keys, values, Orvik::fromUtf8(args[1]));
    if (!file->save()) {
        std::fprintf(stderr, "%s: not saved\n", args[0].c_str());
        return 1;
    }
    for (uint64_t i = 0; i < dict.get()->GetTranslationCount(); ++i) {
        const CITranslate entry(dict.get()->GetTranslationAt(i), false);
        if (entry.get()) printLine(std::u16string(entry.getText()) + u"\t" + entry.getDisplayName());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return usage();
    const std::string command = args.front();
    args.erase(args.begin());
    const auto wide = [&](size_t i) { return Orvik::fromUtf8(args[i]); };
    if (command == "expand-name" && args.size() == 2) {
        SYSTEMTIME date{};
        if (!parseDate(args[1], date)) return usage();
        printLine(vuna::expandOutputFileName(date, wide(0)));
        return 0;
    }
    if (command == "expand-index" && args.size() == 4) {
        printLine(vuna::ExpandIndexPlaceholders(wide(0), wide(1), std::atoi(args[2].c_str()),
                                                std::atoll(args[3].c_str())));
        return 0;
    }
    if ((command == "dated" || command == "remote") && args.size() == 1) {
        const bool yes = command == "dated" ? vuna::HasDatePlaceholder(wide(0)) : vuna::isRemoteUrl(wide(0));
        std::printf("%s\n", yes ? "true" : "false");
        return 0;
    }
    if (command == "regex" && args.size() == 2) {
        std::printf("%s\n", vuna::MatchesRegex(wide(1), wide(0)) ? "true" : "false");
        return 0;
    }
    if (command == "macro-project" && args.size() >= 2) {
        std::vector<std::u16string> codeFiles;
        for (size_t i = 2; i < args.size(); ++i) codeFiles.push_back(wide(i));
        std::printf("%s\n", vuna::writeMacroProject(wide(0), codeFiles, wide(1)) ? "true" : "false");
        return 0;
    }
    if (command == "files") return files(args);
    if (command == "dictionary") return dictionary(args);
    if (command == "favorites") return favorites(args);
    return usage();
}
