#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "config/ConfigInterfaces.h"
#include "config/ConfigObjectImpl.h"
#include "config/SecretStore.h"
#include "config/XMLConfigFactoryImpl.h"
#include "orvik/ConfigBasePtr.h"
#include "orvik/TextConvert.h"

// Holds one reference of a configuration object for a test and releases it at the end.
template <class I>
class Ref {
public:
    explicit Ref(I* p = nullptr) : m_p(p) {}
    static Ref create() { return Ref(dynamic_cast<I*>(GetConfigFactory()->CreateConfigObject(I::kTypeId))); }
    ~Ref() {
        if (m_p) m_p->Release();
    }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    I* operator->() const { return m_p; }
    I* get() const { return m_p; }
    config::ConfigObjectImpl& impl() const { return *dynamic_cast<config::ConfigObjectImpl*>(m_p); }

private:
    I* m_p;
};

inline std::string u8(const char16_t* s) { return Orvik::toUtf8(s ? s : u""); }
inline std::string u8(const std::u16string& s) { return Orvik::toUtf8(s); }

// A fresh folder per test case.
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("vuna-cfg-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // Protected texts use a key of the test's own, never the user's.
        config::SetSecretKeyFile((dir / "secret.key").string());
    }
    void TearDown() override {
        config::SetSecretKeyFile({});
        std::filesystem::remove_all(dir);
    }
    std::u16string file(const char* name) const { return Orvik::fromUtf8((dir / name).string()); }
    static std::string read(const std::u16string& path) {
        std::ifstream in(Orvik::toUtf8(path), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void write(const std::u16string& path, const std::string& bytes) {
        std::ofstream out(Orvik::toUtf8(path), std::ios::binary);
        out << bytes;
    }
    // Saves root as a file's root and returns the file's bytes.
    std::string save(ConfigObject* root, const char* name = "out.cfg") const {
        ConfigBasePtr base = createConfigBase();
        base->setRoot(root);
        EXPECT_TRUE(base->saveAs(file(name).c_str()));
        return read(file(name));
    }
    // Loads a file and returns its root with a reference for the caller (or null).
    ConfigObject* load(const char* name) const {
        ConfigBasePtr base = createConfigBase();
        if (!base->load(file(name).c_str(), GetConfigFactory())) return nullptr;
        return base->getRoot();
    }
    // The root of a file, typed; empty when it is missing or of another class.
    template <class I>
    Ref<I> loadAs(const char* name) const {
        return Ref<I>(dynamic_cast<I*>(load(name)));
    }
    template <class I>
    Ref<I> readText(const std::string& text) const {
        write(file("in.cfg"), text);
        return loadAs<I>("in.cfg");
    }

    std::filesystem::path dir;
};
