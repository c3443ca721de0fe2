#include "app/DefaultConfig.h"

#include <fstream>
#include <set>
#include <string_view>
#include <vector>

#include "app/DesktopRegistration.h"
#include "app/InstallPaths.h"
#include "app/ProgramVersion.h"
#include "orvik/FileSystem.h"
#include "orvik/TextConvert.h"
#include "platform/shell/DesktopIntegration.h"

namespace vuna {
namespace {

using ColorSetter = bool (CIVunaColoring::*)(int);
using ColorDefault = int (CIVunaColoring::*)() const;

// The colours of the set with their dark values; the markup colours have none.
struct SchemeColor {
    ColorSetter set;
    ColorDefault getDefault;
    int dark;
    bool darkened;
};

#define COLOR(name, dark, darkened) \
    { &CIVunaColoring::set##name, &CIVunaColoring::get##name##Default, dark, darkened }
constexpr SchemeColor kScheme[] = {
    COLOR(StandardFg, 0xFFFFFF, true),       COLOR(StandardBg, 0x000000, true),
    COLOR(LineExactFg, 0x80FF80, true),      COLOR(LineExactBg, 0x000000, true),
    COLOR(LineUnknownFg, 0xC0C0C0, true),    COLOR(LineUnknownBg, 0x303030, true),
    COLOR(QuickHighlightFg, 0x000000, true), COLOR(QuickHighlightBg, 0x30FFFF, true),
    COLOR(FindMatchFg, 0xB0FFB0, true),      COLOR(FindMatchBg, 0x000000, true),
    COLOR(FindMatchMarkup, 0, false),        COLOR(BookmarkMarkup, 0, false),
    COLOR(FocusLineBg, 0x000000, true),      COLOR(FocusLineFg, 0x80FF80, true),
    COLOR(DeltaTimeFg, 0x40FFFF, true),      COLOR(DeltaTimeBg, 0x000000, true),
    COLOR(SelectedFg, 0x000000, true),       COLOR(SelectedBg, 0xFFE0B0, true),
    COLOR(OutputStandardFg, 0xFFFFFF, true), COLOR(OutputStandardBg, 0x000000, true),
    COLOR(OutputWarningFg, 0x00F0F0, true),  COLOR(OutputWarningBg, 0x000000, true),
    COLOR(OutputErrorFg, 0x0000FF, true),    COLOR(OutputErrorBg, 0x000000, true),
    COLOR(OutputGoodFg, 0x80FF80, true),     COLOR(OutputGoodBg, 0x000000, true),
};

// What a first run on a dark desktop sets; the other colours keep their values.
struct FirstRunColor {
    ColorSetter set;
    int value;
};
#define FIRST(name, value) \
    { &CIVunaColoring::set##name, value }
constexpr FirstRunColor kFirstRunDark[] = {
    FIRST(StandardFg, 0xFFFFFF),       FIRST(StandardBg, 0x000000),    FIRST(LineExactFg, 0x80FF80),
    FIRST(LineExactBg, 0x000000),      FIRST(LineUnknownFg, 0xC0C0C0), FIRST(LineUnknownBg, 0x303030),
    FIRST(QuickHighlightBg, 0x00F0F0), FIRST(FindMatchFg, 0xB0FFB0),   FIRST(FindMatchBg, 0x000000),
    FIRST(FocusLineBg, 0x000000),      FIRST(FocusLineFg, 0x80FF80),   FIRST(DeltaTimeFg, 0x40FFFF),
    FIRST(DeltaTimeBg, 0x000000),      FIRST(SelectedBg, 0xFFE0B0),    FIRST(OutputWarningBg, 0x000000),
    FIRST(OutputErrorBg, 0x000000),    FIRST(OutputGoodFg, 0x80FF80),  FIRST(OutputGoodBg, 0x000000),
};
#undef COLOR
#undef FIRST

constexpr std::u16string_view kFileFilters[] = {u"*.*", u"*.txt", u"*.log", u"*.log;*.txt"};
constexpr std::u16string_view kDateTimePatterns[] = {
    u"[hh:mm:ss.lll]",          u"*|hh:mm:ss.lll|",         u"*[hh:mm:ss:lll]",
    u"YYYY-MM-DD hh:mm:ss,lll", u"YYYY-MM-DD hh:mm:ss.lll", u"YYYY-MM-DD hh:mm:ss.lll.ii",
    u"DD/MM/YYYY-hh:mm:ss",     u"DD/MM/YYYY hh:mm:ss.lll", u"DD/MM/YYYY hh:mm:ss,lll",
    u"DD-MM-YYYY hh:mm:ss",     u"DD-MM-YYYY hh:mm:ss.lll", u"DD.MM.YYYY hh:mm:ss.lll",
};
// Configurations stored up to 1.0.895 kept at most 10000 markups by default.
constexpr uint32_t kLastSmallMarkupVersion = 16778111;
constexpr int kOldMaxMarkups = 10000;
constexpr int kMaxMarkups = 1000000;

CIVunaColoring ColoringOf(const CIAppConfig& config) {
    const CIAppearance appearance = config.getAppearance();
    return appearance.get() ? appearance.getColoring() : CIVunaColoring();
}

void ApplyDarkModeChange(CIAppConfig& config) {
    const int lastWasDark = config.getLastWasDark();
    const bool allow = config.getAllowDarkMode();
    if (lastWasDark == 1 && !allow) ApplyColorScheme(ColoringOf(config), false);
    if (lastWasDark == 0 && allow) ApplyColorScheme(ColoringOf(config), true);
    config.setLastWasDark(allow ? 1 : 0);
}

void AddFavoriteCollection(CIAppConfig& config) {
    if (config.getFavoriteSetCollectionCount() > 0) return;
    CIFavoriteSetCollection collection(config.get()->AddNewFavoriteSetCollection(), false);
    if (collection.get()) collection.setName(u"Favorites");
}

// The old expression texts of a query become active search expressions.
void MoveQueryExpressions(CIAppConfig& config) {
    for (uint64_t i = 0, n = config.getQueryCount(); i < n; ++i) {
        CIQuerySetting query = config.getQuery(i);
        if (!query.get() || query.getExpressionCount() == 0) continue;
        const std::vector<std::u16string> texts = query.getExpression();
        for (const std::u16string& text : texts) {
            CISearchExpression expression(query.get()->AddNewSearchExpression(), false);
            if (!expression.get()) continue;
            expression.setExpression(text.c_str());
            expression.setActive(true);
        }
        query.clearExpression();
    }
}

template <class Wrapper, class Interface>
void GiveIds(uint64_t count, Interface* (::Gallery::*at)(uint64_t) const, ::Gallery* gallery) {
    for (uint64_t i = 0; i < count; ++i) {
        Wrapper entry((gallery->*at)(i), false);
        if (entry.get() && std::u16string_view(entry.getUID()).empty())
            entry.setUID(::FileSystem::guidString().c_str());
    }
}

void GiveGalleryIds(CIAppConfig& config) {
    CIGallery gallery = config.getGallery();
    ::Gallery* g = gallery.get();
    if (!g) return;
    GiveIds<CIStoredHighlightFilter>(g->GetHighlightFilterCount(), &::Gallery::GetHighlightFilterAt, g);
    GiveIds<CIStoredAliases>(g->GetStoredAliasCount(), &::Gallery::GetStoredAliasAt, g);
    GiveIds<CIStoredContentFilter>(g->GetFilterCount(), &::Gallery::GetFilterAt, g);
    GiveIds<CIStoredTriggerSetting>(g->GetTriggerCount(), &::Gallery::GetTriggerAt, g);
}

void AddRecentDefaults(CIAppConfig& config) {
    CIRecentSettings recent = config.getRecentSettings();
    if (!recent.get()) return;
    if (recent.getRecentFileFilterCount() == 0)
        for (const std::u16string_view filter : kFileFilters)
            recent.addRecentFileFilter(std::u16string(filter).c_str(), true);

    // Every recent find becomes a multi-expression find of its own, once.
    ::RecentSettings* r = recent.get();
    if (r->GetFindSettingCount() > 0 && r->GetMultiFindSettingCount() == 0) {
        for (uint64_t i = 0, n = r->GetFindSettingCount(); i < n; ++i) {
            CIFindSetting find(r->GetFindSettingAt(i), false);
            CIMultiFindSetting multi(r->AddNewMultiFindSetting(), false);
            if (!find.get() || !multi.get()) continue;
            CIFindSetting copy(multi.get()->AddNewFindSetting(), false);
            if (copy.get()) copy.get()->Assign(find.get());
        }
    }
}

void AddDateTimePatterns(CIAppConfig& config) {
    if (config.getDateTimePatternCount() == 0 && config.getFeatureTest())
        for (const std::u16string_view pattern : kDateTimePatterns)
            config.addDateTimePattern(std::u16string(pattern).c_str(), true);
    std::set<std::u16string> seen;
    for (uint64_t i = 0; i < config.getDateTimePatternCount();) {
        if (seen.insert(config.getDateTimePatternAt(i)).second)
            ++i;
        else
            config.removeDateTimePatternAt(i);
    }
}

void FirstRun(CIAppConfig& config, const DefaultConfigContext& context) {
    if (config.getSaved()) return;
    if (context.desktopIsDark && context.desktopIsDark()) {
        config.setAllowDarkMode(true);
        if (CIVunaColoring coloring = ColoringOf(config); coloring.get())
            for (const FirstRunColor& color : kFirstRunDark) (coloring.*color.set)(color.value);
    }
}

std::u16string Join(std::u16string_view folder, std::u16string_view name) {
    std::u16string path(folder);
    if (!path.empty() && path.back() != u'/') path += u'/';
    return path + std::u16string(name);
}

std::string FirstLine(const std::u16string& path) {
    std::ifstream in(Orvik::toUtf8(path), std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line)) return {};
    if (line.size() > 1023) line.resize(1023);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// The shipped samples when the user's copy is of another version; the user macros once; the
// macro interfaces whenever the shipped ones changed.
void InstallMacros(const DefaultConfigContext& context) {
    if (context.userDataFolder.empty() || context.commonDataFolder.empty()) return;
    const std::u16string userMacros = Join(context.userDataFolder, u"macros");
    const std::u16string shippedMacros = Join(context.commonDataFolder, u"macros");

    const std::u16string samples = Join(userMacros, u".net/Samples");
    const std::u16string versionFile = Join(samples, u"Version.txt");
    const std::string version = Orvik::toUtf8(context.programVersionText);
    if (!::FileSystem::existsFile(versionFile) || FirstLine(versionFile) != version) {
        const std::u16string shippedSamples = Join(shippedMacros, u".net/Samples");
        if (::FileSystem::existsDir(shippedSamples))
            ::FileSystem::copyDirectory(samples, shippedSamples, u"*");
        if (::FileSystem::existsDir(samples))
            std::ofstream(Orvik::toUtf8(versionFile), std::ios::binary) << version;
    }

    const std::u16string user = Join(userMacros, u".net/User");
    const std::u16string shippedUser = Join(shippedMacros, u".net/User");
    if (!::FileSystem::existsFile(Join(user, u"UserMacros.cs")) && ::FileSystem::existsDir(shippedUser))
        ::FileSystem::copyDirectory(user, shippedUser, u"*");

    if (::FileSystem::existsDir(userMacros)) {
        ::FileSystem::updateFile(shippedMacros, userMacros, u"Interfaces.cs");
        ::FileSystem::updateFile(shippedMacros, userMacros, u"VunaMacro.cs");
    }
}

void UpgradeVersion(CIAppConfig& config, uint32_t programVersion) {
    const uint32_t stored = uint32_t(config.getStoringVersion());
    if (stored < programVersion) {
        if (stored <= kLastSmallMarkupVersion && config.getMaxMarkups() == kOldMaxMarkups)
            config.setMaxMarkups(kMaxMarkups);
        config.setUseNewOpenDialog(true);
    }
    config.setStoringVersion(int(programVersion));
}

void MoveOpenedFiles(CIAppConfig& config) {
    CIRecentSettings recent = config.getRecentSettings();
    if (!recent.get()) return;
    const std::vector<std::u16string> paths = recent.getOpenedFiles();
    for (const std::u16string& path : paths) {
        CIOpenedFile file(recent.get()->AddNewOpenedFileView(), false);
        if (!file.get()) continue;
        file.setFilePath(path.c_str());
        file.setViewCount(0);
    }
}

}  // namespace

DefaultConfigContext DefaultConfigContext::ForInstallation(const InstallPaths& paths) {
    DefaultConfigContext context;
    context.executablePath = paths.executablePath;
    context.userDataFolder = paths.userDataFolder;
    context.commonDataFolder = paths.commonDataFolder;
    context.portable = paths.portable;
    context.programVersion = ProgramVersionNumber();
    context.programVersionText = GetProgramFileVersion();
    context.desktopIsDark = [] { return plat::DesktopIntegration::IsDarkMode(); };
    context.registerDesktopEntry = [](const std::u16string& executable) {
        return RegisterSessionFileType(true, executable);
    };
    return context;
}

void ApplyColorScheme(CIVunaColoring coloring, bool dark) {
    if (!coloring.get()) return;
    for (const SchemeColor& color : kScheme) {
        if (dark && !color.darkened) continue;
        (coloring.*color.set)(dark ? color.dark : (coloring.*color.getDefault)());
    }
}

void CreateDefaultConfig(CIAppConfig config, const DefaultConfigContext& context) {
    if (!config.get()) return;
    ApplyDarkModeChange(config);
    AddFavoriteCollection(config);
    MoveQueryExpressions(config);
    GiveGalleryIds(config);
    AddRecentDefaults(config);
    AddDateTimePatterns(config);
    if (std::u16string_view(config.getDefaultCodePage()) == u"ISO--8859-1")
        config.setDefaultCodePage(u"ISO-8859-1");
    if (!config.getUserPageWidth()) {
        config.setUserPageWidth(true);
        config.setPageWidth(0);
    }
    FirstRun(config, context);
    // The desktop learns of the program once; a portable installation leaves the desktop alone.
    if (!config.getRegCheckDone() && !context.portable) {
        if (context.registerDesktopEntry) context.registerDesktopEntry(context.executablePath);
        config.setRegCheckDone(true);
    }
    config.setSaved(true);
    InstallMacros(context);
    UpgradeVersion(config, context.programVersion);
    MoveOpenedFiles(config);
}

}  // namespace vuna
