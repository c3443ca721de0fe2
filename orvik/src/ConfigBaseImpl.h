#pragma once

#include <cstdint>
#include <string>

#include "orvik/ConfigBase.h"
#include "orvik/XMLConfigHandler.h"
#include "orvik/XMLContentHandler.h"

// The configuration file object behind createConfigBase. While a file is read it is the bottom
// of the handler stack and creates the root from the top element.
class ConfigBaseImpl : public ConfigBase, public virtual XMLContentHandler<XMLConfigHandler> {
public:
    ConfigBaseImpl() = default;

    std::uint32_t addRef() override;
    std::uint32_t release() override;
    const char16_t* getFileName() override { return m_fileName.c_str(); }
    ConfigObject* getRoot() override;
    void setRoot(ConfigObject* root) override;
    bool load(const char16_t* fileName, ObjectFactory* factory) override;
    bool save() override;
    bool saveAs(const char16_t* fileName) override;
    ConfigObject* createRoot(const char16_t* fileName, ObjectFactory* factory, std::uint32_t typeId) override;

    XMLContentHandler* StartChild(const XMLElement& element, XMLHandler<XMLConfigHandler>& handler) override;
    void EndChild(const XMLElement& element, XMLHandler<XMLConfigHandler>& handler) override;

private:
    ~ConfigBaseImpl() override;
    void releaseRoot();

    std::uint32_t m_refCount = 1;
    std::u16string m_fileName;
    ConfigObject* m_root = nullptr;
    ObjectFactory* m_factory = nullptr;
};
