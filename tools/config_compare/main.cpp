// config_compare LEFT RIGHT [--select GROUP:KEY]... [--apply OUT]
//
// Loads two configuration files, builds their comparison tree and prints it in pre-order, one
// node a line: two blanks per level, the item number, the class name, the key text in double
// quotes, the side (both, left, right, none for a class node without objects, group for a group
// node) and the result. --select marks the entry nodes of that group number and key; --apply
// applies the tree and saves the right configuration as OUT.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "config/CompareTree.h"
#include "config/XMLConfigFactoryImpl.h"
#include "orvik/ConfigBasePtr.h"
#include "orvik/TextConvert.h"

namespace {

struct Loaded {
    ConfigBasePtr base = createConfigBase();
    CIAppConfig root;
};

// A file that does not load as a configuration compares as one with default values.
Loaded load(const std::string& path) {
    Loaded file;
    const std::u16string name = Orvik::fromUtf8(path);
    if (file.base->load(name.c_str(), GetConfigFactory()))
        file.root = CIAppConfig(file.base->getRoot(), false);
    if (!file.root.get()) {
        std::fprintf(stderr, "%s: no configuration, compared as defaults\n", path.c_str());
        file.base = createConfigBase();
        if (ConfigObject* made =
                file.base->createRoot(name.c_str(), GetConfigFactory(), AppConfig::kTypeId)) {
            made->Release();
        }
        file.root = CIAppConfig(file.base->getRoot(), false);
    }
    return file;
}

const char* sideOf(const config::ItemCompare& node) {
    if (node.typeId == 0) return "group";
    if (node.left && node.right) return "both";
    if (node.left) return "left";
    if (node.right) return "right";
    return "none";
}

void print(const config::ItemCompare& node) {
    std::printf("%s%d %s \"%s\" %s %d\n", std::string(static_cast<std::size_t>(node.level) * 2, ' ').c_str(),
                node.itemNumber, Orvik::toUtf8(node.className).c_str(), Orvik::toUtf8(node.key).c_str(),
                sideOf(node), node.result);
    for (const auto& child : node.children) print(*child);
}

void select(config::ItemCompare& node, std::int32_t group, const std::u16string& key) {
    if (node.typeId != 0 && node.itemNumber == group && node.key == key) node.selected = true;
    for (const auto& child : node.children) select(*child, group, key);
}

int usage() {
    std::fprintf(stderr, "usage: config_compare LEFT RIGHT [--select GROUP:KEY]... [--apply OUT]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    std::vector<std::pair<std::int32_t, std::u16string>> selections;
    std::string applyTo;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--select" && i + 1 < argc) {
            const std::string value = argv[++i];
            const auto colon = value.find(':');
            if (colon == std::string::npos) return usage();
            selections.emplace_back(std::atoi(value.substr(0, colon).c_str()),
                                    Orvik::fromUtf8(value.substr(colon + 1)));
        } else if (arg == "--apply" && i + 1 < argc) {
            applyTo = argv[++i];
        } else {
            return usage();
        }
    }
    Loaded left = load(argv[1]);
    Loaded right = load(argv[2]);
    const std::shared_ptr<config::ItemCompare> root = config::ItemCompare::AddChild(nullptr, -1);
    config::BuildCompareTree(left.root, right.root, *root);
    for (const auto& [group, key] : selections) select(*root, group, key);
    print(*root);
    if (!applyTo.empty()) {
        config::ApplyCompareTree(*root);
        const std::u16string out = Orvik::fromUtf8(applyTo);
        if (!right.base->saveAs(out.c_str())) {
            std::fprintf(stderr, "%s: not saved\n", applyTo.c_str());
            return 1;
        }
    }
    return 0;
}
