#pragma once

// What the log-view benchmarks share: timing helpers and the start of their main.

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/AppConfigRoot.h"
#include "config/ConfigWrappers.h"
#include "config/XMLConfigFactoryImpl.h"
#include "platform/core/Codes.h"
#include "platform/controls/MessageBox.h"
#include "toolkit/AppearanceManager.h"

namespace viewbench {

using Clock = std::chrono::steady_clock;

inline double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

inline std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string a, b, c;
    in >> a >> b >> c;
    return a + " " + b + " " + c;
}

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The offscreen application with a cache folder of its own, a configuration that stores no line
// information and asks no time-stamp question (every run opens afresh), message boxes answered
// No, and the folder for the generated files (VUNA_BENCH_DIR or a temporary one).
class Environment {
public:
    Environment(int& argc, char** argv) : m_app(Prepare(argc), argv) {
        std::setlocale(LC_NUMERIC, "C");
        vuna::AppearanceManager::GetInstance().Initialize(nullptr, 96);
        m_root.getRecentSettings().setSaveLineInfos(false);
        m_root.setAutoDetectTimePatterns(false);
        config::SetAppConfigRoot(m_root.get());
        plat::SetMessageBoxHook(
            [](plat::Hwnd, std::u16string_view, std::u16string_view, uint32_t) { return plat::IDNO; });
        const char* dirEnv = std::getenv("VUNA_BENCH_DIR");
        dir = dirEnv ? std::filesystem::path(dirEnv)
                     : std::filesystem::temp_directory_path() / "vuna-view-bench";
        std::filesystem::create_directories(dir);
    }

    std::filesystem::path dir;
    CIAppConfig& Root() { return m_root; }

private:
    // Runs before the application exists, which reads these variables.
    static int& Prepare(int& argc) {
        setenv("QT_QPA_PLATFORM",
               std::getenv("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "offscreen", 1);
        setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
        const std::filesystem::path cacheHome =
            std::filesystem::temp_directory_path() / "vuna-view-bench-cache";
        setenv("XDG_CACHE_HOME", cacheHome.c_str(), 1);
        return argc;
    }

    QApplication m_app;
    CIAppConfig m_root{GetConfigFactory()->CreateConfigObject(::AppConfig::kTypeId), false};
};

}  // namespace viewbench
